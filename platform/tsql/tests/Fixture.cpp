/*
 * Supplies the engine's tests with databases and with short ways to run and compare statements.
 * The same test rows are loaded once per process into a SQLite account set and once into one on
 * the PostgreSQL server, each on first use; tests then work on copies, so they can change rows
 * without disturbing one another. Function-local statics hold these sources and make the first
 * call the slow one. The helpers at the end send a text through the shared engine and reduce the
 * answer to a result set, a single value, a row count or a line of text.
 */
#include "Fixture.h"

#include <algorithm>
#include <filesystem>

#include "MemberCardCodec/AmountScrambler.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ServerDatabase.h"

namespace fixture {

namespace {

// The test rows, on the account set's own tables. Tables whose starting rows
// the tests count are emptied first.
std::string testRows() {
    // The string is broken off inside a quoted SQL value wherever a balance belongs, so that its
    // scrambled form lands between the quotes; that form must therefore contain no quote itself.
    // The card rows differ in form as well as in value: FVipEndDate is written as '2030-01-01',
    // '20200101' and '2031-06-30 12:00', and password is empty, 'pw' and null. Tests rely on such
    // values, for example on 'pw' when they check that messages leave it out, so look for their
    // users before changing a row.
    return R"SQL(
delete from t_SystemProfile
insert into t_SystemProfile (FCategory,FKey,FValue,FDescription) values ('IC','g_branch_no','01',''),
    ('IC','CurrentYear','2024',''), ('IC','CurrentPeriod','5',''), ('IC','StartYear','2024',''),
    ('IC','StartPeriod','1',''), ('IC','ClearExpenseWhenUnHook','1',''), ('VIP','MaxFillAmount','5000',''),
    ('VIP','AllowFillPlusAmt','1',''), ('VIP','PosSavingServerDb',null,''), ('POS','shift_ctrl','1',''),
    ('POS','pos_m_starttime','08:00:00','早班开始')
delete from t_User
insert into t_User (FUserID,FName,FForbidden) values (16394,'administrator',0), (16395,'cashier',0)
insert into T_Pos_VipType (FTypeId,type_name,FLimiteCount,FSaleWay,FPriceType,discount,FAccFlag,FSavingFlag,fuserid,FOperDate,FVipAccType)
    values ('01','金卡',0,'0','0',95,'1','1',16394,'2024-01-01','0'), ('02','银卡',5,'1','3',98,'1','0',16395,'2024/01/02','1')
insert into T_Pos_VipRecord (FCardId,FCardFlowno,FCardType,FVipName,FCardStatus,FAccNum,FDecNum,FResidualAmt,FVipEndDate,FUseNum,FConsumVipCount,password,mobile,FCustID)
    values ('A001','F001','01','张三','0',500,100,')SQL" +
           scramble("250") + R"SQL(','2030-01-01',0,0,'','13800000001',5),
           ('A002','F002','02','李四','2',50,0,')SQL" +
           scramble("80") + R"SQL(','20200101',3,1,'pw','13800000002',6),
           ('A003','F003','01','王五','0',0,0,')SQL" +
           scramble("50") + R"SQL(','2031-06-30 12:00',0,0,null,'13800000003',0)
insert into T_Pos_VipRecordEdit (FCardId,FCardType,FUseNum,FCardStatus,forderid,FApproveFlag)
    values ('A001','01',0,'0',1,'0'), ('A009','02',3,'9',2,'0'), ('A002','02',2,'2',1,'1')
insert into T_Pos_VipConsume (FCardId,Fbranchid,FBranchno,FVipCurAccNum,FVipAccNum,FVipMinusTotalNum,FComFlag) values ('A001',3,'01',0,0,10,'0')
insert into T_Pos_VipGift (FItemID,FCardType,FBranchID,FBranchNo,FBeginDate,FEndDate,FItemNum,FVipNum)
    values (12,'All',3,'0101','2024-01-01','2024-12-31',1,100), (12,'All',5,'0201','2024-01-01','2024-12-31',1,100)
insert into t_LS_PointRebate (FPointValue,FRebateAmount) values (50,5), (100,12), (200,30)
insert into t_LS_MemberType (FItemID,FNumber,FName,FLeastAmount) values (1,'01','普通',10), (2,'02','高级',null)
insert into t_LS_MemberCard (FNumber,FMemberType,FState,FMemberName,FLeaveAmountStored) values ('0001',1,'1','甲',20), ('0002',2,'2','乙',0)
insert into t_Stock (FItemID,FNumber,FName,FDeleted,FProperty,FParentID,FTradetype) values (3,'01','总店',0,1,0,1),
    (4,'0101','总店仓',0,0,3,null), (5,'02','分店',0,1,0,2), (6,'03','旧店',1,0,0,null)
insert into t_Emp (FItemID,FNumber,FName,FDeleted) values (1,'001','业务员甲',0), (2,'002','业务员乙',0)
insert into t_Item (FItemID,FItemClassID,FNumber,FName,FParentID,FLevel,FDetail,FDeleted)
    values (21,4,'01','食品',0,1,0,0), (22,4,'02','日用',0,1,0,0), (23,4,'0101','饮料',21,2,1,0), (24,4,'03','停用',0,1,0,1)
insert into T_Pos_VipTypeDisc (FTypeId,item_cls,discount,memo) values ('01',21,90,'食品九折')
insert into T_Pos_VipDiscount (FTypeId,FAccNumMin,FAccNum,FAccDisc) values ('01',null,null,95), ('01',100,500,90)
insert into T_Pos_VipParam (FCardType,FKey,FValue) values ('01','PointWay','1')
insert into T_Pos_VipPointToAmt (FTypeId,FAccNum,saving_amt,FZhRate) values ('01',100,10,0), ('01',200,0,15), ('01',500,60,0)
insert into T_Pos_CardPaylist (FCardId,fcardtype,AMOUNT,vip_acc) values ('A001','1',30,3), ('A001','3',70,7), ('A001','2',1000,100)
insert into t_Ls_ItemPrice (FBranchShop,FItemID,FUnitID,FRPPrice,FRetailPrice,FRPBeginDate,FRPEndDate,FRPBeginTime,FRPEndTime)
    values (0,10,1,9.5,12,'2024-01-01','2024-12-31','00:00','23:59'), (3,10,1,null,11,null,null,null,null)
insert into t_ItemPrice (FItemID,FUnitID,FBarCode) values (10,1,'6901'), (10,2,''), (11,1,'6902')
insert into T_Pos_Counter (FItemID,FNumber,FName,FArea,FStation,FDeleted,FNote,FSupID,FRightUserID)
    values (1,'001','一柜',10,'一楼','0','',1,'2,3'), (2,'002','二柜',20,'二楼','0',null,0,','), (3,'003','三柜',0,'','1','',0,'')
insert into t_Supplier (FItemID,FNumber,FName,Fsaleway) values (1,'S01','供应商甲','D')
delete from T_Branch_Group_Info
insert into T_Branch_Group_Info (FItemID,FGroupID,FBranchID,FBranchNo,FGroupName,FNote,FDeleted,FComFlag)
    values (12,'G01',3,'01','华东','',0,'0'), (13,'G01',5,'02','华东','',0,'0'), (14,'G02',5,'02','华南','',0,'0')
insert into T_Pos_RegPos (PosID,HostName,Fbranchid,FRegeditFlag,HostIP,Memo,IsDelete,POSDesc)
    values ('01','HOST1',3,1,'10.0.0.1','',0,'一号机'), ('02','HOST2',5,0,'','',1,'旧机'), ('X','H',3,0,'','',0,'')
insert into T_Pos_cashier (FCashierNo,FCashierName,FCashierPw,FCashierGrant,FDiscountRate,FBranchID,FBranchNo,Status)
    values ('0001','收银甲  ','pw  ','1,2',1.0,3,'01','0'), ('0002','收银乙','','',0.9,99,'09','1')
delete from T_Pos_Function
insert into T_Pos_Function (FFuncId,FFuncName,FFuncUdname,FPosKey,Flag,Memo,Type)
    values ('F01','结算','结算','F1','1','','1'), ('F02','退货','退货','F2','1','','2')
delete from T_Pos_PaymentType
insert into T_Pos_PaymentType (FPayWay,FPayName,FCurrencyID,FIncomAcctID,FCostAcctID,Rate,Is_Usesr,FPayFlag)
    values ('RMB','人民币',1,1001,0,1,1,'0'), ('ZZZ','其他',2,0,1,0.5,0,'0'), ('INC','收入',1,0,0,1,1,'1')
delete from t_Currency
insert into t_Currency (FCurrencyID,FNumber,FName,FExchangeRate,FScale) values (1,'RMB','人民币',1,2), (2,'USD','美元',7.1,2)
insert into t_Account (FAccountID,FNumber,FName) values (1001,'1001','现金')
insert into T_Pos_CasherDaysum (FPayWay,FOperDate,FBranchNo,FAmount) values ('RMB','2024-05-01 10:00','01',100),
    ('RMB','2024-05-02','02',50), ('ZZZ','2024-05-03 18:00','01',10), ('USD','2024-04-30','01',1)
insert into t_Settle (FItemID,FName,FNumber,FDeleted) values (1,'现金结算','01',0)
insert into t_MeasureUnit (FMeasureUnitID,FItemID,FUnitGroupID,FNumber,FName,FCoefficient)
    values (1,1,1,'PCS','个',1), (2,2,1,'BOX','箱',12), (3,3,2,'KG','千克',1)
insert into ICSwitch (FID,FShortCut,FOperate) values (1,'AllowNegative',1)
insert into t_ICItem (FItemID,FNumber,FName,FUnitID,FBatchManager,FISKFPeriod,FQtyDecimal)
    values (10,'I10','可乐',1,0,0,2), (11,'I11','牛奶',1,1,1,2), (12,'I12','面包',1,0,1,2)
insert into ICInventory (FBrNo,FItemID,FStockID,FQty) values ('0',10,4,100)
insert into ICSale (FInterID,FBillNo,FTranType,FDate,FFromPos,FHookStatus,FYear,FPeriod) values (500,'XS500',80,'2013-07-04',1,0,2013,7)
delete from ICTransactionType
insert into ICTransactionType (FID,FName,FHeadTable) values (21,'销售出库','ICStockBill'), (29,'其他出库','')
delete from ICClassType
insert into ICClassType (FID,FName,FTableName) values (29,'其他出库','ICStockBill')
insert into ICMaxNum (FTableName,FMaxNum) values ('ICStockBill',2000)
delete from t_PeriodDate
insert into t_PeriodDate (FYear,FPeriod,FStartDate,FEndDate) values (2024,1,'2024-01-01','2024-01-31')
)SQL";
}

}  // namespace

// Uses the member card codec itself, so the test balances are stored in the form that codec
// writes.
std::string scramble(const std::string& amount) { return MemberCardCodec::EncryptAmount(amount); }

testsupport::TestDatabase accountSet() {
    // The rows are run once per process; each test gets a copy of the result.
    static const std::filesystem::path source = [] {
        // Static inside the lambda, so the object that owns the database lives until the program
        // ends and the path handed out stays backed by it.
        static auto made = testsupport::TestDatabase::accountSet(testRows());
        // Closed before the first copy, because the copies are taken from the file and not through
        // this connection.
        made.close();
        return made.path();
    }();
    // The caller owns the copy, and changes made to it do not reach the source.
    return testsupport::TestDatabase::copyOfFile(source);
}

// Opens a new connection on each call and hands it to the caller, who closes it by letting the
// pointer go. The name is one returned by pgAccountSetDatabase or pgEmptyDatabase, or that of
// another database on the shared cluster.
std::unique_ptr<sqldb::PgConnection> connectPg(const std::string& database) {
    return std::make_unique<sqldb::PgConnection>(testsupport::PgCluster::shared().parameters(database));
}

namespace {
// One function, tsql_fit, stands for the whole set: if it is in the server's catalog, in whatever
// schema, the functions count as made.
bool serverHasEngineFunctions(sqldb::PgConnection& pg) {
    return pg.query("SELECT 1 FROM pg_catalog.pg_proc WHERE proname = 'tsql_fit'").rowCount() > 0;
}

// The name of the database the empty copies are taken from, with the answer to whether the
// engine's functions were found in it. The flag stays false until the catalog has been asked.
struct PreparedDatabase {
    std::string name;
    bool hasEngineFunctions = false;
};

// The engine's SQL functions and the system's own (the balance codec), as
// the server runs them: the cluster starts with a template holding them.
const PreparedDatabase& pgPreparedDatabase() {
    static const PreparedDatabase prepared = [] {
        PreparedDatabase made{testsupport::PgCluster::shared().createEngineDatabase("prepared")};
        // Local to the lambda, so this connection is closed before the name is used for a copy.
        // PostgreSQL refuses to copy a template database while other sessions are connected to it.
        auto pg = connectPg(made.name);
        made.hasEngineFunctions = serverHasEngineFunctions(*pg);
        return made;
    }();
    return prepared;
}
}  // namespace

// The first call creates the prepared database, so even a test that is then skipped may pay for
// that.
bool pgEngineFunctionsReady() { return pgPreparedDatabase().hasEngineFunctions; }

// Every call makes another database and returns its name, so a caller that wants to connect twice
// to the same one must keep the name.
std::string pgEmptyDatabase() {
    return testsupport::PgCluster::shared().copyDatabase("empty", pgPreparedDatabase().name);
}

std::string pgAccountSetDatabase() {
    // The rows are run once per process on a copy of the cluster's account
    // set; each test gets a copy of the result.
    static const std::string source = [] {
        // Kept and closed in the same way as the SQLite source: the owner outlives all the copies,
        // and no connection of its own is left open when they are made.
        static auto made = testsupport::ServerDatabase::accountSet(testsupport::PgCluster::shared(), testRows());
        made.close();
        return made.name();
    }();
    return testsupport::PgCluster::shared().copyDatabase("test", source);
}

// The parameters are values for the markers in the text. An error is not handled here: it reaches
// the test as a DbError.
sqldb::ResultSet query(sqldb::DbConnection& db, const std::string& text, const std::vector<sqldb::Value>& params) {
    auto r = tsql::Engine::shared()->execute(db, text, params);
    auto rs = r.takeLastResultSet();
    // A batch without any result set, such as a lone update, gives an empty one, so callers can
    // ask for its row count without a check of their own.
    return rs ? std::move(*rs) : sqldb::ResultSet();
}

// Null can mean that there was no result set, that it had no rows, or that the value itself is
// Null; a test that must tell these apart should use query.
sqldb::Value scalar(sqldb::DbConnection& db, const std::string& text) {
    auto rs = query(db, text);
    // Checked first, since there is no cell at 0, 0 to read in an empty result.
    if (rs.rowCount() == 0 || rs.columnCount() == 0) return {};
    return rs.at(0, 0);
}

sqldb::BatchResult run(sqldb::DbConnection& db, const std::string& batch) {
    return tsql::Engine::shared()->execute(db, batch, {});
}

// A stored text 'NULL' and a real Null look the same in this form.
std::string text(const sqldb::Value& v) { return v.isNull() ? "NULL" : v.toText(); }

// Two rows (1, Null) and (2, x) become "1|NULL;2|x", in the order the result set has them.
// Separators inside values are not escaped, and a result without rows gives an empty string.
std::string render(const sqldb::ResultSet& rs) {
    std::string out;
    for (std::size_t r = 0; r < rs.rowCount(); ++r) {
        // The separator goes before every row but the first, so none is left at the end.
        if (r) out += ";";
        for (std::size_t c = 0; c < rs.columnCount(); ++c) out += (c ? "|" : "") + text(rs.at(r, c));
    }
    return out;
}

// Returns the count the engine reports for the text as a whole; any result sets are dropped.
long long change(sqldb::DbConnection& db, const std::string& text, const std::vector<sqldb::Value>& params) {
    auto r = tsql::Engine::shared()->execute(db, text, params);
    return r.recordsAffected();
}

}  // namespace fixture
