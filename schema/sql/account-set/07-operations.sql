-- Money operations that are never applied twice, and the changes a branch
-- sharing cards keeps for head office. Every statement makes only what is
-- missing, so that an account set or head-office database made by an earlier
-- version runs this script too when it is opened (schema::upgradeAccountSet).

-- One row per money operation (a top-up, a conversion of points, points
-- awarded, deducted, redeemed or cleared, a change of card, a card's opening
-- amounts), written in the operation's own transaction; its journal rows
-- carry the same FOperationID. A save retried after a broken connection is
-- found here and never applied twice. Head office keeps here the operations
-- of the branches it applied, in the transaction that applied them. The rows
-- live in the key itself (clustered): every money operation writes one row
-- here, and one tree to write instead of two keeps the save's commit short.
if object_id('T_Pos_VipOperation') is null
create table T_Pos_VipOperation (
    FOperationID varchar(40) not null primary key clustered,
    FBranchNo varchar(10) null,
    FOperDate datetime null
);

if not exists (select 1 from syscolumns where id = object_id('T_Pos_AddMoneyList') and name = 'FOperationID')
    alter table T_Pos_AddMoneyList add FOperationID varchar(40) null;

if not exists (select 1 from syscolumns where id = object_id('T_Pos_VipGiftList') and name = 'FOperationID')
    alter table T_Pos_VipGiftList add FOperationID varchar(40) null;

-- A branch sharing cards: the changes head office has not recorded yet, in
-- the order they were made. Each is written in the transaction of the shop's
-- own change (FStatement: what head office runs, its t_Log row included) and
-- leaves only once head office has applied it; FLastError is why head office
-- refused it the last time.
if object_id('T_Pos_HeadOfficeQueue') is null
create table T_Pos_HeadOfficeQueue (
    FQueueID int identity(1,1) not null primary key,
    FOperationID varchar(40) not null,
    FOperation smallint not null default 7,
    FStatement varchar(max) not null,
    FCreateDate datetime null,
    FLastError varchar(500) null
);

-- FCardId: the card a change without journal rows changes (a status change
-- of the card desk); the shop's copy of it stays the shop's while it waits.
if not exists (select 1 from syscolumns where id = object_id('T_Pos_HeadOfficeQueue') and name = 'FCardId')
    alter table T_Pos_HeadOfficeQueue add FCardId varchar(20) null;

-- Head office: the branches that share its cards, each under its own branch
-- number and id, recorded when the branch is made. A second branch made with
-- a number or an id head office has given already is refused, so that the
-- journals and totals head office keeps per branch never mix two shops.
if object_id('T_Pos_BranchLink') is null
create table T_Pos_BranchLink (
    FBranchNo varchar(10) not null primary key,
    FBranchID int not null unique,
    FJoinDate datetime null,
    FBranchKey varchar(40) null
);

-- FBranchKey: drawn by the branch and kept in its own account set ("VIP"
-- setting BranchKey), so that a second branch with the same number and id
-- is told apart from the first. A branch recorded before the key was kept
-- takes its row's key at its first send.
if not exists (select 1 from syscolumns where id = object_id('T_Pos_BranchLink') and name = 'FBranchKey')
    alter table T_Pos_BranchLink add FBranchKey varchar(40) null;

