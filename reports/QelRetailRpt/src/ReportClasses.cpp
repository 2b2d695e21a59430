/*
 * Turns a report id into its report object and its filter form in two steps: a catalogue row gives
 * the class and form names, and a factory table gives the object for a name. The tables are filled
 * by registerReportClass and registerFilterForm, which must have run for a name before
 * createReport or createFilterForm needs it. The overloads without a catalogue use the retail one.
 */
#include "QelRetailRpt/ReportClasses.h"

#include <map>

#include "QelRetailRpt/IQueryReport.h"
#include "QelRetailRpt/RptFilterForm.h"
#include "automation/CaseInsensitive.h"
#include "automation/Error.h"

namespace QelRetailRpt {

namespace {

constexpr ReportTableRow kRetailReports[] = {
    {10601, "Rpt10601", "frmFilter10601"}, {10801, "Rpt10801", "frmFilter10801"}, {10802, "Rpt10802", "frmFilter10802"},
    {10803, "Rpt10803", "frmFilter10803"}, {10804, "Rpt10804", "frmFilter10804"}, {10805, "Rpt10805", "frmFilter10805"},
    {10808, "Rpt10808", "frmFilter10808"}, {10809, "rpt10809", "frmFilter10809"}, {10818, "Rpt10818", "frmFilter10818"},
};

const ReportTableRow* rowOf(const ReportCatalogue& catalogue, int32_t id) {
    for (const ReportTableRow& row : catalogue.reports)
        if (row.id == id) return &row;
    return nullptr;
}

template <class F>
std::map<std::string, F>& factories() {
    // One table exists per factory type, so a report and a form could share a name without
    // clashing. Being a local static, it is built on first use, which lets registrations run at
    // any point of start-up.
    static std::map<std::string, F> table;
    return table;
}

template <class F>
void put(std::string_view name, F factory) {
    // A later registration under the same name replaces the earlier one, and an empty factory
    // removes it.
    if (factory) factories<F>()[automation::asciiLowerCopy(name)] = std::move(factory);
    else factories<F>().erase(automation::asciiLowerCopy(name));
}

template <class F>
auto make(const char* name, const char* what) -> decltype(std::declval<F>()()) {
    // The key is lowered here as in put, so the catalogue's "rpt10809" finds a factory registered
    // as "Rpt10809".
    auto it = factories<F>().find(automation::asciiLowerCopy(name));
    if (it == factories<F>().end())
        automation::raise(automation::err::CannotCreateObject, "QelRetailRpt",
                          std::string(what) + " " + name + " 尚未安装");
    return it->second();
}

}  // namespace

const ReportCatalogue& retailCatalogue() {
    static const ReportCatalogue catalogue{"QelRetailRpt.Application", kRetailReports, true};
    return catalogue;
}

void registerReportClass(std::string_view className, ReportFactory factory) { put(className, std::move(factory)); }
void registerFilterForm(std::string_view formName, FilterFormFactory factory) { put(formName, std::move(factory)); }

std::string reportClassName(const ReportCatalogue& catalogue, int32_t rptId) {
    const ReportTableRow* row = rowOf(catalogue, rptId);
    return row ? row->className : "";
}

std::string filterFormName(const ReportCatalogue& catalogue, int32_t rptId) {
    const ReportTableRow* row = rowOf(catalogue, rptId);
    return row ? row->formName : "";
}

std::shared_ptr<IQueryReport> createReport(const ReportCatalogue& catalogue, int32_t rptId) {
    const ReportTableRow* row = rowOf(catalogue, rptId);
    // An id outside the catalogue gives nullptr, whereas a listed id whose class was not
    // registered raises CannotCreateObject; callers have to handle both.
    return row ? make<ReportFactory>(row->className, "报表") : nullptr;
}

std::shared_ptr<RptFilterForm> createFilterForm(const ReportCatalogue& catalogue, int32_t rptId) {
    const ReportTableRow* row = rowOf(catalogue, rptId);
    return row ? make<FilterFormFactory>(row->formName, "过滤窗体") : nullptr;
}

std::string reportClassName(int32_t rptId) { return reportClassName(retailCatalogue(), rptId); }
std::string filterFormName(int32_t rptId) { return filterFormName(retailCatalogue(), rptId); }
std::shared_ptr<IQueryReport> createReport(int32_t rptId) { return createReport(retailCatalogue(), rptId); }
std::shared_ptr<RptFilterForm> createFilterForm(int32_t rptId) { return createFilterForm(retailCatalogue(), rptId); }

}  // namespace QelRetailRpt
