// MCMaintain: issue and queries of the older card model (t_LS_MemberCard).
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "ado/Recordset.h"
#include "ado/RecordsetChecks.h"
#include "automation/Convert.h"
#include "host/WriteTransaction.h"
#include "lumo/Dictionary.h"
#include "lumo/StringTools.h"
#include "lumo/Vector.h"

namespace QelMCardManage {

namespace {

// A filter value that is a date: as a date literal, else nothing.
std::optional<std::string> dateLiteral(const automation::Variant& value) {
    // A value that already is a date goes straight to a literal, while text has to parse as a date
    // first. Anything else, including text that does not parse, gives nothing, and queryMCInfo
    // then leaves that condition out instead of failing.
    const automation::Variant v = value.value();
    if (v.isDate()) return SqlLiteral(v);
    if (!v.isString()) return std::nullopt;
    auto date = automation::parseDate(v.toString());
    if (!date) return std::nullopt;
    return SqlLiteral(automation::Variant(*date));
}

// A filter value that is a number above 0, else nothing.
std::optional<std::string> positiveNumber(const automation::Variant& value) {
    const automation::Variant v = value.value();
    // Numbers and numeric text end up as the same double, so 150 and the text "150" both add the
    // condition with 150. What reaches the SQL is the formatted number, not the caller's text.
    std::optional<double> number;
    if (v.isNumber()) number = v.toDouble();
    else if (v.isString()) number = automation::parseNumber(v.toString());
    // Written as "not above 0" so that a NaN is turned away along with zero and negatives. A bound
    // of 0 therefore means no bound.
    if (!number || !(*number > 0)) return std::nullopt;
    return automation::formatDouble(*number);
}

}  // namespace

// Issues one card: checks the right, refuses an empty or already issued number, then inserts the
// card and logs it in one write. Each failure inside the try, the refusals raised here included,
// reaches the caller as a plain false.
bool MCMaintain::makeCard(const std::shared_ptr<lumo::Dictionary>& record) {
    automation::CallScope scope(*this, "MakeCard");
    try {
        resetDataSource(propsString());
        // Set before anything can fail: the early return below leaves the data source at abort,
        // and only commitLogged at the end turns it to complete.
        dataSource().setAbort();
        if (!CheckAccess(dataSource(), 70, 200, 32, "ZarMCardManage.MCMaintain.MakeCard")) return false;
        // makeCardLate passes null when its object is not a Dictionary, so this check serves that
        // path too.
        if (!record) automation::raise(automation::err::ObjectNotSet, "ZarMCardManage.MCMaintain.MakeCard");
        const std::string number = record->item("FNumber").toString();
        if (number.empty())
            automation::raise(automation::err::InvalidCall, "ZarMCardManage.MCMaintain.MakeCard",
                              "制卡失败：卡号为空。");
        // A record without a member type counts as type 0.
        const int32_t memberType = record->getValue("FMemberType", 0).toLong();
        host::WriteTransaction save(dataSource().connection());
        // The number is taken here, inside the write: one issued meanwhile is refused.
        if (hasRow(openQuery("select 1 from t_LS_MemberCard where FNumber = " + SqlString(number))))
            automation::raise(automation::err::InvalidCall, "ZarMCardManage.MCMaintain.MakeCard",
                              "制卡失败：卡号 " + number + " 已经发行。");
        // Read inside the write, so the least amount copied below is the type's figure at the time
        // of issue.
        auto type = openQuery("Select * from t_LS_MemberType where FItemID=" + std::to_string(memberType));
        // Columns and values are two lists matched by position; whatever is added to one must be
        // added to the other at the same place. The card starts in state '0', which queryMCInfo's
        // condition on FState leaves out.
        std::string columns = "FNumber,FMemberType,FState,FPassword,FAvailableFrom,FAvailableTo";
        std::string values = SqlString(number) + "," + std::to_string(memberType) + ",'0'," +
                             SqlLiteral(record->item("FPassword")) + "," + SqlLiteral(record->item("FAvailableFrom")) +
                             "," + SqlLiteral(record->item("FAvailableTo"));
        // The least amount is copied onto the card from its type. Where the type has no row, the
        // column is left out of the insert.
        if (hasRow(type)) {
            columns += ",FLeastAmount";
            // A type that holds no least amount gives the card 0.
            values += "," + SqlLiteral(automation::Variant(
                                lumo::StringTools::instance()->valueOr(type->value("FLeastAmount"), 0).toDouble()));
        }
        openQuery("Insert into t_LS_MemberCard(" + columns + ")\r\nValues(" + values + ")");
        commitLogged(save, "制卡:" + number);
        return true;
    } catch (...) {
        // The transaction has left its scope by now, as it was declared inside the try. The error
        // itself ends here.
        markSaveFailed();
        return false;
    }
}

// Proposes a number and reserves nothing: two callers asking at the same moment can get the same
// one, and makeCard's check inside its write decides who keeps it.
std::string MCMaintain::getNextMCNumber() {
    automation::CallScope scope(*this, "GetNextMCNumber");
    auto highest = openQuery("select max(FNumber)  from t_LS_MemberCard ");
    if (!hasRow(highest)) return "0001";
    const automation::Variant number = highest->value(static_cast<size_t>(0));
    // max() over an empty table still returns one row, holding null, so the row check above does
    // not cover the first card.
    if (number.isEmptyOrNull() || number.toString().empty()) return "0001";
    return GetNextNumber(number.toString(), 2).toString();
}

// Finds the highest rebate step the points reach: with steps at 100, 500 and 1000, 700 points give
// the step at 500. Points below the lowest step give null.
automation::ObjectPtr MCMaintain::getPRInfo(double leavePoints) {
    automation::CallScope scope(*this, "GetPRInfo");
    resetDataSource(propsString());
    auto step = openQuery("select top 1 FPointValue,FRebateAmount from t_LS_PointRebate where FPointValue <= " +
                          automation::formatDouble(leavePoints) + "  order by FPointValue desc");
    if (!hasRow(step)) return nullptr;
    return RecordsetToCollection(*step);
}

// Builds one condition from the filter's entries and hands it to getList. An empty or unusable
// entry adds nothing, so an empty filter lists every card in state 1 whose points are not 0.
automation::ObjectPtr MCMaintain::queryMCInfo(const std::shared_ptr<lumo::Dictionary>& filter) {
    automation::CallScope scope(*this, "QueryMCInfo");
    if (!filter) automation::raise(0x80044043, "ZarMCardManage.MCMaintain.QueryMCInfo", "缺少数据包");
    const std::string inner =
        "select FItemID , FNumber ,FState ,FTypeName=(select FName from t_LS_MemberType where FItemID = "
        "a.FMemberType),FMemberType,FMemberName,FLeavePoints,FTotalPoints "
        ",FAvailableFrom,FAvailableTo,FSendCardDate,FStateName=(case FState when '1' then '正常' when '2' then '挂失' "
        "when '3' then '失效' end) from t_LS_MemberCard a ";
    std::string where = " FState =1 and FLeavePoints <> 0 ";
    struct DateBound {
        const char* key;
        const char* column;
        const char* comparison;
    };
    // datediff counts whole days from the filter's date to the column, so both ends include their
    // day: a card sent at 18:00 on the bound's own day gives 0 and passes ">=0" as well as "<=0".
    static const DateBound dates[] = {{"AvailableB", "FAvailableFrom", ">=0 "},
                                      {"AvailableE", "FAvailableTo", "<=0 "},
                                      {"SendCardDateB", "FSendCardDate", ">=0 "},
                                      {"SendCardDateE", "FSendCardDate", "<=0 "}};
    for (const auto& bound : dates)
        if (auto date = dateLiteral(filter->item(bound.key)))
            where += std::string(" and datediff(d,") + *date + "," + bound.column + ")" + bound.comparison;
    // Card numbers are compared as quoted text, unlike the points below, which go in as bare
    // numbers.
    const std::string numberFrom = filter->item("NumberB").toString();
    if (!numberFrom.empty()) where += " and FNumber >=" + SqlString(numberFrom);
    const std::string numberTo = filter->item("NumberE").toString();
    if (!numberTo.empty()) where += " and FNumber <=" + SqlString(numberTo);
    if (auto points = positiveNumber(filter->item("PointB"))) where += " and FLeavePoints >=" + *points;
    if (auto points = positiveNumber(filter->item("PointE"))) where += " and FLeavePoints <=" + *points;
    // The order is the caller's own SQL.
    return getList(inner, 0, where, filter->item("OrderBy").toString(), true);
}

// ---- late-bound forms ---------------------------------------------------------------

bool MCMaintain::makeCardLate(automation::Variant& record) {
    // An object of another class becomes null here, which makeCard answers with false.
    auto dictionary = std::dynamic_pointer_cast<lumo::Dictionary>(record.toObject());
    return makeCard(dictionary);
}

// Wraps the result for late-bound callers; points below the lowest step arrive as a Variant made
// from a null pointer.
automation::Variant MCMaintain::getPRInfoLate(double leavePoints) {
    return automation::Variant(getPRInfo(leavePoints));
}

// The optional flag is accepted from callers but has no effect on the query.
automation::Variant MCMaintain::queryMCInfoLate(automation::Variant& filter, std::optional<bool>) {
    // A value that is no object, or no Dictionary, becomes null, so the caller gets queryMCInfo's
    // own error about the missing data packet.
    auto dictionary = filter.isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(filter.toObject()) : nullptr;
    return automation::Variant(queryMCInfo(dictionary));
}

}  // namespace QelMCardManage
