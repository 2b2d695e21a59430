-- Inventory side of the host: switches, stock balance, counters, transaction
-- types, stock bills, invoices and their hook relations.

create table ICSwitch (
    FID int not null primary key,
    FShortCut varchar(80) not null,
    FOperate int not null default 0,
    FName varchar(255) null
);

-- Stock balance per warehouse, item, auxiliary property, stock place, batch
-- and production date. An empty production date is stored as ''.
create table ICInventory (
    FBrNo varchar(10) null default '0',
    FItemID int not null,
    FStockID int not null,
    FAuxPropID int not null default 0,
    FStockPlaceID int not null default 0,
    FBatchNo varchar(200) not null default '',
    FKFDate varchar(20) not null default '',
    FKFPeriod int not null default 0,
    FQty decimal(28,10) not null default 0,
    FBal decimal(28,10) null default 0,
    FQtyLock decimal(28,10) null default 0,
    FSecQty decimal(28,10) null default 0
);
create index IX_ICInventory_Stock on ICInventory (FStockID, FItemID, FAuxPropID);

-- Last internal id handed out per bill table.
create table ICMaxNum (
    FTableName varchar(100) not null primary key,
    FMaxNum int not null default 0
);

create table ICTransactionType (
    FID int not null primary key,
    FName varchar(80) not null,
    FHeadTable varchar(100) not null,
    FEntryTable varchar(100) null
);

create table ICClassType (
    FID int not null primary key,
    FName varchar(80) not null,
    FTableName varchar(100) not null
);

create table ICClassUserProfile (
    FUserID int not null,
    FSection varchar(80) not null,
    FKey varchar(80) not null,
    FValue varchar(255) null,
    primary key (FUserID, FSection, FKey)
);

create table ICStockBill (
    FBrNo varchar(10) not null default '0',
    FInterID int not null primary key,
    FTranType int not null,
    FBillNo varchar(50) not null,
    FDate datetime not null,
    FROB smallint not null default 1,
    FStatus smallint not null default 0,
    FCancellation bit null default 0,
    FSupplyID int null default 0,
    FSaleStyle int null default 0,
    FPOStyle int null default 0,
    FDeptID int null default 0,
    FEmpID int null default 0,
    FManagerID int null default 0,
    FFManagerID int null default 0,
    FSManagerID int null default 0,
    FBillerID int null default 0,
    FCheckerID int null default 0,
    FCheckDate datetime null,
    FUse varchar(255) null,
    FExplanation varchar(510) null,
    FNote varchar(255) null,
    FVchInterID int null default 0,
    FRelateBrID int null default 0,
    FBrID int null default 0,
    FRelateInvoiceID int null default 0,
    FChildren int null default 0,
    FOrgPurchase int null default 0,
    FHookInterID int null default 0,
    FHookStatus smallint null default 0
);
create index IX_ICStockBill_Date on ICStockBill (FTranType, FDate);
create index IX_ICStockBill_BillNo on ICStockBill (FBillNo);

-- Entries get their identity from the database in insertion order; rows
-- split by batch take the table defaults for the columns they leave out.
create table ICStockBillEntry (
    FDetailID int identity(1,1) not null primary key,
    FBrNo varchar(10) not null default '0',
    FInterID int not null,
    FEntryID int not null,
    FItemID int not null,
    FAuxPropID int not null default 0,
    FUnitID int null default 0,
    FDCStockID int null default 0,
    FSCStockID int null default 0,
    FDVStockID int null default 0,
    FDCSPID int null default 0,
    FSnListID int null default 0,
    FBatchNo varchar(200) null default '',
    FKFDate varchar(20) null,
    FKFPeriod int null default 0,
    FPeriodDate datetime null,
    FQty decimal(28,10) not null default 0,
    FAuxQty decimal(28,10) null default 0,
    FSecCoefficient decimal(28,10) null default 0,
    FSecQty decimal(28,10) null default 0,
    FPrice decimal(28,10) null default 0,
    FAuxPrice decimal(28,10) null default 0,
    FAmount decimal(20,2) null default 0,
    FConsignPrice decimal(28,10) null default 0,
    FConsignAmount decimal(20,2) null default 0,
    FDiscountRate decimal(28,10) null default 0,
    FDiscountAmount decimal(20,2) null default 0,
    FProcessCost decimal(20,2) null default 0,
    FQtyInvoice decimal(28,10) null default 0,
    FAuxQtyInvoice decimal(28,10) null default 0,
    FSourceTranType int null default 0,
    FSourceInterId int null default 0,
    FSourceEntryID int null default 0,
    FSourceBillNo varchar(50) null default '',
    FAllHookQTY decimal(28,10) not null default 0,
    FAllHookAmount decimal(20,2) not null default 0,
    FCurrentHookQTY decimal(28,10) not null default 0,
    FCurrentHookAmount decimal(20,2) not null default 0,
    FHookInterID int null default 0,
    FHookStatus smallint null default 0,
    FNote varchar(255) null default ''
);
create index IX_ICStockBillEntry_Bill on ICStockBillEntry (FInterID, FEntryID);

