/*
 * Holds the fixed table of retail base-data types and makes info objects from it. A row joins a
 * type's number and settings with its rights numbers, its writable columns, a function that
 * returns its list query and a function that creates its info object. Callers look a row up by
 * number, and createInfoObject hands the row to its own create function. The info objects keep a
 * reference to the row, so the table must stay unchanged once it is built.
 */
#include "RetailTypes.h"

#include "CPOSFun.h"
#include "RetailTypeInfo.h"
#include "ado/Constants.h"

namespace QelLSMBaseData {

namespace {

using ado::adDouble;
using ado::adInteger;
using ado::adVarChar;

// A std::string and not a literal, because the queries below join it to literals with +, which two
// plain literals do not allow.
const std::string kCrLf = "\r\n";

// ---- list queries ---------------------------------------------------------------------------

std::string posTerminals(int32_t queryType, int16_t) {
    // Any query type but 0 leaves out the terminals marked deleted.
    const bool all = queryType == 0;
    // POSID is returned a second time as FNumber, the name other types use for their code. The
    // left join keeps a terminal without a matching t_Stock row, with Null in its shop columns.
    return std::string(all ? "SELECT b.POSID" : "SELECT  b.POSID") +
           " as FNumber,b.POSID,b.HostName, b.Fbranchid, b.FRegeditFlag, CASE WHEN b.FRegeditFlag = 1 THEN '是' ELSE "
           "'否' END AS ASFIsRegisterShow,"
           "b.HostIP, b.Memo, isnull(b.IsDelete,0) as IsDelete,b.POSDesc,s.FItemID AS ASFBranchShopID, s.FNumber AS "
           "ASFBranchShopNumber, s.FName AS ASFBranchShopName "
           "FROM T_Pos_RegPos AS b LEFT OUTER JOIN "
           "t_Stock AS s ON b.Fbranchid = s.FItemID " +
           (all ? "WHERE len(b.POSID) >1 " : "WHERE len(b.POSID) >1  and b.IsDelete = 0");
}

std::string shifts(int32_t queryType, int16_t) {
    std::string sql = "select * from t_LS_Shift";
    if (queryType != 0) sql += " where FDeleted = 0";
    return sql;
}

// The query type makes no difference here. Any Status but '0', Null included, shows as the second
// text. The isnull covers only a missing shop name: a cashier without a matching t_Stock row has
// no b.FNumber either, so the joined ASFBranchShopName is Null.
std::string cashiers(int32_t, int16_t) {
    return "SELECT 1 as FRowNumber, rtrim(a.FCashierNo) as FCashierNo,rtrim(a.FCashierName) as "
           "FCashierName,rtrim(a.FCashierPw) as FCashierPw,a.FCashierGrant,a.FDiscountRate, "
           "a.FBranchID,(b.FNumber +'-'+isnull(b.FName,'')) as ASFBranchShopName,case when a.Status='0' then '正常' "
           "else '失效' end as  Status "
           ",rtrim(a.FCashierNo) as FNumber From T_Pos_cashier a left join t_Stock b on a.FBranchID=b.FItemID " +
           kCrLf;
}

// HasChange is no column of the table but a constant '0' added to each row.
std::string functionKeys(int32_t, int16_t) { return "SELECT *,'0' as HasChange FROM T_Pos_Function where Type='1'"; }

// Deleted counters are listed too, with FDeleted to tell them apart. A counter without a supplier
// stays in the list and gets empty texts, not Null, for the supplier's number and name.
std::string counters(int32_t, int16_t) {
    return "select t.FItemID,t.FNumber,t.FName,t.FArea,t.FStation,t.FDeleted,t.FNote,t.FSupID,isnull(s.FNumber,'') "
           "as FSupNumber,isnull(s.FName,'') as FSupName from "
           "T_Pos_Counter"
           " t"
           " left join t_supplier s on t.FSupID=s.FItemID";
}

std::string salesclerks(int32_t, int16_t) {
    return "select FSaleId,FSaleName,Status,Memo,FSaleId as FNumber from "
           "T_Pos_ShopMan";
}

// The subquery picks a single FItemID for each FGroupID: a group stored as rows 7, 8 and 9 is
// listed once, under one of these keys. That is enough for a delete, since the builder removes
// every row of the group that holds the given row.
std::string shopGroups(int32_t queryType, int16_t) {
    // One row per group: the table holds a row per member branch.
    if (queryType == 0)
        return "SELECT DISTINCT FItemID,RTrim(FGroupID) as FNumber,FGroupName as FName,FNote,1 as "
               "IsGroup,FDeleted,FComFlag FROM T_Branch_Group_Info a "
               "WHERE FItemID IN(SELECT TOP 1 FItemID FROM T_Branch_Group_Info WHERE FGroupID=a.FGroupID)";
    // Only types 0 and 1 have a query; for any other the text is empty, and the caller must not
    // run it.
    if (queryType == 1) return "select * from vw_BranchGroup ";
    return {};
}

// Serves types 624 and 625 from one table, told apart by payFlag: 1 ends the text with
// FPayFlag='1'. The distinct is needed because T_Pos_casherdaysum can hold many rows for one
// FPayWay. HasUsed is '0' without such a row, else the code itself. A code in the charindex list,
// such as 'RMB', takes the currency's exchange rate, others their own rate. FCostAcctID is matched
// to t_Settle here, and its <>0 test sits in the join so that rows without a settlement stay
// listed.
std::string paymentTypes(int32_t, int16_t payFlag) {
    return "select distinct a.FPayWay as FItemid,a.FPayWay as FNumber,FPayName as "
           "FName,a.FPayWay,FPayName,FDefaultAmt,isnull(a.FCurrencyID,0) as FCurrencyID,"
           "isnull(a.FIncomAcctID,0) as FAccountID,"
           " Case when charindex(a.FPayWay,'RMB,CHQ,CRD,HKD,USD,SAV,VIP,CHG,SHP,RPA,MOY,RTN,GIF,ORD')>0 then "
           "b.FExchangeRate else a.rate end as Rate,"
           " Case Is_Usesr When 1 then '是' Else '否' End as Is_Usesr,FIncomAcctID,FCostAcctID,FPayMemo,b.FNumber as "
           "CurrNumber,"
           "b.FNumber+'-'+b.FName as Currrency,b.FName as CurrName,c.FNumber as AccNumber,"
           "c.FName as AccName,FFixRate,FExchangeRate,a.FComFlag,Isnull(d.FPayWay,'0') As HasUsed,f.Fname as "
           "FSettleName "
           "from T_Pos_PaymentType a left join t_Currency b on a.FCurrencyID=b.FCurrencyID "
           "left join t_Account c on a.FIncomAcctID=c.FAccountID "
           "Left Join T_Pos_casherdaysum d On a.FPayWay=d.FPayWay "
           "Left Join t_Settle f On a.FCostAcctID=f.FitemID and f.FitemID<>0"
           "where FPayFlag='" +
           std::to_string(payFlag) + "'";
}

// t_Account is joined twice, as b for the income account and as c for the cost account. Left joins
// keep a fee that lacks either one or a currency.
std::string counterFees(int32_t, int16_t) {
    return "SELECT FItemID,a.FNumber,a.FName,ISNULL(a.FDefaultAmt,0) AS FDefaultAmt,ISNULL(a.FCurrencyID,0) AS "
           "FCurrencyID," +
           kCrLf + "ISNULL(a.FIncomAcctID,0) AS FIncomAcctID,ISNULL(a.FCostAcctId,0) AS FCostAcctId,a.FNote," + kCrLf +
           "b.FNumber+'-'+b.FName AS IncomAcct,c.FNumber+'-'+c.FName AS CostAcct," + kCrLf +
           "isnull(b.FNumber,'') as IncomAcctNumber,b.FName as IncomAcctName,isnull(c.FNumber,'') as "
           "CostAcctNumber,c.FName as CostAcctName,isnull(d.FNumber,'') as CurrNumber,d.FName as CurrName," +
           kCrLf +
           "d.FNumber+'-'+d.FName AS Currrency FROM T_Pos_CounterFeeInfo a LEFT JOIN t_Account  b ON "
           "a.FIncomAcctID=b.FAccountID " +
           kCrLf +
           "LEFT JOIN t_Account c ON a.FCostAcctId=c.FAccountID LEFT JOIN t_Currency d ON a.FCurrencyID=d.FCurrencyID";
}

// ---- the table ------------------------------------------------------------------------------

std::shared_ptr<IBaseDataInfo> plainInfo(const RetailType& type) { return std::make_shared<RetailTypeInfo>(type); }
// Function keys alone get a class of their own; their row lists no columns.
std::shared_ptr<IBaseDataInfo> functionKeyInfo(const RetailType& type) { return std::make_shared<CPOSFun>(type); }

// Shared by types 624 and 625. The order matters, since the builder names columns in the order
// they are described; a size of 0 marks a number.
const std::vector<FieldSpec> kPaymentFields = {{"FPayWay", adVarChar, 3},     {"FPayFlag", adVarChar, 1},
                                               {"FPayName", adVarChar, 20},   {"Rate", adDouble, 0},
                                               {"FDefaultAmt", adDouble, 0},  {"FCurrencyID", adInteger, 0},
                                               {"Is_Usesr", adVarChar, 1},    {"FIncomAcctID", adInteger, 0},
                                               {"FCostAcctID", adInteger, 0}, {"FPayMemo", adVarChar, 30}};
// The two settings differ only in the last condition, which must agree with the pay flag the list
// query uses: '0' for 624, '1' for 625.
const TypeSettings kPaymentSettings = {"FPayWay", "FPayWay", "'", "", "", "FPayFlag='0'"};
const TypeSettings kIncomeSettings = {"FPayWay", "FPayWay", "'", "", "", "FPayFlag='1'"};

// Built on the first call, copying the payment constants above, so it must not be called while
// other files' static objects are still being initialized. Where a row has a "Select top 1" text
// (621 and 626), the descending order makes it return the highest FItemID in use.
const std::vector<RetailType>& retailTypes() {
    static const std::vector<RetailType> types = {
        {47,
         "CPosInfo",
         TypeSettings{"PosID", "PosID", "'", "Status", ""},
         40,
         2300,
         {{"PosID", adVarChar, 2}, {"HostName", adVarChar, 20}, {"HostIP", adVarChar, 20}, {"POSDesc", adVarChar, 100}},
         posTerminals,
         plainInfo},
        // Shifts leave the thread's settings as they are; the writing members refuse them.
        {48,
         "CShiftInfo",
         std::nullopt,
         40,
         2400,
         {{"FNumber", adVarChar, 10},
          {"FName", adVarChar, 40},
          {"FBeginTime", adVarChar, 5},
          {"FEndTime", adVarChar, 5}},
         shifts,
         plainInfo},
        {49,
         "CCashierInfo",
         TypeSettings{"FCashierNo", "FCashierNo", "'", "Status", ""},
         40,
         2500,
         {{"FCashierNo", adVarChar, 4},
          {"FCashierName", adVarChar, 20},
          {"FCashierPw", adVarChar, 20},
          {"FBranchID", adInteger, 0},
          {"FBranchNo", adVarChar, 6},
          {"FDiscountRate", adDouble, 0},
          {"Status", adVarChar, 1},
          {"FCashierGrant", adVarChar, 40}},
         cashiers,
         plainInfo},
        {620,
         "CPOSFun",
         TypeSettings{"FFuncId", "FFuncId", "'", "Flag", ""},
         60,
         100,
         {},
         functionKeys,
         functionKeyInfo},
        {621,
         "CCounterInfo",
         TypeSettings{"FItemID", "FNumber", "'", "FDeleted",
                      "Select top 1 FItemID from T_Pos_Counter order by FItemID desc"},
         40,
         2500,
         {{"FItemID", adInteger, 0},
          {"FNumber", adVarChar, 4},
          {"FName", adVarChar, 20},
          {"FDeleted", adVarChar, 1},
          {"FArea", adDouble, 0},
          {"FStation", adVarChar, 40},
          {"FNote", adVarChar, 100},
          {"FSupID", adInteger, 0}},
         counters,
         plainInfo},
        {622,
         "CShopEmployeer",
         TypeSettings{"FSaleId", "FSaleId", "'", "Status", ""},
         40,
         2700,
         {{"FSaleId", adVarChar, 4}, {"FSaleName", adVarChar, 20}, {"Status", adVarChar, 1}, {"Memo", adVarChar, 100}},
         salesclerks,
         plainInfo},
        {623,
         "CShopCompose",
         TypeSettings{"FItemID", "FGroupID", "", "FDeleted", ""},
         40,
         2500,
         {{"FGroupID", adVarChar, 6},
          {"FBranchID", adInteger, 0},
          {"FBranchNo", adVarChar, 6},
          {"FGroupName", adVarChar, 20},
          {"FNote", adVarChar, 100}},
         shopGroups,
         plainInfo},
        {624, "CFeesItem", kPaymentSettings, 40, 2600, kPaymentFields, paymentTypes, plainInfo},
        {625, "CFeesItem", kIncomeSettings, 40, 2800, kPaymentFields, paymentTypes, plainInfo},
        {626,
         "CShopFee",
         TypeSettings{"FItemID", "FNumber", "", "",
                      "Select top 1 FItemID from T_Pos_CounterFeeInfo order by FItemID desc"},
         40,
         2500,
         {{"FItemID", adInteger, 0},
          {"FNumber", adVarChar, 3},
          {"FName", adVarChar, 20},
          {"FDefaultAmt", adDouble, 0},
          {"FCurrencyID", adInteger, 0},
          {"FCostAcctID", adInteger, 0},
          {"FNote", adVarChar, 30}},
         counterFees,
         plainInfo},
    };
    return types;
}

}  // namespace

// Only reads the table, so it suits a caller that must leave the thread's current type alone. The
// first match wins, so numbers have to be unique; an unknown one such as 630 gives null.
const RetailType* findRetailType(int32_t number) {
    for (const auto& type : retailTypes())
        if (type.number == number) return &type;
    return nullptr;
}

// Creating the object changes the thread's type context, so this is no mere lookup. For 624 and
// 625 the context's baseNumber must already equal number, or the settings and the list query would
// concern different kinds of payment. An unknown number gives null and leaves the context
// untouched.
std::shared_ptr<IBaseDataInfo> createInfoObject(int32_t number) {
    const RetailType* type = findRetailType(number);
    return type ? type->create(*type) : nullptr;
}

}  // namespace QelLSMBaseData
