/*
 * Supplies what the retail reports have in common: the column header list, the title lines that
 * describe a filter, SQL execution, combo box filling, the data rights condition and the date
 * helpers. Column declarations gather in one shared header vector, which must be set or cleared
 * before a new report declares its columns, or they are added to the previous ones. Titles,
 * columns and combo rows depend on the edition from RetailModule::getAppType, tested against bit
 * masks. retailModule bundles the header, title and text functions into one table through which
 * the report code calls them.
 */
#include "modRptFunctions.h"

#include <algorithm>
#include <array>

#include "QelRetailRpt/FilterTitleLines.h"
#include "QelRetailRpt/QueryReport.h"
#include "RetailModule/AppProperties.h"
#include "RptModule.h"
#include "automation/ErrorTrap.h"
#include "host/ProxyGlobal.h"
#include "ui/ComboBox.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace QelRetailRpt {

namespace {

// The one header vector shared by the functions below. It is returned by reference so that they
// can replace the pointer, and it is null until a vector is set or the first column is added.
std::shared_ptr<lumo::Vector>& headerSlot() {
    static std::shared_ptr<lumo::Vector> header;
    return header;
}

// All bits of the edition must be in the mask, not just one of them. Mask 6 refuses edition 1 (6 &
// 1 = 0) and accepts edition 2 (6 & 2 = 2); it also refuses edition 3, since 6 & 3 = 2.
bool inEdition(int32_t mask, int32_t edition) { return (mask & edition) == edition; }

// A missing key and a value of blanks both come back as an empty text; callers that must tell them
// apart call lookup first.
std::string trimmedValue(const lumo::Dictionary& filter, const char* key) {
    return vb::Trim(filter.getValue(key, std::string()).toString());
}

// Lines that read one begin and one end key. Edition 1 has no auxiliary
// properties and no orders.
constexpr FilterRangeLine kPairLines[] = {
    {"BTypeIn", "ETypeIn", "收入类别", "收入类别", false},
    {"BItemNumber", "EItemNumber", "商品编码", "商品编码", false},
    {"BCustNumber", "ECustNumber", "客户编码", "客户编码", false},
    {"BDeptNumber", "EDeptNumber", "部门编码", "部门编码", false},
    {"BEmpNumber", "EEmpNumber", "业务员编码", "业务员编码", false},
    {"BStockNumber", "EStockNumber", "仓库编码", "仓库编码", false},
    {"BSupplyNumber", "ESupplyNumber", "供应商编码码", "供应商编码", false},
    {"BAuxPropNumber", "EAuxPropNumber", "辅助属性", "辅助属性", true},
    {"BBatchNo", "EBatchNo", "批号", "批号", false},
    {"BBillNumber", "EBillNumber", "订单编号", "订单编号", true},
};

// Lines whose keys have several spellings and whose edition is a mask.
struct RangeLine {
    const char* label;
    // Alternative spellings in order of preference; the first one present in the filter is used.
    // An unused second place is null.
    std::array<const char*, 2> beginKeys;
    std::array<const char*, 2> endKeys;
    // Editions that show the line, tested by inEdition.
    int32_t mask;
};
// The order of the rows is the order of the title lines. For the warehouse line BStock is tried
// before BStore, and the end key is chosen separately from the begin key.
constexpr RangeLine kRangeLines[] = {
    {"收银员编码", {"BCashier"}, {"eCASHIER"}, 7},
    {"POS机编码", {"BPos"}, {"ePOS"}, 7},
    {"班次编码", {"BShift"}, {"eSHIFT"}, 7},
    {"仓库编码", {"BStock", "BStore"}, {"eStock", "eSTORE"}, 7},
    {"分支机构", {"BBranchShop"}, {"eBRANCHSHOP", "EndBranchShop"}, 6},
    {"会员卡号", {"BMCNumber"}, {"EMCNumber"}, 6},
    {"消费金额", {"BConsumeAmount"}, {"EConsumeAmount"}, 7},
    {"实收金额", {"BReceAmount"}, {"eReceAmount"}, 7},
    {"积分调整", {"BPoint"}, {"EPoint"}, 7},
};

// Hides the unused second place: {"BPos"} gives a span of one key, {"BStock", "BStore"} one of
// two. Without this a null pointer would be passed to lookup.
std::span<const char* const> keysOf(const std::array<const char*, 2>& keys) { return {keys.data(), keys[1] ? 2u : 1u}; }

// The tables whose rows carry data rights.
constexpr const char* kRightsTables[] = {"t_stock", "t_ls_branchshop", "t_ls_cashier"};

// Accepts ASCII letters, digits and underscores and refuses an empty text: "x2" passes, "x2.F"
// does not because of the dot. The ranges are written out so that the result does not depend on
// the locale.
bool isIdentifier(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Compares whole list parts instead of searching the text: in "12, 4" the element "4" is found,
// since blanks around a part are trimmed, but "1" is not. The element itself is not trimmed, and
// case counts.
bool isWholeElement(std::string_view list, std::string_view element) {
    for (const std::string& part : vb::Split(list, ","))
        if (vb::Trim(part) == element) return true;
    return false;
}

}  // namespace

// Shares the caller's vector, so columns added later appear in it as well. Passing null clears the
// slot, and the next AddHeaderColumn starts a new vector.
void SetHeaderVector(std::shared_ptr<lumo::Vector> header) { headerSlot() = std::move(header); }

// May be null if no vector was set and no column has been added.
std::shared_ptr<lumo::Vector> currentHeaderVector() { return headerSlot(); }

// Appends one column description to the shared vector. A column outside the current edition is
// still added, with FForceHide set, so the number and order of columns are the same in every
// edition.
void AddHeaderColumn(const std::string& caption, const std::string& headSecond, const std::string& colType,
                     const std::string& colName, bool visible, int16_t mask) {
    const int32_t edition = RetailModule::getAppType();
    auto column = lumo::Dictionary::create();
    column->setItem("FColCaption", caption);
    column->setItem("FHeadSecond", headSecond);
    column->setItem("FColType", colType);
    column->setItem("FColName", colName);
    column->setItem("FVisible", static_cast<int16_t>(visible ? 1 : 0));
    column->setItem("FForceHide", (mask & edition) != edition);
    if (!headerSlot()) headerSlot() = lumo::Vector::create();
    headerSlot()->add(automation::Variant(column));
}

// Adds one title line and returns true, or returns false and leaves the title alone if the begin
// key, the end key or the edition is missing. The caller advances the index on true.
bool AddRangeCaption(lumo::Vector& title, const lumo::Dictionary& filter, int32_t index, std::string_view label,
                     std::span<const char* const> beginKeys, std::span<const char* const> endKeys, bool range,
                     int32_t mask) {
    // Gives the first spelling the filter contains, or null. Presence is what counts: a key with
    // an empty value is chosen and later spellings are not tried.
    auto first = [&](std::span<const char* const> keys) -> const char* {
        for (const char* k : keys)
            if (filter.lookup(k)) return k;
        return nullptr;
    };
    const char* b = first(beginKeys);
    const char* e = first(endKeys);
    if (!b || !e || !inEdition(mask, RetailModule::getAppType())) return false;
    const std::string bv = trimmedValue(filter, b);
    const std::string ev = trimmedValue(filter, e);
    std::string caption;
    // With label 收银员编码, values 01 and 05 give 收银员编码从[01]到[05], and two empty values give
    // 收银员编码[全部]. If one end is empty its brackets stay empty. Without range just the part of the
    // begin value before the first "|" is shown, so A|B gives [A]; the end key must exist all the
    // same.
    if (range)
        caption = !bv.empty() || !ev.empty() ? std::string(label) + "从[" + bv + "]到[" + ev + "]"
                                             : std::string(label) + "[全部]";
    else caption = std::string(label) + "[" + vb::Trim(vb::Split(bv, "|").front()) + "]";
    addTitleLine(title, index, GetLangText(caption));
    return true;
}

// startFilterTitle begins the title from kPairLines and takes index by reference, so the lines
// added here continue its numbering.
std::shared_ptr<lumo::Vector> BuildFilterTitle(const std::shared_ptr<lumo::Dictionary>& filter,
                                               std::shared_ptr<lumo::Dictionary>& property) {
    int32_t index = 0;
    auto title = startFilterTitle(filter, property, {kPairLines, RetailModule::getAppType, GetLangText}, index);
    // Without a filter there is nothing more to describe, and the title is returned as
    // startFilterTitle made it.
    if (!filter) return title;
    // The index advances just for lines that were really added, so skipped ranges leave no gaps in
    // the numbering.
    for (const RangeLine& line : kRangeLines)
        if (AddRangeCaption(*title, *filter, index, line.label, keysOf(line.beginKeys), keysOf(line.endKeys), true,
                            line.mask))
            ++index;
    // The grouping comes last and shows the text before the first "|" of SumBy. An empty value
    // adds no line.
    if (filter->lookup("SumBy")) {
        const std::string sumBy = trimmedValue(*filter, "SumBy");
        if (!sumBy.empty())
            addTitleLine(*title, index, GetLangText("汇总依据[" + vb::Trim(vb::Split(sumBy, "|").front()) + "]"));
    }
    return title;
}

// Runs the SQL through the application connection with the current property string. The result is
// null if the call returns something other than a recordset, so callers must check it. Errors are
// raised again under the source name given in the handler.
std::shared_ptr<ado::Recordset> ExecRptSQL(const std::string& sql) {
    try {
        automation::ObjectPtr connection =
            host::ProxyGlobal::instance()->createInstance("QelMAppConnection.AppConnection");
        automation::Variant rows = connection->call("Execute", GetPropsString(), sql);
        return std::dynamic_pointer_cast<ado::Recordset>(rows.toObject());
    } catch (...) {
        automation::RaiseAgain(automation::TrapError(), "ZarMAppConnection.AppConnection:Execute");
    }
}

// Returns the position of the first row with this item data, or -1 for a null combo, an empty list
// or an unknown value. Since -1 is also the list index for no selection, callers can pass the
// result straight to setListIndex.
int16_t FindComboItemData(const ui::ComboBox* combo, int32_t value) {
    if (!combo || combo->listCount() == 0) return -1;
    for (int i = 0; i < combo->listCount(); ++i)
        if (combo->itemData(i) == value) return static_cast<int16_t>(i);
    return -1;
}

void FillComboFromList(ui::ComboBox& combo, std::span<const ComboRow> rows, int32_t selectId) {
    // The filter reads the chosen row's id: the box takes only its rows.
    combo.setStyle(2);
    // Old rows go first, so filling the same box twice does not double them.
    combo.clear();
    const int32_t edition = RetailModule::getAppType();
    int found = -1;
    int count = 0;
    for (const ComboRow& row : rows) {
        // count moves on just for rows that are added, so it is the position in the box and not in
        // rows. If the first of three rows is left out by its mask, the second gets position 0.
        if (!inEdition(row.mask, edition)) continue;
        combo.addItem(GetLangText(row.text), count);
        combo.setItemData(count, row.id);
        // With duplicate ids the first one wins.
        if (row.id == selectId && found < 0) found = count;
        ++count;
    }
    // If selectId is unknown or its row is left out in this edition, the first row is selected; an
    // empty list gets no selection.
    if (combo.listCount() > 0) combo.setListIndex(found >= 0 ? found : 0);
}

// Adds a condition to clause for each listed table that carries data rights. False means that
// rights are not in force and clause is unchanged; true means that they were applied, even if no
// table qualified and nothing was added.
bool AppendDataRightsClause(const lumo::Vector& tables, std::string& clause) {
    if (!GetNeedAuthrize()) return false;
    ParsePropsString(GetPropsString());
    const std::string classes = GetAuthrizeItemClassList();
    // The vector counts from 1, so the last item is count() itself.
    for (int32_t i = 1; i <= tables.count(); ++i) {
        auto& table = automation::objectOf(tables.item(i));
        const std::string name = table.get("Item", "DataTable").toString();
        // The name is put into lower case before comparing, so entries of kRightsTables must be
        // written in lower case to match.
        const bool rightsTable = std::any_of(std::begin(kRightsTables), std::end(kRightsTables),
                                             [&](const char* t) { return vb::LCase(name) == t; });
        if (!rightsTable || !isWholeElement(classes, table.get("Item", "ItemClassType").toString())) continue;
        const std::string alias = table.get("Item", "DataTableAs").toString();
        // The alias becomes part of the SQL text, so anything but a plain identifier raises an
        // error. Conditions of earlier tables are already in clause by then, and the caller should
        // not use it after the error.
        if (!isIdentifier(alias))
            automation::raise(automation::err::InvalidCall, "QelRetailRpt.AppendDataRightsClause");
        // And is written just when something stands before it, be it the caller's own text or the
        // condition of an earlier table.
        if (!vb::Trim(clause).empty()) clause += " And ";
        // The row's users are a comma list: the id must be a whole element
        // of it, so user 16 does not see what is granted to 160.
        clause += " CharIndex('," + std::to_string(GetUserID()) + ",',','+" + alias + ".FRightUserID+',')>0 ";
    }
    return true;
}

// Returns 1 for the report ids listed and 0 for others, an empty id included. Ids are compared as
// text after trimming: " 101 " matches "101", but "0101" does not.
int32_t GetRptDateRule(std::string_view rptId) {
    static constexpr const char* kFromStartDate[] = {
        "-1",    "10501", "10507", "10508", "10521", "10522", "10523", "10524", "10530", "10211",
        "10212", "10219", "10220", "10229", "10230", "10301", "10302", "10307", "10308", "10309",
        "10325", "10332", "10311", "10312", "10313", "10314", "10331", "127",   "128",   "135",
        "137",   "138",   "10401", "10402", "10411", "10412", "10413", "10414", "10415", "101",
        "10422", "10423", "105",   "106",   "111",   "114",   "181",   "182",   "100303"};
    const std::string id = vb::Trim(rptId);
    return std::any_of(std::begin(kFromStartDate), std::end(kFromStartDate), [&](const char* r) { return id == r; })
               ? 1
               : 0;
}

// Fetches the first and last day of the start period as yyyy-mm-dd. If no row is found both
// strings keep what the caller put in, so they should be given sensible values beforehand.
void GetStartPeriodDates(std::string& beginDate, std::string& endDate) {
    try {
        // The batch first reads the start year and period from t_SystemProfile into variables and
        // then selects the matching row of t_PeriodDate. If either setting is missing its variable
        // stays NULL, the comparison matches nothing and no row comes back.
        auto rs = ExecRptSQL(
            "Declare @Year int,@Period int \r\n"
            "SELECT @Year=CONVERT(INT,FValue) FROM t_SystemProfile WHERE FCategory='IC' AND FKey='StartYear'\r\n"
            "SELECT @Period = CONVERT(INT,FValue) FROM t_SystemProfile WHERE FCategory='IC' AND FKey='StartPeriod'\r\n"
            "SELECT CONVERT(DATETIME,FStartDate)as FStartDate,CONVERT(DATETIME,FEndDate)as FEndDate FROM t_PeriodDate "
            "\r\n"
            "WHERE FYear=@Year AND FPeriod=@Period ");
        // Covers a null result, a closed recordset and an empty one; reading a field in these
        // cases would fail.
        if (rs && rs->state() != 0 && !rs->eof()) {
            beginDate = vb::Format(rs->value("FStartDate"), "yyyy-mm-dd");
            endDate = vb::Format(rs->value("FEndDate"), "yyyy-mm-dd");
        }
    } catch (...) {
        auto error = automation::TrapError();
        automation::raise(error.number, error.source, error.description);
    }
}

namespace {

// Every column is offered in every edition.
constexpr int16_t kAllEditions = 7;

// Adapts a column declaration to AddHeaderColumn. The caption is translated here because
// AddHeaderColumn stores it as given; the second heading is passed on untranslated.
void declareRetailColumn(const RptColumn& column) {
    AddHeaderColumn(GetLangText(column.caption), column.headSecond, column.type, column.field, column.visible,
                    kAllEditions);
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Its entries are given by position and must stay in the order of ReportModule's
// fields.
const ReportModule& retailModule() {
    static const ReportModule module{SetHeaderVector, declareRetailColumn, BuildFilterTitle,
                                     GetLangText,     GetPropsString,      "QelRetailRpt.IQueryReport"};
    return module;
}

}  // namespace QelRetailRpt
