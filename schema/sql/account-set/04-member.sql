-- Member cards, card types and their rules, points and stored-value journals,
-- and the older card model.

create table T_Pos_VipType (
    FTypeId char(2) not null primary key,
    type_name varchar(30) not null,
    FLimiteCount int null default 0,
    FSaleWay char(1) null default '0',
    FPriceType char(1) null default '0',
    discount float null default 100,
    FAccFlag char(1) null default '0',
    FSavingFlag char(1) null default '0',
    FVipAccType char(1) null default '0',
    fuserid int null default 0,
    FOperDate datetime null,
    FDeleted smallint not null default 0,
    FComFlag varchar(1) null default '0'
);

-- Discount by item category (way 0).
create table T_Pos_VipTypeDisc (
    FTypeId char(2) not null,
    item_cls int not null,
    discount float null default 100,
    memo varchar(200) null
);
create index IX_T_Pos_VipTypeDisc_Type on T_Pos_VipTypeDisc (FTypeId);

-- Discount by points (way 1, FAccNumMin null) or by accumulated spend
-- (way 2, FAccNumMin .. FAccNum).
create table T_Pos_VipDiscount (
    FTypeId char(2) not null,
    FAccNumMin float null,
    FAccNum float null default 0,
    FAccDisc float null default 100,
    memo varchar(100) null
);
create index IX_T_Pos_VipDiscount_Type on T_Pos_VipDiscount (FTypeId);

-- Points earned per amount spent, by item category.
create table T_Pos_VipSet (
    FTypeId char(2) not null,
    item_cls int null default 0,
    FVipAmt float null default 0,
    FVipNum float null default 0
);
create index IX_T_Pos_VipSet_Type on T_Pos_VipSet (FTypeId);

-- Points into stored value: by rate (FZhRate, percent) or by amount.
create table T_Pos_VipPointToAmt (
    FTypeId char(2) not null,
    FAccNum float not null default 0,
    FZhRate float null default 0,
    saving_amt float null default 0,
    memo varchar(100) null
);
create index IX_T_Pos_VipPointToAmt_Type on T_Pos_VipPointToAmt (FTypeId);

create table T_Pos_VipParam (
    FCardType char(2) not null,
    FKey varchar(50) not null,
    FValue varchar(255) null,
    primary key (FCardType, FKey)
);

-- Member cards. FResidualAmt holds the stored-value balance in its
-- scrambled text form, never as a plain number.
create table T_Pos_VipRecord (
    FCardId varchar(20) not null primary key,
    FCardFlowno varchar(20) null,
    FCardidSource varchar(20) null,
    FCardType char(2) not null,
    FVipName varchar(20) null,
    FVipStartDate datetime null,
    FVipEndDate datetime null,
    FCardStatus char(1) not null default '9',
    FDeleted smallint not null default 0,
    forderid int null default 0,
    FUseNum int null default 0,
    FVipTax float null default 0,
    FAccNum float null default 0,
    FDecNum float null default 0,
    FResidualAmt varchar(20) null,
    FOperDate datetime null,
    FSaleDate datetime null,
    FModifyDate datetime null,
    password varchar(20) null,
    FVipSex char(2) null,
    birthday datetime null,
    FBthFlag varchar(10) null,
    marriage varchar(20) null,
    mobile varchar(20) null,
    FVipTel varchar(20) null,
    company varchar(40) null,
    FVipEmail varchar(30) null,
    FSocialId varchar(18) null,
    FVipAdd varchar(40) null,
    FVipZip char(10) null,
    homeplace varchar(40) null,
    FLivePlace varchar(40) null,
    FSalaryLevel varchar(20) null,
    degree int null default 0,
    nation int null default 0,
    favor varchar(50) null,
    memo varchar(50) null,
    fuserid int null default 0,
    FCustID int null default 0,
    Fbranchid int null default 0,
    FConsumAmt float null default 0,
    FConsumCount int null default 0,
    FConsumVipAmt float null default 0,
    FConsumVipCount int null default 0,
    FVipSavAmt float null default 0,
    num1 float null default 0,
    num2 float null default 0,
    num3 float null default 0,
    other1 varchar(40) null,
    other2 varchar(40) null,
    other3 varchar(40) null,
    FComFlag varchar(1) null default '0'
);
create index IX_T_Pos_VipRecord_Type on T_Pos_VipRecord (FCardType);
create index IX_T_Pos_VipRecord_Mobile on T_Pos_VipRecord (mobile);
-- A face number is looked for among the other cards whenever one is written
-- and when the desk finds a card by it. No two cards share one: the unique
-- index of the face numbers that are not blank (UX_T_Pos_VipRecord_FCardFlowno)
-- is made with every unique column of the column rules, after these scripts.
create index IX_T_Pos_VipRecord_Flowno on T_Pos_VipRecord (FCardFlowno);

