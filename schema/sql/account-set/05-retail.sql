-- Retail base data of the point-of-sale side and the sales the terminals
-- upload.

-- Registered POS terminals. IsDelete marks a terminal deleted from the list;
-- Status is the disabled flag the generic base-data writer sets.
create table T_Pos_RegPos (
    PosID varchar(2) not null primary key,
    HostName varchar(20) null,
    HostIP varchar(20) null,
    POSDesc varchar(100) null,
    Fbranchid int null default 0,
    FRegeditFlag smallint not null default 0,
    FRegDate datetime null,
    Memo varchar(100) null,
    IsDelete smallint not null default 0,
    Status varchar(1) not null default '0'
);

-- POS function keys (Type '1' are the keys of the retail front desk).
create table T_Pos_Function (
    FFuncId varchar(10) not null primary key,
    FFuncName varchar(40) not null,
    FFuncUdname varchar(40) null,
    FPosKey varchar(20) null,
    Flag varchar(1) not null default '1',
    Memo varchar(100) null,
    Type varchar(1) not null default '1'
);

-- Cashiers. FCashierGrant holds one character "0" or "1" per front-desk
-- right.
create table T_Pos_cashier (
    FCashierNo varchar(4) not null primary key,
    FCashierName varchar(20) not null,
    FCashierPw varchar(20) null,
    FBranchID int null default -1,
    FBranchNo varchar(6) null,
    FDiscountRate float null default 1,
    Status varchar(1) not null default '0',
    FCashierGrant varchar(40) null,
    FRightUserID varchar(2000) null default ''
);

-- Salesclerks; "0000" is the built-in default salesclerk.
create table T_Pos_ShopMan (
    FSaleId varchar(4) not null primary key,
    FSaleName varchar(20) not null,
    Status varchar(1) not null default '0',
    Memo varchar(100) null
);

create table T_Pos_Counter (
    FItemID int not null primary key,
    FNumber varchar(4) not null,
    FName varchar(20) not null,
    FDeleted varchar(1) not null default '0',
    FArea float null default 0,
    FStation varchar(40) null,
    FNote varchar(100) null,
    FSupID int null default 0,
    FRightUserID varchar(2000) null default ''
);

create table T_Pos_CounterFeeInfo (
    FItemID int not null primary key,
    FNumber varchar(3) not null,
    FName varchar(20) not null,
    FDefaultAmt float null default 0,
    FCurrencyID int null default 0,
    FIncomAcctID int null,
    FCostAcctID int null,
    FNote varchar(30) null
);

-- Payment types (FPayFlag '0') and non-sale income (FPayFlag '1').
create table T_Pos_PaymentType (
    FPayWay varchar(3) not null primary key,
    FPayFlag varchar(1) not null default '0',
    FPayName varchar(20) not null,
    Rate float null default 1,
    FDefaultAmt float null default 0,
    FCurrencyID int null default 0,
    Is_Usesr varchar(1) null default '1',
    FIncomAcctID int null,
    FCostAcctID int null default 0,
    FPayMemo varchar(30) null,
    FComFlag varchar(1) null default '0'
);

-- Shop groups, one row per member branch. The edit window writes the rows
-- without a column list, so these eight columns and their order are fixed.
create table T_Branch_Group_Info (
    FItemID int not null,
    FGroupID varchar(6) not null,
    FBranchID int not null default 0,
    FBranchNo varchar(6) null,
    FGroupName varchar(30) not null,
    FNote varchar(100) null,
    FDeleted int not null default 0,
    FComFlag varchar(1) null default '0'
);
create index IX_T_Branch_Group_Info_Item on T_Branch_Group_Info (FItemID);
create index IX_T_Branch_Group_Info_Branch on T_Branch_Group_Info (FBranchID);

create table t_LS_Shift (
    FItemID int not null primary key,
    FNumber varchar(10) not null,
    FName varchar(40) not null,
    FBeginTime varchar(5) null,
    FEndTime varchar(5) null,
    FDeleted smallint not null default 0
);

