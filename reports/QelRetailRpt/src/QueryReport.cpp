/*
 * Runs a query report described by its definition: it declares the columns, adds the data rights
 * to the filter, fetches the rows from a data service and supplies title and properties.
 * Late-bound callers enter through the methods ending in Late, which unpack variants into typed
 * pointers and write back those that may have been replaced. The filter is shared state, to be set
 * before a title or run that needs it. A failed run is reported in the result dictionary instead
 * of being raised.
 */
#include "QelRetailRpt/QueryReport.h"

#include "QelRetailRpt/Bar.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "host/FailureCauses.h"
#include "modRptFunctions.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

namespace QelRetailRpt {

namespace {

// Gives null both for a value that is no object and for an object of another type, so callers
// treat the two alike.
template <class T>
std::shared_ptr<T> objectArg(const automation::Variant& v) {
    return v.isObject() ? std::dynamic_pointer_cast<T>(v.toObject()) : nullptr;
}

void unloadQuietly(const std::shared_ptr<Bar>& bar) {
    try {
        if (bar) bar->unload();
    } catch (...) {
        automation::DropError(automation::Dropped::Cleanup);  // the run's own failure is told
    }
}

}  // namespace

// Only kept rows (keepsRows) are closed here. The caller holds the same recordset and must have
// finished with it before the report goes.
QueryReport::~QueryReport() {
    try {
        if (rs_ && rs_->state() == 1) rs_->close();
    } catch (...) {
        // The object is going away: a recordset that will not close goes with it.
    }
}

const automation::ClassInfo& QueryReport::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<QueryReport>("IQueryReport", [](auto& c) {
        c.method("BuiltRptTitleObject", &QueryReport::builtLate);
        c.method("GetRptList", &QueryReport::getRptListLate);
        c.method("SetRptProperty", &QueryReport::setRptPropertyLate);
        c.objectProperty("Filter", &QueryReport::filterLate, &QueryReport::setFilterLate);
        c.property("rs", &QueryReport::rsLate);
    });
    return info;
}

// The filter and result are required only when the period belongs in the title, as in
// "BDate,2024-01-01|EDate,2024-01-31". The result is changed in place, while the title is
// replaced.
void QueryReport::builtRptTitleObject(std::shared_ptr<lumo::Dictionary>& dctResult,
                                      std::shared_ptr<lumo::Vector>& dctTitle,
                                      std::shared_ptr<lumo::Dictionary>& dctProperty) {
    if (definition_.periodInTitle) {
        if (!filter_ || !dctResult) automation::raise(automation::err::ObjectNotSet, definition_.module.errorSource);
        auto object = lumo::Dictionary::create();
        object->setItem("ShowDateDiff", "BDate," + filterText("BDate") + "|EDate," + filterText("EDate"));
        dctResult->setItem("RptTitleObject", automation::Variant(object));
    }
    dctTitle = definition_.module.buildFilterTitle(filter_, dctProperty);
}

// A refusal leaves the error text empty, which tells it apart from a failure with a cause to show.
void QueryReport::refuse(const std::shared_ptr<Bar>& bar, lumo::Dictionary& result) const {
    definition_.module.setHeaderVector(nullptr);
    result.setItem("OK", false);
    result.setItem("Error", std::string());
    unloadQuietly(bar);
}

// `result` must not be null. The module holds the header vector only during the run, and every way
// out clears it, so that later column declarations cannot land in this caller's header.
void QueryReport::getRptList(std::shared_ptr<lumo::Vector>& header, const std::shared_ptr<Bar>& bar,
                             std::shared_ptr<ado::Recordset>& rs, std::shared_ptr<lumo::Dictionary>& result) {
    if (!filter_ && definition_.refusesWithoutFilter) return refuse(bar, *result);
    const ReportModule& module = definition_.module;
    try {
        module.setHeaderVector(header);
        if (!declareColumns()) return refuse(bar, *result);
        beforeFetch();
        fetch(bar, rs);
        // A closed recordset (state 0) has no rows to work on, so afterFetch is skipped.
        if (rs && rs->state() != 0) afterFetch(*rs);
        module.setHeaderVector(nullptr);
        // Unloaded before OK is set: if this fails, the run is reported as failed.
        if (bar) bar->unload();
        result->setItem("OK", true);
        result->setItem("Error", std::string());
    } catch (...) {
        // Said by its cause, as every failure is: a shop another writer
        // holds past the lock wait is busy, not the database's own words.
        const std::string told = host::toldFailure(automation::TrapError());
        module.setHeaderVector(nullptr);
        result->setItem("OK", false);
        result->setItem("Error", told);
        unloadQuietly(bar);
    }
}

