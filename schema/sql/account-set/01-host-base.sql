-- Host base data of an account set: settings, catalogues, items, units,
-- warehouses, partners, accounts, currencies, periods and vouchers.
-- Only the columns the module reads or writes are kept, with the host's types.

create table t_SystemProfile (
    FCategory varchar(30) not null,
    FKey varchar(80) not null,
    FValue varchar(255) null,
    FDescription varchar(255) null,
    primary key (FCategory, FKey)
);

-- Base-data catalogue: one row per item class (type number), the table that
-- holds its records and the users whose data rights on the type are set.
create table t_BaseDataItem (
    FItemClassID int not null primary key,
    FName varchar(80) not null,
    FSQLTableName varchar(80) not null,
    FRightUserID varchar(2000) null default ''
);

-- Column types per ADO data type, read by the data source.
create table t_DataTypeInfo (
    FDataType int not null primary key,
    FTypeName varchar(50) not null,
    FMaxPrecision int null,
    FMinScale smallint null,
    FMaxScale smallint null,
    FActualType smallint not null,
    FBindType smallint not null,
    FActualSize int null
);

create table t_SupportedProc (
    FProcName varchar(128) not null primary key
);

-- The item tree of every item class (class 4 holds the item categories
-- with FDetail 0 and the items themselves with FDetail 1).
create table t_Item (
    FItemID int not null primary key,
    FItemClassID int not null,
    FNumber varchar(80) not null,
    FName varchar(255) not null,
    FParentID int null default 0,
    FLevel smallint null default 1,
    FDetail bit null default 1,
    FDeleted smallint null default 0,
    FFullName varchar(255) null
);
create index IX_t_Item_Class on t_Item (FItemClassID, FNumber);

create table t_ItemClass (
    FItemClassID int not null primary key,
    FNumber varchar(30) not null,
    FName varchar(80) not null,
    FSQLTableName varchar(80) null
);

create table t_MeasureUnit (
    FMeasureUnitID int not null primary key,
    FItemID int null,
    FUnitGroupID int not null default 0,
    FNumber varchar(30) not null,
    FName varchar(80) not null,
    FCoefficient float not null default 1,
    FStandard bit null default 0,
    FDeleted smallint null default 0
);

-- Inventory items (detail rows of class 4).
create table t_ICItem (
    FItemID int not null primary key,
    FNumber varchar(80) not null,
    FName varchar(255) not null,
    FModel varchar(255) null,
    FHelpCode varchar(80) null,
    FCustom1 varchar(255) null,
    FParentID int null default 0,
    FUnitGroupID int null default 0,
    FUnitID int null default 0,
    FSecUnitID int null default 0,
    FSecCoefficient float null default 0,
    FQtyDecimal smallint null default 2,
    FPriceDecimal smallint null default 2,
    FBatchManager bit null default 0,
    FISKFPeriod bit null default 0,
    FKFPeriod int null default 0,
    FSalePrice decimal(28,10) null default 0,
    FOrderPrice decimal(28,10) null default 0,
    FDeleted smallint null default 0,
    -- The item's brand (a name) and its main supplier (t_Supplier.FItemID).
    FBrand varchar(80) null default '',
    FSupplierID int null default 0
);
create index IX_t_ICItem_Number on t_ICItem (FNumber);

-- Prices and barcodes of an item per unit.
create table t_ItemPrice (
    FItemID int not null,
    FUnitID int not null,
    FBarCode varchar(80) null,
    FSalePrice decimal(28,10) null default 0,
    FVipPrice decimal(28,10) null default 0,
    FTradePrice decimal(28,10) null default 0,
    primary key (FItemID, FUnitID)
);
create index IX_t_ItemPrice_BarCode on t_ItemPrice (FBarCode);

-- Warehouses; rows whose number has two characters are the branch shops,
-- their warehouses are numbered below them ("01" -> "01.01").
create table t_Stock (
    FItemID int not null primary key,
    FNumber varchar(80) not null,
    FName varchar(255) not null,
    FParentID int null default 0,
    FTypeID int null default 500,
    FProperty int null default 0,
    FTradetype int null default 0,
    FBranchman varchar(80) null,
    FBranchtel varchar(80) null,
    FAddress varchar(255) null,
    FDeleted smallint null default 0,
    FRightUserID varchar(2000) null default ''
);
create index IX_t_Stock_Number on t_Stock (FNumber);

