#include "Fixture.h"

#include <algorithm>

#include "sqldb/DateTime.h"
#include "sqldb/ProcedureRegistry.h"

namespace fixture {

namespace {

const char* kTables = R"SQL(
create table t_SystemProfile (FCategory varchar(30) not null, FKey varchar(50) not null, FValue varchar(255) null,
    FDescription varchar(255) null, primary key (FCategory, FKey))
create table t_user (FUserID int not null primary key, FName varchar(50) not null, FForbidden bit default 0)
create table T_Pos_VipType (FTypeId varchar(20) not null primary key, type_name varchar(50) not null,
    FLimiteCount int default 0, FSaleWay char(1) default '0', FPriceType char(1) default '0',
    discount decimal(18,2) default 100, FAccFlag char(1) default '1', FSavingFlag char(1) default '1',
    FuserId int null, FOperDate datetime null, FVipAccType char(1) default '0', FDeleted int default 0)
create table T_Pos_VipRecord (FCardId varchar(30) not null primary key, FCardFlowno varchar(30) null,
    FCardType varchar(20) null, FVipName nvarchar(50) null, FCardStatus char(1) default '9',
    FAccNum decimal(18,2) default 0, FDecNum decimal(18,2) default 0, FResidualAmt varchar(50) null,
    FVipEndDate datetime null, FUseNum int default 0, FConsumVipCount int default 0, password varchar(30) null,
    mobile varchar(20) null, FCustID int default 0, FDeleted int default 0, FModifyDate datetime null)
create table T_Pos_VipRecordEdit (FCardId varchar(30) not null, FCardType varchar(20) null, FUseNum int default 0,
    FCardStatus char(1) default '0', forderid int default 0, FApproveFlag char(1) default '0')
create table T_Pos_VipConsume (FCardId varchar(30) not null, Fbranchid int not null, FBranchno varchar(10) null,
    FVipCurAccNum decimal(18,2) null, FVipAccNum decimal(18,2) null, FVipMinusTotalNum decimal(18,2) null,
    FComFlag char(1) default '0')
create table T_Pos_AddMoneyList (FID int identity(1,1) primary key, FCardId varchar(30) not null, FPlusAmt money null,
    fuserid int null, FOperDate datetime null, FOldAmt money null, Fbranchid int null, FBranchno varchar(10) null,
    other1 nvarchar(50) null, FPlusRealAmt money null, FResidualAmt varchar(50) null, FBalanceStyle int null,
    FComFlag char(1) default '0')
create table T_Pos_VipGiftList (FFlowID int identity(1,1) primary key, Fbranchid int null, FBranchno varchar(10) null,
    FCardId varchar(30) null, flag char(1) null, Fitemid int default 0, FItemNum decimal(18,2) default 0,
    FVipNum decimal(18,2) default 0, fuserid int null, FOperDate datetime null, FAuxPropID int default 0,
    memo nvarchar(100) null, FComFlag char(1) default '0', FFlag int default 0, FVipPlusAmt decimal(18,2) null)
create table T_Pos_VipGift (FItemID int not null, FCardType varchar(20) not null, FBranchID int not null,
    FBranchNo varchar(10) null, FBeginDate datetime null, FEndDate datetime null, FItemNum int default 1,
    FVipNum decimal(18,2) default 0)
create table T_Pos_VipPointClear (FAccDate datetime, hostip varchar(20), hostname varchar(50), FOperDate datetime,
    fuserid varchar(20), FClearDesc varchar(100), memo nvarchar(100))
create table t_LS_PointRebate (FPointValue decimal(18,2) not null, FRebateAmount decimal(18,2) not null)
create table t_LS_MemberType (FItemID int not null primary key, FName varchar(50), FLeastAmount decimal(18,2) null)
create table t_LS_MemberCard (FCardId int identity(1,1) primary key, FItemID int null, FNumber varchar(20) not null,
    FMemberType int null, FState char(1) default '1', FMemberName varchar(50) null, FLeavePoints decimal(18,2) default 0,
    FTotalPoints decimal(18,2) default 0, FAvailableFrom datetime null, FAvailableTo datetime null,
    FSendCardDate datetime null, FLeaveAmountStored decimal(18,2) default 0, FPassword varchar(30) null)
create table t_Stock (FItemID int not null primary key, FNumber varchar(20) not null, FName nvarchar(50) not null,
    FDeleted int default 0, FProperty int default 0, FParentID int default 0, FTradetype int null,
    FTypeID int default 500, FBranchman varchar(20) null, FBranchtel varchar(20) null, FAddress varchar(100) null)
create table t_emp (FItemID int not null primary key, FName varchar(50) not null, FDeleted int default 0)
create table t_Item (FItemID int not null primary key, FItemClassID int not null, FNumber varchar(30) not null,
    FName nvarchar(80) not null, FParentID int default 0, FLevel int default 1, FDetail bit default 0,
    FDeleted bit default 0)
create table T_Pos_VipTypeDisc (FTypeId varchar(20) not null, item_cls int not null, discount decimal(18,2), memo varchar(100))
create table T_Pos_VipDiscount (FTypeId varchar(20) not null, FAccNumMin decimal(18,2) null,
    FAccNumMax decimal(18,2) null, discount decimal(18,2))
create table T_Pos_VipParam (FCardType varchar(20) not null, FKey varchar(50) not null, FValue varchar(100) null)
create table T_Pos_VipPointToAmt (FTypeId varchar(20) not null, FAccNum decimal(18,2) not null,
    saving_amt decimal(18,2) default 0, FZhRate decimal(18,2) default 0)
create table T_Pos_CardPaylist (FCardId varchar(30) not null, fcardtype char(1), AMOUNT decimal(18,2), vip_acc decimal(18,2))
create table t_LS_ItemPrice (FBranchShop int not null, FItemID int not null, FUnitID int not null,
    FRPPrice decimal(18,2) null, FRetailPrice decimal(18,2) null, FRPBeginDate datetime null, FRPEndDate datetime null,
    FRPBeginTime varchar(8) null, FRPEndTime varchar(8) null)
create table t_BaseDataItem (FItemClassID int not null primary key, FName varchar(50), FSQLTableName varchar(50))
create table T_Pos_Counter (FItemID int not null primary key, FNumber varchar(10) not null, FName varchar(50) not null,
    FArea decimal(18,2) default 0, FStation varchar(40) null, FDeleted char(1) default '0', FNote varchar(100) null,
    FSupID int default 0, FRightUserID varchar(255) null)
create table t_supplier (FItemID int not null primary key, FNumber varchar(20), FName varchar(50), Fsaleway char(1))
create table T_Branch_Group_Info (FItemID int not null, FGroupID varchar(10) not null, FBranchID int not null,
    FBranchNo varchar(10) null, FGroupName varchar(50) null, FNote varchar(100) null, FDeleted int default 0,
    FComFlag char(1) default '0')
create table T_Pos_RegPos (POSID varchar(10) not null primary key, HostName varchar(50), Fbranchid int,
    FRegeditFlag int default 0, HostIP varchar(20), Memo varchar(100), IsDelete int default 0, POSDesc varchar(100))
create table T_Pos_cashier (FCashierNo char(4) not null primary key, FCashierName char(20), FCashierPw char(20),
    FCashierGrant varchar(40), FDiscountRate float, FBranchID int, FBranchNo varchar(6), Status char(1))
create table T_Pos_Function (FFuncId varchar(10) not null primary key, FFuncName varchar(50), FFuncUdname varchar(50),
    FPosKey varchar(20), Flag char(1), Memo varchar(100), Type char(1))
create table T_Pos_PaymentType (FPayWay varchar(10) not null, FPayName varchar(50), FDefaultAmt decimal(18,2) default 0,
    FCurrencyID int null, FIncomAcctID int null, FCostAcctID int null, rate decimal(18,4) default 1,
    Is_Usesr int default 1, FPayMemo varchar(100) null, FFixRate int default 0, FComFlag char(1) default '0',
    FPayFlag char(1) default '0')
create table t_Currency (FCurrencyID int not null primary key, FNumber varchar(10), FName varchar(50),
    FExchangeRate decimal(18,4), FScale int default 2)
create table t_Account (FAccountID int not null primary key, FNumber varchar(20), FName varchar(50))
create table T_Pos_casherdaysum (FPayWay varchar(10), foperdate datetime, fbranchno varchar(10), FAmount decimal(18,2))
create table t_Settle (FItemID int not null primary key, FName varchar(50), FNumber varchar(20), FDeleted int default 0)
create table t_MeasureUnit (FMeasureUnitID int not null primary key, FItemID int, FUnitGroupID int, FNumber varchar(10),
    FName varchar(20), FCoefficient float default 1)
create table ICSwitch (FID int not null primary key, FShortCut varchar(80) not null, FOperate int default 0)
create table t_ICItem (FItemID int not null primary key, FNumber varchar(30), FName nvarchar(80), FUnitID int,
    FBatchManager int default 0, FISKFPeriod int default 0, FQtyDecimal int default 2)
create table ICInventory (FBrNo varchar(10) null default '0', FItemID int not null, FStockID int not null,
    FAuxPropID int not null default 0, FStockPlaceID int not null default 0, FBatchNo varchar(200) not null default '',
    FKFDate varchar(20) not null default '', FKFPeriod int not null default 0, FQty decimal(28,10) not null default 0,
    FBal decimal(28,10) null default 0, FQtyLock decimal(28,10) null default 0, FSecQty decimal(28,10) null default 0)
create table ICStockBill (FBrNo varchar(10) default '0', FInterID int not null primary key, FTranType int not null,
    FBillNo varchar(50) not null, FROB int default 1, FDate datetime not null, FSupplyID int default 0,
    FCheckerID int default 0, FHookInterID int default 0, FHookStatus int default 0, FExplanation nvarchar(255) default '',
    FRelateInvoiceID int default 0, FChildren int default 0, FStatus int default 0)
create table ICStockBillEntry (FDetailID int identity(1,1) not null primary key, FBrNo varchar(10) not null default '0',
    FInterID int not null, FEntryID int not null, FItemID int not null, FAuxPropID int not null default 0,
    FUnitID int null default 0, FDCStockID int null default 0, FDVStockID int null default 0, FDCSPID int null default 0,
    FSnListID int null default 0, FBatchNo varchar(200) null default '', FKFDate varchar(20) null,
    FKFPeriod int null default 0, FPeriodDate datetime null, FQty decimal(28,10) not null default 0,
    FAuxQty decimal(28,10) null default 0, FAuxPrice decimal(28,10) null default 0, FAmount decimal(20,2) null default 0,
    FConsignPrice decimal(28,10) null default 0, FConsignAmount decimal(20,2) null default 0,
    FDiscountRate decimal(28,10) null default 0, FDiscountAmount decimal(20,2) null default 0, FNote varchar(255) null,
    FAllHookQTY decimal(28,10) default 0, FCurrentHookQTY decimal(28,10) default 0, FHookInterID int default 0,
    FHookStatus int default 0)
create table ICHookRelations (FGroupNo int not null, FHookType int, FIBTag int, FIBInterID int, FIBNo varchar(50),
    FYear int, FPeriod int, FEntryID int, FHookQty decimal(23,10), FHookerID int)
create table ICSale (FInterID int not null primary key, FBillNo varchar(50), FFromPos int default 0, FHookStatus int default 0,
    FYear int, FPeriod int, FYearPeriod varchar(10) default '', FHookInterID int default 0, FHookerID int default 0)
create table ICTransactionType (FID int not null primary key, FName varchar(80), FHeadTable varchar(100))
create table ICClassType (FID int not null primary key, FName varchar(80), FTableName varchar(100))
create table ICMaxNum (FTableName varchar(100) not null primary key, FMaxNum int not null default 0)
create table ICClassUserProfile (FUserID int not null, FSection varchar(80) not null, FKey varchar(80) not null,
    FValue varchar(255) null, primary key (FUserID, FSection, FKey))
create table t_Log (FDate datetime, FUserID int, FFunctionID varchar(20), FStatement int, FDescription nvarchar(255),
    FMachineName varchar(50), FIPAddress varchar(20))
create table T_Pos_Build_Bill (FFlowNo varchar(30) not null, FBillNo varchar(50), FInvoice varchar(50))
create table T_Pos_PayList (FFlowNo varchar(30), FPayWay varchar(10), FPayAmount decimal(18,2))
create table t_PeriodDate (FYear int, FPeriod int, FStartDate varchar(20), FEndDate varchar(20))
create view vw_barcode as select FItemID, FUnitID, FItemID as FBarcode from t_LS_ItemPrice
)SQL";

const char* kRows = R"SQL(
insert into t_SystemProfile values ('IC','g_branch_no','01',''), ('IC','CurrentYear','2024',''),
    ('IC','CurrentPeriod','5',''), ('IC','StartYear','2024',''), ('IC','StartPeriod','1',''),
    ('IC','ClearExpenseWhenUnHook','1',''), ('VIP','MaxFillAmount','5000',''), ('VIP','AllowFillPlusAmt','1',''),
    ('VIP','PosSavingServerDb',null,''), ('POS','shift_ctrl','1',''), ('POS','pos_m_starttime','08:00:00','早班开始')
insert into t_user values (16394,'administrator',0), (16395,'cashier',0)
insert into T_Pos_VipType (FTypeId,type_name,FLimiteCount,FSaleWay,FPriceType,discount,FAccFlag,FSavingFlag,FuserId,FOperDate,FVipAccType)
    values ('01','金卡',0,'0','0',95,'1','1',16394,'2024-01-01','0'), ('02','银卡',5,'1','3',98,'1','0',16395,'2024/01/02','1')
insert into T_Pos_VipRecord (FCardId,FCardFlowno,FCardType,FVipName,FCardStatus,FAccNum,FDecNum,FResidualAmt,FVipEndDate,FUseNum,FConsumVipCount,password,mobile,FCustID)
    values ('A001','F001','01','张三','0',500,100,'052','2030-01-01',0,0,'','13800000001',5),
           ('A002','F002','02','李四','2',50,0,'08','20200101',3,1,'pw','13800000002',6),
           ('A003','F003','01','王五','0',0,0,'05','2031-06-30 12:00',0,0,null,'13800000003',0)
insert into T_Pos_VipRecordEdit values ('A001','01',0,'0',1,'0'), ('A009','02',3,'9',2,'0'), ('A002','02',2,'2',1,'1')
insert into T_Pos_VipConsume values ('A001',3,'01',0,0,10,'0')
insert into T_Pos_VipGift values (12,'All',3,'0101','2024-01-01','2024-12-31',1,100), (12,'All',5,'0201','2024-01-01','2024-12-31',1,100)
insert into t_LS_PointRebate values (50,5), (100,12), (200,30)
insert into t_LS_MemberType values (1,'普通',10), (2,'高级',null)
insert into t_LS_MemberCard (FNumber,FMemberType,FState,FMemberName,FLeaveAmountStored) values ('0001',1,'1','甲',20), ('0002',2,'2','乙',0)
insert into t_Stock (FItemID,FNumber,FName,FDeleted,FProperty,FParentID,FTradetype) values (3,'01','总店',0,1,0,1),
    (4,'0101','总店仓',0,0,3,null), (5,'02','分店',0,1,0,2), (6,'03','旧店',1,0,0,null)
insert into t_emp values (1,'业务员甲',0), (2,'业务员乙',0)
insert into t_Item values (21,4,'01','食品',0,1,0,0), (22,4,'02','日用',0,1,0,0), (23,4,'0101','饮料',21,2,1,0), (24,4,'03','停用',0,1,0,1)
insert into T_Pos_VipTypeDisc values ('01',21,90,'食品九折')
insert into T_Pos_VipDiscount values ('01',null,null,95), ('01',100,500,90)
insert into T_Pos_VipParam values ('01','PointWay','1')
insert into T_Pos_VipPointToAmt values ('01',100,10,0), ('01',200,0,15), ('01',500,60,0)
insert into T_Pos_CardPaylist values ('A001','1',30,3), ('A001','3',70,7), ('A001','2',1000,100)
insert into t_LS_ItemPrice values (0,10,1,9.5,12,'2024-01-01','2024-12-31','00:00:00','23:59:59'), (3,10,1,null,11,null,null,null,null)
insert into t_BaseDataItem values (621,'柜组','T_Pos_Counter'), (626,'柜台费用','T_Pos_CounterFeeInfo')
insert into T_Pos_Counter values (1,'001','一柜',10,'一楼','0','',1,'2,3'), (2,'002','二柜',20,'二楼','0',null,0,','), (3,'003','三柜',0,'','1','',0,'')
insert into t_supplier values (1,'S01','供应商甲','D')
insert into T_Branch_Group_Info values (12,'G01',3,'01','华东','',0,'0'), (13,'G01',5,'02','华东','',0,'0'), (14,'G02',5,'02','华南','',0,'0')
insert into T_Pos_RegPos values ('P01','HOST1',3,1,'10.0.0.1','',0,'一号机'), ('P02','HOST2',5,0,'','',1,'旧机'), ('X','H',3,0,'','',0,'')
insert into T_Pos_cashier values ('0001','收银甲  ','pw  ','1,2',1.0,3,'01','0'), ('0002','收银乙','','',0.9,99,'09','1')
insert into T_Pos_Function values ('F01','结算','结算','F1','1','','1'), ('F02','退货','退货','F2','1','','2')
insert into T_Pos_PaymentType (FPayWay,FPayName,FCurrencyID,FIncomAcctID,FCostAcctID,rate,Is_Usesr,FPayFlag)
    values ('RMB','人民币',1,1001,0,1,1,'0'), ('ZZZ','其他',2,0,1,0.5,0,'0'), ('INC','收入',1,0,0,1,1,'1')
insert into t_Currency values (1,'RMB','人民币',1,2), (2,'USD','美元',7.1,2)
insert into t_Account values (1001,'1001','现金')
insert into T_Pos_casherdaysum values ('RMB','2024-05-01 10:00','01',100), ('RMB','2024-05-02','02',50), ('ZZZ','2024-05-03 18:00','01',10), ('USD','2024-04-30','01',1)
insert into t_Settle values (1,'现金结算','01',0)
insert into t_MeasureUnit values (1,1,1,'PCS','个',1), (2,2,1,'BOX','箱',12), (3,3,2,'KG','千克',1)
insert into ICSwitch values (1,'AllowNegative',1)
insert into t_ICItem values (10,'I10','可乐',1,0,0,2), (11,'I11','牛奶',1,1,1,2), (12,'I12','面包',1,0,1,2)
insert into ICInventory (FBrNo,FItemID,FStockID,FQty) values ('0',10,4,100)
insert into ICSale (FInterID,FBillNo,FFromPos,FHookStatus,FYear,FPeriod) values (500,'XS500',1,0,2013,7)
insert into ICTransactionType values (21,'销售出库','ICStockBill'), (29,'其他出库','')
insert into ICClassType values (29,'其他出库','ICStockBill')
insert into ICMaxNum values ('ICStockBill',2000)
insert into t_PeriodDate values (2024,1,'2024-01-01','2024-01-31')
)SQL";

}  // namespace