// Must come before the fetch, because the rights clause travels to the data service inside the
// filter. Without rights tables the filter is neither needed nor touched.
void QueryReport::beforeFetch() {
    if (definition_.rightsTables.empty()) return;
    if (!filter_) automation::raise(automation::err::ObjectNotSet, definition_.module.errorSource);
    auto list = lumo::Vector::create();
    for (const RptRightsTable& t : definition_.rightsTables) {
        auto entry = lumo::Dictionary::create();
        entry->setItem("DataTable", t.table);
        entry->setItem("DataTableAs", t.alias);
        entry->setItem("ItemClassType", t.itemClass);
        list->add(automation::Variant(entry));
    }
    std::string clause;
    AppendDataRightsClause(*list, clause);
    // Written on each run that has rights tables, even when the clause is empty.
    filter_->setItem("DataRightWhere", clause);
}

// Returning false from this step makes getRptList refuse the run before anything is fetched.
bool QueryReport::declareColumns() {
    declare(definition_.columns);
    return true;
}

void QueryReport::declare(std::span<const RptColumn> columns) const {
    for (const RptColumn& column : columns) declare(column);
}

// Texts are translated at each call; other values are passed on as they stand.
void QueryReport::setRptProperty(std::shared_ptr<lumo::Dictionary>& property) {
    if (!property) automation::raise(automation::err::ObjectNotSet, definition_.module.errorSource);
    for (const RptPropertyRow& row : definition_.properties)
        property->setItem(row.key, row.value.isString()
                                       ? automation::Variant(definition_.module.langText(row.value.toString()))
                                       : row.value);
}

// The filter goes by reference and is taken back after the call, so changes made by the service
// reach later steps. If something other than a dictionary comes back, filter_ becomes null.
void QueryReport::fetchRows(const std::shared_ptr<Bar>& bar, std::shared_ptr<ado::Recordset>& rs) {
    automation::ObjectPtr service = automation::CreateObject(definition_.dataService);
    if (bar) {
        bar->hideProgBar();
        bar->setMsg(definition_.module.langText("正在从服务器读取数据，请稍候..."));
    }
    service->let("RptID", definition_.rptId);
    automation::Variant filter(filter_);
    automation::Variant rows = service->call("GetRptData", definition_.module.propsString(), automation::byRef(filter));
    filter_ = objectArg<lumo::Dictionary>(filter);
    rs = objectArg<ado::Recordset>(rows);
    if (definition_.keepsRows) rs_ = rs;
}

// The fallback covers a missing key only; a missing filter raises.
automation::Variant QueryReport::filterValue(const char* key, const automation::Variant& fallback) const {
    if (!filter_) automation::raise(automation::err::ObjectNotSet, definition_.module.errorSource);
    return filter_->getValue(key, fallback);
}

std::string QueryReport::filterText(const char* key, const char* fallback) const {
    return filterValue(key, std::string(fallback)).textOrEmpty();
}

// Whole days are added to the serial, so 2024-01-31 with laterDays 1 gives "2024-02-01". The
// format drops any time of day, and a value that is no date raises with the key named.
std::string QueryReport::filterDay(const char* key, int laterDays) const {
    const automation::Variant value = filterValue(key, automation::Variant());
    if (!vb::IsDate(value))
        automation::raise(
            automation::err::TypeMismatch, definition_.module.errorSource,
            definition_.module.langText(std::string("过滤条件 ") + key + " 不是日期：") + value.textOrEmpty());
    return vb::Format(automation::Variant(automation::Date{value.toDate().serial + laterDays}), "yyyy-mm-dd");
}

// `result` has to arrive as a dictionary, since it is filled in place and not written back; header
// and rows are.
automation::Variant QueryReport::getRptListLate(automation::Variant& header, automation::Variant& bar,
                                                automation::Variant& rs, automation::Variant& result) {
    auto h = objectArg<lumo::Vector>(header);
    auto r = objectArg<ado::Recordset>(rs);
    auto d = objectArg<lumo::Dictionary>(result);
    if (!d) automation::raise(automation::err::ObjectNotSet, definition_.module.errorSource);
    getRptList(h, objectArg<Bar>(bar), r, d);
    header = automation::Variant(h);
    rs = automation::Variant(r);
    return {};
}

void QueryReport::builtLate(automation::Variant& result, automation::Variant& title, automation::Variant& property) {
    auto r = objectArg<lumo::Dictionary>(result);
    auto t = objectArg<lumo::Vector>(title);
    auto p = objectArg<lumo::Dictionary>(property);
    builtRptTitleObject(r, t, p);
    title = automation::Variant(t);
    property = automation::Variant(p);
}

// The caller's dictionary is filled in place, so nothing is written back; any other argument
// raises in setRptProperty.
automation::Variant QueryReport::setRptPropertyLate(automation::Variant& property) {
    auto p = objectArg<lumo::Dictionary>(property);
    setRptProperty(p);
    return {};
}

// Anything but a dictionary clears the filter.
void QueryReport::setFilterLate(const automation::Variant& filter) { filter_ = objectArg<lumo::Dictionary>(filter); }

}  // namespace QelRetailRpt