-- Invoice headers share the hook fields; entries carry the quantities,
-- amounts with and without tax and what has been hooked of them.
create table ICSale (
    FBrNo varchar(10) not null default '0',
    FInterID int not null primary key,
    FBillNo varchar(50) not null,
    FTranType int not null,
    FDate datetime not null,
    FROB smallint not null default 1,
    FStatus smallint null default 0,
    FCancellation bit null default 0,
    FCustID int null default 0,
    FSettleID int null default 0,
    FSaleStyle int null default 0,
    FDeptID int null default 0,
    FEmpID int null default 0,
    FManagerID int null default 0,
    FBillerID int null default 0,
    FCheckerID int null default 0,
    FCheckDate datetime null,
    FCurrencyID int null default 1,
    FExchangeRate float null default 1,
    FYear int null,
    FPeriod int null,
    FYearPeriod varchar(10) null default '',
    FNote varchar(255) null,
    FSelTranType int null default 0,
    FPayDate datetime null,
    FFIncDate datetime null,
    FClassTypeID int null default 0,
    FItemClassID int null default 0,
    FFromPos smallint null default 0,
    FCompactNo varchar(50) null default '',
    FAcctID int null default 0,
    FVchInterID int null default 0,
    FYtdIntRate float null default 0,
    FBrID int null default 0,
    FSubSystemID int null default 0,
    FInvoiceAmount decimal(20,2) null default 0,
    FInvoiceAmountFor decimal(20,2) null default 0,
    FUnReceiveAmountFor decimal(20,2) null default 0,
    FHookerID int null default 0,
    FHookInterID int null default 0,
    FHookStatus smallint null default 0
);

create table ICSaleEntry (
    FBrNo varchar(10) not null default '0',
    FInterID int not null,
    FEntryID int not null,
    FItemID int not null,
    FAuxPropID int not null default 0,
    FUnitID int null default 0,
    FBatchNo varchar(200) null default '',
    FKFDate varchar(20) null,
    FKFPeriod int null default 0,
    FPeriodDate datetime null,
    FQty decimal(28,10) not null default 0,
    FAuxQty decimal(28,10) null default 0,
    FPrice decimal(28,10) null default 0,
    FAuxPrice decimal(28,10) null default 0,
    FTaxPrice decimal(28,10) null default 0,
    FAuxTaxPrice decimal(28,10) null default 0,
    FPriceDiscount decimal(28,10) null default 0,
    FAuxPriceDiscount decimal(28,10) null default 0,
    FTaxRate decimal(28,10) null default 0,
    FDiscountRate decimal(28,10) null default 0,
    FAmount decimal(20,2) null default 0,
    FStdAmount decimal(20,2) null default 0,
    FTaxAmount decimal(20,2) null default 0,
    FStdTaxAmount decimal(20,2) null default 0,
    FAllAmount decimal(20,2) null default 0,
    FAmountincludetax decimal(20,2) null default 0,
    FStdAmountincludetax decimal(20,2) null default 0,
    FAmtDiscount decimal(20,2) null default 0,
    FStdAmtDiscount decimal(20,2) null default 0,
    FSourceBillNo varchar(50) null default '',
    FSourceTranType int null default 0,
    FSourceInterId int null default 0,
    FSourceEntryID int null default 0,
    FAllHookQTY decimal(28,10) not null default 0,
    FAllHookAmount decimal(20,2) not null default 0,
    FStdAllHookAmount decimal(20,2) not null default 0,
    FCurrentHookQTY decimal(28,10) not null default 0,
    FCurrentHookAmount decimal(20,2) not null default 0,
    FStdCurrentHookAmount decimal(20,2) not null default 0,
    FHookInterID int null default 0,
    FHookStatus smallint null default 0,
    FNote varchar(255) null default '',
    primary key (FInterID, FEntryID)
);

create table ICPurchase (
    FBrNo varchar(10) not null default '0',
    FInterID int not null primary key,
    FBillNo varchar(50) not null,
    FTranType int not null,
    FDate datetime not null,
    FROB smallint not null default 1,
    FStatus smallint null default 0,
    FCancellation bit null default 0,
    FSupplyID int null default 0,
    FPOStyle int null default 0,
    FDeptID int null default 0,
    FEmpID int null default 0,
    FBillerID int null default 0,
    FCheckerID int null default 0,
    FCheckDate datetime null,
    FCurrencyID int null default 1,
    FExchangeRate float null default 1,
    FYearPeriod varchar(10) null default '',
    FNote varchar(255) null,
    FVchInterID int null default 0,
    FHookerID int null default 0,
    FHookInterID int null default 0,
    FHookStatus smallint null default 0
);