-- Head office's log row of a branch's operation carries the operation's
-- identifier: a branch that lacks an operation head office holds (it died,
-- or its COMMIT failed, after head office's) copies the row in with the
-- operation's journal rows.
if object_id('t_Log') is not null
    and not exists (select 1 from syscolumns where id = object_id('t_Log') and name = 'FOperationID')
    alter table t_Log add FOperationID varchar(40) null;

-- FBranchKey: the installation of the branch that made the operation (its
-- "VIP" setting BranchKey), so that a branch copies in from head office only
-- the operations of its own installations (this one, and those it took over),
-- never those of a copy head office refused.
if not exists (select 1 from syscolumns where id = object_id('T_Pos_VipOperation') and name = 'FBranchKey')
    alter table T_Pos_VipOperation add FBranchKey varchar(40) null;

-- A top-up or an award a branch kept while head office was away, that head
-- office applied to a card taken out of use meanwhile (reported lost, voided):
-- the money or points are on a card no window uses, and a clerk refunds or
-- moves them. Head office writes the row in the transaction that applies the
-- change; the branch that made it copies its own rows in at `sync`.
if object_id('T_Pos_OutOfUseLanding') is null
create table T_Pos_OutOfUseLanding (
    FOperationID varchar(40) not null,
    FCardId varchar(20) not null,
    FCardStatus char(1) null,
    FAmount decimal(18, 2) null,
    FPoints decimal(18, 2) null,
    FOperDate datetime null,
    FBranchNo varchar(10) null,
    FLandDate datetime null,
    primary key (FOperationID, FCardId)
);

-- Head office: each take-over of a branch by another installation of it (a
-- shop moved for good), with the key it replaced. The operations of every
-- installation the branch had belong to the branch: the installation that
-- holds it now copies them into its journals, and an installation taken over
-- may still hand head office the operations it kept waiting.
if object_id('T_Pos_BranchTakeOver') is null
create table T_Pos_BranchTakeOver (
    FBranchNo varchar(10) not null,
    FBranchID int not null,
    FOldKey varchar(40) not null,
    FNewKey varchar(40) not null,
    FTakeOverDate datetime null,
    FUserName varchar(80) null,
    primary key (FBranchNo, FOldKey)
);

-- A landing whose money or points were moved to a card in use (retail-host
-- out-of-use --move), by the operation that moved them.
if not exists (select 1 from syscolumns where id = object_id('T_Pos_OutOfUseLanding') and name = 'FMovedTo')
    alter table T_Pos_OutOfUseLanding add FMovedTo varchar(20) null;
if not exists (select 1 from syscolumns where id = object_id('T_Pos_OutOfUseLanding') and name = 'FMoveOperationID')
    alter table T_Pos_OutOfUseLanding add FMoveOperationID varchar(40) null;

-- A branch sharing cards: its own data under a card number head office holds
-- with other data (a card the branch made before it shared cards), kept here
-- when the branch's copy takes head office's card, with every column of the
-- branch's row (FRecord, a "column=value" line each), so that nothing of it
-- is lost.
if object_id('T_Pos_VipRecordAside') is null
create table T_Pos_VipRecordAside (
    FAsideID int identity(1,1) not null primary key,
    FCardId varchar(20) not null,
    FAsideDate datetime null,
    FCardFlowno varchar(20) null,
    FCardType char(2) null,
    FVipName varchar(20) null,
    mobile varchar(20) null,
    FCardStatus char(1) null,
    FResidualAmt varchar(20) null,
    FAccNum float null,
    FDecNum float null,
    FRecord varchar(max) null
);

-- A branch that shared its cards under an earlier version, opened by this one
-- for the first time (that version made no T_Pos_OwnCard): it kept the money
-- of every copy in line with head office's, never the member's data, so its
-- first alignment of the whole card tells another card by its money alone
-- (VIP setting CardFiguresAlignedBefore, when it was found so).
if object_id('T_Pos_OwnCard') is null
    and exists (select 1 from t_SystemProfile where FCategory = 'VIP' and FKey = 'SVCardShareType' and FValue = '1')
    and exists (select 1 from t_SystemProfile where FCategory = 'VIP' and FKey = 'PosSavingServerDb'
                and isnull(FValue, '') <> '')
    and not exists (select 1 from t_SystemProfile where FCategory = 'VIP' and FKey = 'CardsAlignedSince')
    insert into t_SystemProfile (FCategory, FKey, FValue)
    values ('VIP', 'CardFiguresAlignedBefore', convert(varchar(19), getdate(), 120));

-- A branch sharing cards: the cards it held as its own, which head office did
-- not hold, when it first brought its cards in line with head office's
-- (VIP setting CardsAlignedSince). A card head office makes later under one
-- of these numbers is another card: the branch's data is set aside then.
if object_id('T_Pos_OwnCard') is null
create table T_Pos_OwnCard (
    FCardId varchar(20) not null primary key,
    FSince datetime null
);

-- A branch sharing cards: a change head office took from the queue whose
-- journal rows at the branch still have to follow head office's (a kept
-- top-up or award head office put on the card a change of card moved the
-- member to). Written in the transaction that takes the change out of the
-- queue, and left only once the rows followed, so that head office going
-- away at that moment leaves it for the next `sync`; FLastError is why they
-- did not follow the last time.
if object_id('T_Pos_HeadOfficeFollow') is null
create table T_Pos_HeadOfficeFollow (
    FOperationID varchar(40) not null primary key,
    FSince datetime null,
    FLastError varchar(500) null
);

-- Head office: a field of a member's data that a branch changed while head
-- office was away, which head office had changed itself since the branch
-- read it: head office's value stays, and both are kept here under the
-- change's operation (FCaption the field as the card editor names it, the
-- values as a clerk reads them), for a clerk to decide. A branch copies its
-- own rows in at `sync`, which names each once, as it comes in.
if object_id('T_Pos_MemberDataConflict') is null
create table T_Pos_MemberDataConflict (
    FOperationID varchar(40) not null,
    FCardId varchar(20) not null,
    FField varchar(30) not null,
    FCaption varchar(40) null,
    FBranchValue varchar(255) null,
    FHeadOfficeValue varchar(255) null,
    FBranchNo varchar(10) null,
    FDate datetime null,
    primary key (FOperationID, FCardId, FField)
);