-- Retail prices per branch shop (0: every shop without a row of its own),
-- item and unit, with a promotion price for a date and time window.
create table t_Ls_ItemPrice (
    FBranchShop int not null default 0,
    FItemID int not null,
    FUnitID int not null,
    FRetailPrice decimal(28,10) null default 0,
    FRPPrice decimal(28,10) null,
    FRPBeginDate datetime null,
    FRPEndDate datetime null,
    FRPBeginTime varchar(5) null,
    FRPEndTime varchar(5) null,
    primary key (FBranchShop, FItemID, FUnitID)
);

-- Sale rows uploaded by the terminals. FFlowNo is the ticket number; its
-- first two characters are the terminal number. FSellWay 'B' is a return,
-- whose quantities are stored positive.
create table T_Pos_SaleList (
    FSaleID int identity(1,1) not null primary key,
    FComNo int not null default 0,
    FFlowNo varchar(40) not null,
    FOperDate datetime not null,
    FBranchId int not null,
    FBranchNo varchar(10) null,
    FPosNo varchar(2) null,
    FItemID int not null,
    FAuxPropID int not null default 0,
    FUnitID int not null default 0,
    FBarCode varchar(80) null,
    FSaleQty decimal(28,10) not null default 0,
    FSalePrice decimal(28,10) not null default 0,
    FSaleMoney decimal(20,2) not null default 0,
    FSecSaleQty decimal(28,10) not null default 0,
    FSecSalePrice decimal(28,10) not null default 0,
    FPrice decimal(28,10) null default 0,
    FAmount decimal(20,2) null default 0,
    FDiscRate decimal(28,10) null default 100,
    FDiscountAmount decimal(20,2) null default 0,
    FDiscountType varchar(20) null,
    FInPrice decimal(28,10) null default 0,
    FCashierNo varchar(4) null,
    FSaleMan varchar(4) null,
    FCounterNo varchar(4) null,
    FSellWay varchar(1) not null default 'A',
    FCardId varchar(20) null,
    FVipPoint float null default 0,
    FOldFlowNo varchar(40) null,
    FMemo varchar(255) null,
    FComFlag varchar(1) null default '0'
);
create index IX_T_Pos_SaleList_Date on T_Pos_SaleList (FOperDate);
create index IX_T_Pos_SaleList_Flow on T_Pos_SaleList (FFlowNo);

-- Payments of the tickets, per payment type.
create table T_Pos_PayList (
    FID int identity(1,1) not null primary key,
    FFlowNo varchar(40) not null,
    FOperDate datetime not null,
    FBranchId int null default 0,
    FBranchNo varchar(10) null,
    FPosNo varchar(2) null,
    FCashierNo varchar(4) null,
    FPayWay varchar(3) not null,
    FPayAmount decimal(20,2) not null default 0,
    FRmbAmount decimal(20,2) null default 0,
    FCardId varchar(20) null,
    FComFlag varchar(1) null default '0'
);
create index IX_T_Pos_PayList_Flow on T_Pos_PayList (FFlowNo);

-- Cashier takings per day and payment type.
create table T_Pos_CasherDaysum (
    FID int identity(1,1) not null primary key,
    FOperDate datetime not null,
    FBranchID int null default 0,
    FBranchNo varchar(10) null,
    FPosNo varchar(2) null,
    FCashierNo varchar(4) null,
    FPayWay varchar(3) not null,
    FAmount decimal(20,2) not null default 0,
    FRmbAmount decimal(20,2) null default 0,
    FBills int null default 0,
    FBDate datetime null,
    FEDate datetime null,
    FComFlag varchar(1) null default '0'
);
create index IX_T_Pos_CasherDaysum_Date on T_Pos_CasherDaysum (FOperDate);

-- Tickets already turned into sales-out bills, with the bill and invoice
-- numbers. A ticket holding sales and returns has one row per bill.
create table T_Pos_Build_Bill (
    FFlowNo varchar(40) not null,
    FBillNo varchar(50) not null,
    FInvoice varchar(50) null default ''
);
create index IX_T_Pos_Build_Bill_Flow on T_Pos_Build_Bill (FFlowNo);
create index IX_T_Pos_Build_Bill_Bill on T_Pos_Build_Bill (FBillNo);