create table ICPurchaseEntry (
    FBrNo varchar(10) not null default '0',
    FInterID int not null,
    FEntryID int not null,
    FItemID int not null,
    FAuxPropID int not null default 0,
    FUnitID int null default 0,
    FQty decimal(28,10) not null default 0,
    FAuxQty decimal(28,10) null default 0,
    FPrice decimal(28,10) null default 0,
    FTaxRate decimal(28,10) null default 0,
    FAmount decimal(20,2) null default 0,
    FStdAmount decimal(20,2) null default 0,
    FTaxAmount decimal(20,2) null default 0,
    FStdTaxAmount decimal(20,2) null default 0,
    FAmountMust decimal(20,2) null default 0,
    FDeductTax decimal(20,2) null default 0,
    FNoMust decimal(20,2) null default 0,
    FSourceTranType int null default 0,
    FSourceInterId int null default 0,
    FSourceEntryID int null default 0,
    FAllHookQTY decimal(28,10) not null default 0,
    FAllHookAmount decimal(20,2) not null default 0,
    FStdAllHookAmount decimal(20,2) not null default 0,
    FCurrentHookQTY decimal(28,10) not null default 0,
    FCurrentHookAmount decimal(20,2) not null default 0,
    FStdCurrentHookAmount decimal(20,2) not null default 0,
    FHookInterID int null default 0,
    FHookStatus smallint null default 0,
    FNote varchar(255) null default '',
    primary key (FInterID, FEntryID)
);

-- Expense invoices (transaction types 77 and 78).
create table ICExpenses (
    FBrNo varchar(10) not null default '0',
    FInterID int not null primary key,
    FBillNo varchar(50) not null,
    FTranType int not null,
    FDate datetime not null,
    FROB smallint not null default 1,
    FStatus smallint null default 0,
    FCancellation bit null default 0,
    FSupplyID int null default 0,
    FSaleStyle int null default 0,
    FShareCost int null default 0,
    FInvoiceInterID int null default 0,
    FInStockInterID int null default 0,
    FBillerID int null default 0,
    FCheckerID int null default 0,
    FYearPeriod varchar(10) null default '',
    FVchInterID int null default 0,
    FHookerID int null default 0,
    FHookInterID int null default 0,
    FHookStatus smallint null default 0
);

create table ICExpensesEntry (
    FInterID int not null,
    FEntryID int not null,
    FItemID int null default 0,
    FAmount decimal(20,2) not null default 0,
    FNote varchar(255) null default '',
    primary key (FInterID, FEntryID)
);

-- One row per member of a hook group (FIBTag: 0 invoice entry, 1 stock-bill
-- entry, 2 expense invoice, 3 and 4 bills made for the group).
create table ICHookRelations (
    FGroupNo int not null,
    FHookType int not null,
    FBrNo varchar(10) null default '0',
    FIBTag smallint not null,
    FIBInterID int not null,
    FIBNo varchar(50) null,
    FYear int null,
    FPeriod int null,
    FTranType int null,
    FEntryID int null default 0,
    FHookQty decimal(28,10) null default 0,
    FItemID int null default 0,
    FAuxPropID int null default 0,
    FDate datetime null,
    FHookerID int null default 0,
    FHookAmount decimal(20,2) null default 0,
    FCustID int null default 0,
    FSaleStyle int null default 0,
    FSupplyID int null default 0,
    FPOStyle int null default 0
);
create index IX_ICHookRelations_Group on ICHookRelations (FGroupNo);
create index IX_ICHookRelations_Bill on ICHookRelations (FIBInterID, FIBTag);

create table ICSchemeProfileEntry (
    FSchemeID int not null,
    FValue varchar(2000) null
);

-- Lock row of the hook saves: every save turns FInterID over first, so
-- concurrent saves wait for each other.
create table t_CheckLockTable (
    FInterID int not null
);

-- Older bill tables that the console only counts.
create table T_CC_StockBill (
    FInterID int not null primary key,
    FBillNo varchar(50) null,
    FDate datetime null
);

create table t_cg_Order (
    FInterID int not null primary key,
    FBillNo varchar(50) null,
    FDate datetime null
);

create table t_xs_Order (
    FInterID int not null primary key,
    FBillNo varchar(50) null,
    FDate datetime null
);