std::string scramble(const std::string& amount) { return std::string(amount.rbegin(), amount.rend()); }

std::unique_ptr<sqldb::Database> accountSet(const std::string& path) {
    static bool registered = [] {
        sqldb::ProcedureRegistry::instance().registerFunction(
            {"dbo.f_decrypt", 1, [](std::span<const sqldb::Value> a) -> sqldb::Value {
                 if (a[0].isNull()) return {};
                 auto s = a[0].toText();
                 return sqldb::Value(std::string(s.rbegin(), s.rend()));
             }, true});
        return true;
    }();
    (void)registered;
    auto db = std::make_unique<sqldb::Database>(path);
    auto& engine = *tsql::Engine::shared();
    engine.execute(*db, kTables, {});
    engine.execute(*db, kRows, {});
    return db;
}

sqldb::ResultSet query(sqldb::Database& db, const std::string& text, const std::vector<sqldb::Value>& params) {
    auto r = tsql::Engine::shared()->execute(db, text, params);
    auto rs = r.takeLastResultSet();
    return rs ? std::move(*rs) : sqldb::ResultSet();
}

sqldb::Value scalar(sqldb::Database& db, const std::string& text) {
    auto rs = query(db, text);
    if (rs.rowCount() == 0 || rs.columnCount() == 0) return {};
    return rs.at(0, 0);
}

sqldb::BatchResult run(sqldb::Database& db, const std::string& batch) {
    return tsql::Engine::shared()->execute(db, batch, {});
}

std::string text(const sqldb::Value& v) { return v.isNull() ? "NULL" : v.toText(); }

std::string render(const sqldb::ResultSet& rs) {
    std::string out;
    for (std::size_t r = 0; r < rs.rowCount(); ++r) {
        if (r) out += ";";
        for (std::size_t c = 0; c < rs.columnCount(); ++c) out += (c ? "|" : "") + text(rs.at(r, c));
    }
    return out;
}

long long change(sqldb::Database& db, const std::string& text, const std::vector<sqldb::Value>& params) {
    auto r = tsql::Engine::shared()->execute(db, text, params);
    return r.recordsAffected();
}

}  // namespace fixture
