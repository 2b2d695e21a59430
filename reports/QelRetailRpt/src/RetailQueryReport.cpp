/*
 * Carries a report run from the caller's filter to the recordset. Late-bound callers enter through
 * the methods ending in Late, which unpack Variants into typed pointers, call the typed methods
 * and write replaced pointers back. A report wraps its work in runGuarded, declares its columns
 * and calls fetchRows, which sends filter_ to the data service and takes it back. The title, the
 * rights clause and the fetch all work on that one filter_, so it has to be set first.
 */
#include "RetailQueryReport.h"

#include "QelRetailRpt/Bar.h"
#include "RptModule.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "modRptFunctions.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

namespace QelRetailRpt {

namespace {

constexpr int16_t kAllEditions = 7;

template <class T>
std::shared_ptr<T> objectArg(const automation::Variant& v) {
    // A Variant that holds no object, or an object of another type, gives nullptr, so callers test
    // the pointer instead of catching an error.
    return v.isObject() ? std::dynamic_pointer_cast<T>(v.toObject()) : nullptr;
}

}  // namespace

RetailQueryReport::~RetailQueryReport() {
    try {
        if (rs_ && rs_->state() == 1) rs_->close();
    } catch (...) {
        // The object is going away: a recordset that will not close goes with it.
    }
}

const automation::ClassInfo& RetailQueryReport::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<RetailQueryReport>("IQueryReport", [](auto& c) {
            c.method("BuiltRptTitleObject", &RetailQueryReport::builtLate);
            c.method("GetRptList", &RetailQueryReport::getRptListLate);
            c.method("SetRptProperty", &RetailQueryReport::setRptPropertyLate);
            c.objectProperty("Filter", &RetailQueryReport::filterLate, &RetailQueryReport::setFilterLate);
            c.property("rs", &RetailQueryReport::rsLate);
        });
    return info;
}

void RetailQueryReport::builtRptTitleObject(std::shared_ptr<lumo::Dictionary>& dctResult,
                                            std::shared_ptr<lumo::Vector>& dctTitle,
                                            std::shared_ptr<lumo::Dictionary>& dctProperty) {
    if (!filter_ || !dctResult) automation::raise(automation::err::ObjectNotSet, "QelRetailRpt.IQueryReport");
    auto object = lumo::Dictionary::create();
    // Gives for example "BDate,2024-03-01|EDate,2024-03-31"; a date the filter lacks leaves the
    // part after its comma empty.
    object->setItem("ShowDateDiff", "BDate," + filter_->getValue("BDate", std::string()).toString() + "|EDate," +
                                        filter_->getValue("EDate", std::string()).toString());
    dctResult->setItem("RptTitleObject", automation::Variant(object));
    dctTitle = BuildFilterTitle(filter_, dctProperty);
}

void RetailQueryReport::runGuarded(const std::shared_ptr<Bar>& bar, std::shared_ptr<lumo::Dictionary>& result,
                                   const std::function<void()>& work) {
    try {
        work();
        SetHeaderVector(nullptr);
        // An unload that raises here lands in the catch below, so the run then ends with "OK"
        // False.
        if (bar) bar->unload();
        result->setItem("OK", true);
        result->setItem("Error", std::string());
    } catch (...) {
        const std::string description = automation::TrapError().description;
        SetHeaderVector(nullptr);
        result->setItem("OK", false);
        result->setItem("Error", description);
        // This unload has its own try, so its failure neither escapes nor overwrites the
        // description already in result.
        try {
            if (bar) bar->unload();
        } catch (...) {
            automation::TrapError();
        }
    }
}

void RetailQueryReport::refuse(const std::shared_ptr<Bar>& bar, std::shared_ptr<lumo::Dictionary>& result) {
    result->setItem("OK", false);
    result->setItem("Error", std::string());
    if (bar) bar->unload();
}

void RetailQueryReport::declareColumn(const RptColumn& column) {
    AddHeaderColumn(GetLangText(column.caption), "", column.type, column.field, column.visible, kAllEditions);
}

void RetailQueryReport::declareColumns(std::span<const RptColumn> columns) {
    for (const RptColumn& column : columns) declareColumn(column);
}

automation::Variant RetailQueryReport::filterValue(const char* key, const automation::Variant& fallback) const {
    if (!filter_) automation::raise(automation::err::ObjectNotSet, "QelRetailRpt.IQueryReport");
    return filter_->getValue(key, fallback);
}