create table t_Organization (
    FItemID int not null primary key,
    FNumber varchar(80) not null,
    FName varchar(255) not null,
    FAddress varchar(255) null,
    FPhone varchar(80) null,
    FDeleted smallint null default 0
);

create table t_Supplier (
    FItemID int not null primary key,
    FNumber varchar(80) not null,
    FName varchar(255) not null,
    Fsaleway varchar(1) null default '',
    FAddress varchar(255) null,
    FPhone varchar(80) null,
    FDeleted smallint null default 0
);

create table t_Department (
    FItemID int not null primary key,
    FNumber varchar(80) not null,
    FName varchar(255) not null,
    FDeleted smallint null default 0
);

create table t_Emp (
    FItemID int not null primary key,
    FNumber varchar(80) not null,
    FName varchar(255) not null,
    FDepartmentID int null default 0,
    FDeleted smallint null default 0
);

-- Auxiliary data by type (23 education, 36 expense items, 101 sale styles,
-- 611 nationality, 616 salary levels ...). Entries may be grouped: a group
-- entry (FDetail 0) numbers its children below it ("01" -> "01.01");
-- FFixed marks the entries that the system keeps and the user may not pick
-- where only free entries are offered.
create table t_SubMessage (
    FInterID int not null primary key,
    FTypeID int not null,
    FID varchar(30) not null,
    FName varchar(80) not null,
    FParentID int null default 0,
    FLevel smallint null default 1,
    FDetail bit null default 1,
    FFixed bit null default 0,
    FDeleted smallint null default 0
);
create index IX_t_SubMessage_Type on t_SubMessage (FTypeID);

-- The chart of accounts: a parent account (FDetail 0) numbers its children
-- below it ("1002" -> "1002.01"); FHelperCode is the mnemonic code typed to
-- find an account; FIsBank and FIsCash mark bank and cash accounts.
create table t_Account (
    FAccountID int not null primary key,
    FNumber varchar(80) not null,
    FName varchar(255) not null,
    FFullName varchar(255) null,
    FHelperCode varchar(80) null,
    FParentID int null default 0,
    FLevel smallint null default 1,
    FDetail bit null default 1,
    FIsBank bit null default 0,
    FIsCash bit null default 0,
    FDeleted smallint null default 0
);

-- Groups of units (t_MeasureUnit.FUnitGroupID).
create table t_UnitGroup (
    FUnitGroupID int not null primary key,
    FNumber varchar(30) not null,
    FName varchar(80) not null,
    FDeleted smallint null default 0
);

-- Voucher explanations: the texts offered for a voucher entry.
create table t_VoucherExp (
    FID int not null primary key,
    FNumber varchar(30) not null,
    FExplanation varchar(255) not null,
    FDeleted smallint null default 0
);

-- Records of a class type of the host's class templates (ICClassType
-- names the table): the brands of items.
create table t_Tpl_Brand (
    FItemID int not null primary key,
    FNumber varchar(80) not null,
    FName varchar(255) not null,
    FDeleted smallint null default 0
);

create table t_Currency (
    FCurrencyID int not null primary key,
    FNumber varchar(30) not null,
    FName varchar(80) not null,
    FExchangeRate float not null default 1,
    FFixRate bit null default 1,
    FScale smallint not null default 2,
    FDeleted smallint null default 0
);

-- Settlement (payment) methods.
create table t_Settle (
    FItemID int not null primary key,
    FNumber varchar(80) not null,
    FName varchar(255) not null,
    FDeleted smallint null default 0
);

-- Auxiliary properties of items.
create table t_AuxItem (
    FItemID int not null primary key,
    FNumber varchar(80) not null,
    FName varchar(255) not null,
    FDeleted smallint null default 0
);

create table t_PeriodDate (
    FYear int not null,
    FPeriod int not null,
    FStartDate datetime not null,
    FEndDate datetime not null,
    primary key (FYear, FPeriod)
);

create table t_VoucherGroup (
    FGroupID int not null primary key,
    FName varchar(80) not null
);

create table t_Voucher (
    FVoucherID int not null primary key,
    FGroupID int not null,
    FNumber int not null,
    FDate datetime null,
    FYear int null,
    FPeriod int null,
    FExplanation varchar(255) null
);

create table t_MakeVouchTemp (
    FID int identity(1,1) not null primary key,
    FTranType int not null,
    FSCBillInterID int not null,
    FYear int null,
    FPeriod int null,
    FVchInterID int null default 0
);