-- Member-record changes made at the point of sale, waiting for approval
-- (FApproveFlag '0' pending, '1' approved).
create table T_Pos_VipRecordEdit (
    FEditID int identity(1,1) not null primary key,
    FApproveFlag char(1) not null default '0',
    FCardId varchar(20) not null,
    FCardFlowno varchar(20) null,
    FCardType char(2) null,
    FVipName varchar(20) null,
    FVipStartDate datetime null,
    FVipEndDate datetime null,
    FCardStatus char(1) null,
    forderid int null default 0,
    FUseNum int null default 0,
    FVipTax float null default 0,
    FOperDate datetime null,
    FModifyDate datetime null,
    FVipSex char(2) null,
    birthday datetime null,
    marriage varchar(20) null,
    mobile varchar(20) null,
    FVipTel varchar(20) null,
    company varchar(40) null,
    FVipEmail varchar(30) null,
    FSocialId varchar(18) null,
    FVipAdd varchar(40) null,
    FVipZip char(10) null,
    FSalaryLevel varchar(20) null,
    degree int null default 0,
    nation int null default 0,
    favor varchar(50) null,
    memo varchar(50) null,
    fuserid int null default 0,
    FCustID int null default 0,
    Fbranchid int null default 0,
    FBranchno varchar(10) null
);
create index IX_T_Pos_VipRecordEdit_Card on T_Pos_VipRecordEdit (FCardId, FApproveFlag);

-- Stored-value journal: plain amounts, one row per card and operation.
create table T_Pos_AddMoneyList (
    FFlowID int identity(1,1) not null primary key,
    FCardId varchar(20) not null,
    Fbranchid int null default 0,
    FBranchno varchar(10) null,
    other1 varchar(40) null,
    FPlusAmt float null default 0,
    FPlusRealAmt float null default 0,
    FOldAmt float null default 0,
    FResidualAmt float null default 0,
    FBalanceStyle int null default 0,
    fuserid int null default 0,
    FOperDate datetime null,
    FComFlag varchar(1) null default '0'
);
-- The member list joins each card to its opening-amount row (other1 '初始金额'):
-- with the kind in the key that is one seek, not a walk over the card's whole
-- journal, which grows with every top-up.
create index IX_T_Pos_AddMoneyList_Card on T_Pos_AddMoneyList (FCardId, other1);

-- Points journal (flag: 1 deduction, 2 redemption, 3 award, 4 points into
-- stored value, 5 clearing). FFlag marks redemptions already issued from
-- stock (0 not yet, 1 issued).
create table T_Pos_VipGiftList (
    FFlowID int identity(1,1) not null primary key,
    Fbranchid int null default 0,
    FBranchno varchar(10) null,
    FCardId varchar(20) not null,
    flag char(1) not null,
    Fitemid int null default 0,
    FAuxPropID int null default 0,
    FItemNum float null default 0,
    FVipNum float null default 0,
    FVipPlusAmt float null default 0,
    fuserid int null default 0,
    FOperDate datetime null,
    memo varchar(100) null,
    FComFlag varchar(1) null default '0',
    FFlag smallint not null default 0
);
create index IX_T_Pos_VipGiftList_Card on T_Pos_VipGiftList (FCardId);
create index IX_T_Pos_VipGiftList_Date on T_Pos_VipGiftList (FOperDate);