std::string RetailQueryReport::filterDay(const char* key, int laterDays) const {
    const automation::Variant value = filterValue(key, automation::Variant());
    // An absent value is no date either, so a report that needs the day stops here instead of
    // querying with an empty one.
    if (!vb::IsDate(value))
        automation::raise(automation::err::TypeMismatch, "QelRetailRpt.IQueryReport",
                          GetLangText(std::string("过滤条件 ") + key + " 不是日期：") +
                              (value.isEmptyOrNull() ? std::string() : value.toString()));
    // Whole days are added to the serial and the pattern drops the time: 2024-12-31 18:30 with
    // laterDays 1 gives "2025-01-01".
    return vb::Format(automation::Variant(automation::Date{value.toDate().serial + laterDays}), "yyyy-mm-dd");
}

void RetailQueryReport::putDataRightWhere(std::span<const RptRightsTable> tables) {
    if (!filter_) automation::raise(automation::err::ObjectNotSet, "QelRetailRpt.IQueryReport");
    auto list = lumo::Vector::create();
    for (const RptRightsTable& t : tables) {
        auto entry = lumo::Dictionary::create();
        entry->setItem("DataTable", t.table);
        entry->setItem("DataTableAs", t.alias);
        entry->setItem("ItemClassType", t.itemClass);
        list->add(automation::Variant(entry));
    }
    // The clause starts empty and is stored even if nothing is appended, which clears a condition
    // left from an earlier run. Call this before fetchRows, because the clause travels inside the
    // filter.
    std::string clause;
    AppendDataRightsClause(*list, clause);
    filter_->setItem("DataRightWhere", clause);
}

void RetailQueryReport::fetchRows(const char* progId, const std::shared_ptr<Bar>& bar,
                                  std::shared_ptr<ado::Recordset>& rs) {
    automation::ObjectPtr service = automation::CreateObject(progId);
    bar->hideProgBar();
    bar->setMsg(GetLangText("正在从服务器读取数据，请稍候..."));
    service->let("RptID", rptId_);
    automation::Variant filter(filter_);
    automation::Variant rows = service->call("GetRptData", GetPropsString(), automation::byRef(filter));
    // The filter went by reference, so the service may hand back another dictionary; anything that
    // is not a dictionary leaves filter_ null. Rows that are no recordset likewise leave rs null.
    filter_ = objectArg<lumo::Dictionary>(filter);
    rs = objectArg<ado::Recordset>(rows);
}

automation::Variant RetailQueryReport::getRptListLate(automation::Variant& header, automation::Variant& bar,
                                                      automation::Variant& rs, automation::Variant& result) {
    auto h = objectArg<lumo::Vector>(header);
    auto r = objectArg<ado::Recordset>(rs);
    auto d = objectArg<lumo::Dictionary>(result);
    if (!d) automation::raise(automation::err::ObjectNotSet, "QelRetailRpt.IQueryReport");
    getRptList(h, objectArg<Bar>(bar), r, d);
    // The typed call may have replaced both pointers, so they are copied back to the caller's
    // Variants. Items set in the result dictionary need no copying, since the caller shares that
    // object.
    header = automation::Variant(h);
    rs = automation::Variant(r);
    return {};
}

void RetailQueryReport::builtLate(automation::Variant& result, automation::Variant& title,
                                  automation::Variant& property) {
    auto r = objectArg<lumo::Dictionary>(result);
    auto t = objectArg<lumo::Vector>(title);
    auto p = objectArg<lumo::Dictionary>(property);
    // A missing result or filter raises inside this call, before title and property are written
    // back.
    builtRptTitleObject(r, t, p);
    title = automation::Variant(t);
    property = automation::Variant(p);
}

automation::Variant RetailQueryReport::setRptPropertyLate(automation::Variant& property) {
    auto p = objectArg<lumo::Dictionary>(property);
    if (!p) automation::raise(automation::err::ObjectNotSet, "QelRetailRpt.IQueryReport");
    setRptProperty(p);
    return {};
}

void RetailQueryReport::setFilterLate(const automation::Variant& filter) {
    // A value that is no dictionary clears the filter, after which the methods that need it raise
    // ObjectNotSet.
    filter_ = objectArg<lumo::Dictionary>(filter);
}

void writeRptProperties(lumo::Dictionary& property, std::span<const RptPropertyRow> rows) {
    // Strings go through GetLangText, while values of other types are stored as they are; a
    // repeated key would keep the last row's value.
    for (const RptPropertyRow& row : rows)
        property.setItem(row.key,
                         row.value.isString() ? automation::Variant(GetLangText(row.value.toString())) : row.value);
}

}  // namespace QelRetailRpt
