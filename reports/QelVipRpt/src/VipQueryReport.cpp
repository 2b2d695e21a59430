/*
 * Runs a member report from filter to recordset and offers the same steps to late-bound callers.
 * The filter must be set first; getRptList then has the derived class declare its columns into the
 * caller's header, fetches the rows from the data service and reports the outcome in the result
 * dictionary. The functions ending in Late unpack Variants, call the typed methods and write back
 * the arguments those may replace. The last recordset fetched is shared between the caller and the
 * report.
 */
#include "VipQueryReport.h"

#include "MRpt.h"
#include "QelRetailRpt/Bar.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"

namespace QelVipRpt {

namespace {

constexpr int16_t kEveryEdition = 7;
constexpr const char* kReportSource = "QelVipRpt.IQueryReport";

// Gives null both for a value that is no object and for an object of another class, so callers
// need only one check.
template <class T>
std::shared_ptr<T> vipObjectArg(const automation::Variant& v) {
    return v.isObject() ? std::dynamic_pointer_cast<T>(v.toObject()) : nullptr;
}

// Runs while a failed or refused run is being wound up, so an unload error must not escape and
// hide the result already written.
void unloadQuietly(const std::shared_ptr<QelRetailRpt::Bar>& bar) {
    try {
        if (bar) bar->unload();
    } catch (...) {
        automation::TrapError();
    }
}

}  // namespace

// properties_ only views the caller's table, which must outlive the report object.
VipQueryReport::VipQueryReport(int32_t rptId, std::span<const VipPropertyRow> properties, bool periodInTitle)
    : rptId_(rptId), properties_(properties), periodInTitle_(periodInTitle) {}

VipQueryReport::~VipQueryReport() {
    try {
        // State 1 is an open recordset in ADO. The caller's recordset is this same object, so it
        // is closed for the caller too when the report goes away.
        if (rs_ && rs_->state() == 1) rs_->close();
    } catch (...) {
        // The object is going away: a recordset that will not close goes with it.
    }
}

const automation::ClassInfo& VipQueryReport::classInfo() const {
    // Built on the first call and then shared by all instances. "rs" gets no setter, so late-bound
    // callers can only read it.
    static const automation::ClassInfo info = automation::ClassInfo::build<VipQueryReport>("IQueryReport", [](auto& c) {
        c.method("BuiltRptTitleObject", &VipQueryReport::builtLate);
        c.method("GetRptList", &VipQueryReport::getRptListLate);
        c.method("SetRptProperty", &VipQueryReport::setRptPropertyLate);
        c.objectProperty("Filter", &VipQueryReport::filterLate, &VipQueryReport::setFilterLate);
        c.property("rs", &VipQueryReport::rsLate);
    });
    return info;
}

void VipQueryReport::builtRptTitleObject(std::shared_ptr<lumo::Dictionary>& dctResult,
                                         std::shared_ptr<lumo::Vector>& dctTitle,
                                         std::shared_ptr<lumo::Dictionary>& dctProperty) {
    if (periodInTitle_) {
        // A missing filter raises here, whereas getRptList turns it into a refusal.
        if (!filter_ || !dctResult) automation::raise(automation::err::ObjectNotSet, kReportSource);
        auto object = lumo::Dictionary::create();
        // With neither date in the filter the text is "BDate,|EDate,".
        object->setItem("ShowDateDiff", "BDate," + filterText("BDate") + "|EDate," + filterText("EDate"));
        dctResult->setItem("RptTitleObject", automation::Variant(object));
    }
    dctTitle = BuildFilterTitle(filter_, dctProperty);
}

void VipQueryReport::getRptList(std::shared_ptr<lumo::Vector>& header, const std::shared_ptr<QelRetailRpt::Bar>& bar,
                                std::shared_ptr<ado::Recordset>& rs, std::shared_ptr<lumo::Dictionary>& result) {
    auto refuse = [&] {
        SetHeaderVector(nullptr);
        result->setItem("OK", false);
        result->setItem("Error", std::string());
        unloadQuietly(bar);
    };
    if (!filter_) return refuse();
    try {
        // declare() names no target, so the header must be set before declareColumns runs; it is
        // cleared afterwards so that later column calls do not reach this caller's vector.
        SetHeaderVector(header);
        const bool known = declareColumns();
        SetHeaderVector(nullptr);
        if (!known) return refuse();
        fetch(bar, rs);
        // This unload is inside the try: if it fails, the run ends with "OK" false and the handler
        // tries the unload once more.
        if (bar) bar->unload();
        result->setItem("OK", true);
        result->setItem("Error", std::string());
    } catch (...) {
        // The text is copied first, because the cleanup below may trap an error of its own.
        const std::string description = automation::TrapError().description;
        SetHeaderVector(nullptr);
        result->setItem("OK", false);
        result->setItem("Error", description);
        unloadQuietly(bar);
    }
}

void VipQueryReport::setRptProperty(std::shared_ptr<lumo::Dictionary>& property) {
    if (!property) automation::raise(automation::err::ObjectNotSet, kReportSource);
    for (const VipPropertyRow& row : properties_)
        property->setItem(row.key,
                          row.value.isString() ? automation::Variant(GetLangText(row.value.toString())) : row.value);
}

void VipQueryReport::fetchRows(const std::shared_ptr<QelRetailRpt::Bar>& bar, std::shared_ptr<ado::Recordset>& rs) {
    automation::ObjectPtr service = automation::CreateObject("QelMVipRpt.GLData");
    if (bar) {
        bar->hideProgBar();
        bar->setMsg(GetLangText("正在从服务器读取数据，请稍候..."));
    }
    // The report ids, 10901 to 10906, fit the 16-bit limit of 32767; a larger id would not survive
    // the cast.
    service->let("RptID", static_cast<int16_t>(rptId_));
    // The reference handed to the service is to this local Variant, so replacing it there leaves
    // filter_ on its own dictionary.
    automation::Variant filter(filter_);
    automation::Variant rows = service->call("GetRptData", GetPropsString(), automation::byRef(filter));
    rs = vipObjectArg<ado::Recordset>(rows);
    rs_ = rs;
}

void VipQueryReport::declare(const VipColumn& column) {
    AddHeaderColumn(GetLangText(column.caption), column.headSecond, column.type, column.field, column.visible,
                    kEveryEdition, 0, false);
}

void VipQueryReport::declare(std::span<const VipColumn> columns) {
    for (const VipColumn& column : columns) declare(column);
}

// The fallback serves only an absent key: with fallback "0", a key that is present but Null gives
// an empty string.
std::string VipQueryReport::filterText(const char* key, const char* fallback) const {
    if (!filter_) automation::raise(automation::err::ObjectNotSet, kReportSource);
    automation::Variant v = filter_->getValue(key, std::string(fallback));
    return v.isEmptyOrNull() ? std::string() : v.toString();
}

automation::Variant VipQueryReport::getRptListLate(automation::Variant& header, automation::Variant& bar,
                                                   automation::Variant& rs, automation::Variant& result) {
    auto h = vipObjectArg<lumo::Vector>(header);
    auto r = vipObjectArg<ado::Recordset>(rs);
    auto d = vipObjectArg<lumo::Dictionary>(result);
    // getRptList writes to the result without a check, so a missing dictionary has to be stopped
    // here.
    if (!d) automation::raise(automation::err::ObjectNotSet, kReportSource);
    getRptList(h, vipObjectArg<QelRetailRpt::Bar>(bar), r, d);
    // The header and recordset may be new objects and are handed back; the result dictionary is
    // filled in place.
    header = automation::Variant(h);
    rs = automation::Variant(r);
    return {};
}

void VipQueryReport::builtLate(automation::Variant& result, automation::Variant& title, automation::Variant& property) {
    auto r = vipObjectArg<lumo::Dictionary>(result);
    auto t = vipObjectArg<lumo::Vector>(title);
    auto p = vipObjectArg<lumo::Dictionary>(property);
    builtRptTitleObject(r, t, p);
    title = automation::Variant(t);
    property = automation::Variant(p);
}

automation::Variant VipQueryReport::setRptPropertyLate(automation::Variant& property) {
    auto p = vipObjectArg<lumo::Dictionary>(property);
    setRptProperty(p);
    return {};
}

void VipQueryReport::setFilterLate(const automation::Variant& filter) {
    // Anything but a dictionary clears the filter, and the next getRptList is then refused.
    filter_ = vipObjectArg<lumo::Dictionary>(filter);
}

}  // namespace QelVipRpt