-- Points gained and lost by one card at one branch.
create table T_Pos_VipConsume (
    FCardId varchar(20) not null,
    Fbranchid int not null,
    FBranchno varchar(10) null,
    FVipCurAccNum float null default 0,
    FVipAccNum float null default 0,
    FVipMinusTotalNum float null default 0,
    FConsumVipCount int null default 0,
    FConsumVipAmt float null default 0,
    FComFlag varchar(1) null default '0',
    primary key (FCardId, Fbranchid)
);

-- One row per points-clearing save.
create table T_Pos_VipPointClear (
    FID int identity(1,1) not null primary key,
    FAccDate datetime null,
    FOperDate datetime null,
    hostip varchar(40) null,
    hostname varchar(80) null,
    fuserid int null default 0,
    FClearDesc varchar(255) null,
    memo varchar(100) null
);

-- Gifts offered for points, per item, card type ("All" for every type) and
-- warehouse.
create table T_Pos_VipGift (
    FItemID int not null,
    FCardType varchar(10) not null,
    FBranchID int not null,
    FBranchNo varchar(20) null,
    FAuxPropID int null default 0,
    FItemNum float null default 1,
    FVipNum float null default 0,
    FBeginDate datetime null,
    FEndDate datetime null,
    primary key (FItemID, FCardType, FBranchID)
);

-- Card payments at the point of sale (fcardtype '1' member card, '3' stored
-- value), with the points they earned.
create table T_Pos_CardPaylist (
    FID int identity(1,1) not null primary key,
    FFlowNo varchar(40) null,
    FCardId varchar(20) not null,
    fcardtype char(1) not null,
    FPayWay varchar(3) null,
    AMOUNT float null default 0,
    vip_acc float null default 0,
    FBranchID int null default 0,
    FOperDate datetime null
);
create index IX_T_Pos_CardPaylist_Card on T_Pos_CardPaylist (FCardId);

-- Older card model.
create table t_LS_MemberType (
    FItemID int not null primary key,
    FNumber varchar(30) not null,
    FName varchar(80) not null,
    FLeastAmount float null default 0,
    FDeleted smallint null default 0
);

-- FCardId is the card's numeric id, given by the database.
create table t_LS_MemberCard (
    FCardId int identity(1,1) not null primary key,
    FItemID int null,
    FNumber varchar(50) not null,
    FMemberType int null default 0,
    FState char(1) null default '0',
    FPassword varchar(50) null,
    FMemberName varchar(40) null,
    FMemberSex char(1) null,
    FMemberAddress varchar(50) null,
    FMemberIDNo varchar(30) null,
    FMemberPhone varchar(20) null,
    FMemberMobile varchar(20) null,
    FMemberBirthday datetime null,
    FMemberPostCode varchar(10) null,
    FMemberMail varchar(30) null,
    FIsSend bit null default 0,
    FSendCardDate datetime null,
    FSendCardMan int null default 0,
    FBranchBelongID int null default 0,
    FAvailableFrom datetime null,
    FAvailableTo datetime null,
    FFillAmount float null default 0,
    FLeaveAmountStored float null default 0,
    FLeastAmount float null default 0,
    FLeavePoints float null default 0,
    FTotalPoints float null default 0
);
create index IX_t_LS_MemberCard_Number on t_LS_MemberCard (FNumber);

create table t_LS_ChangePoint (
    FID int identity(1,1) not null primary key,
    FMemberCard int not null,
    FOperateType tinyint null default 0,
    FOperater int null default 0,
    FAdjustPoint float null default 0,
    FNote varchar(200) null,
    FPRAmount float null default 0
);

create table t_LS_CardConsume (
    FID int identity(1,1) not null primary key,
    FMemberCard int not null,
    FOperateType int null default 0,
    FOperater int null default 0,
    FConsumeAmount float null default 0,
    FNetAmount float null default 0,
    FLeaveAmount float null default 0,
    FLeaveConsumeAmount float null default 0,
    FOperateTime datetime null,
    FNote varchar(1000) null,
    FSettleType int null default 0
);

create table t_LS_PointRebate (
    FPointValue float not null primary key,
    FRebateAmount float not null default 0
);
