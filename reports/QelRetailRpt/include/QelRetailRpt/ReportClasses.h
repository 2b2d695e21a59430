#pragma once
// The tables behind a report id: its report class (created by the runner)
// and its filter form (created by the filter dispatcher). A report library
// has one catalogue: the retail one holds 10601, 10801 to 10805, 10808,
// 10809 and 10818; the member library brings its own (10901 to 10906) and
// runs it with the same runner (Application(catalogue)). Each class or form
// registers its factory under its own name when it is built. An id whose
// class or form is not registered fails at creation with error 429 naming
// what is missing.
//
//   QelRetailRpt::registerReportClass("Rpt10801", [] { return std::make_shared<Rpt10801>(); });
//   QelRetailRpt::registerFilterForm("frmFilter10801", [] { return std::make_shared<frmFilter10801>(); });
//   auto report = QelRetailRpt::createReport(QelRetailRpt::retailCatalogue(), 10801);
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace QelRetailRpt {

class IQueryReport;
class RptFilterForm;

using ReportFactory = std::function<std::shared_ptr<IQueryReport>()>;
using FilterFormFactory = std::function<std::shared_ptr<RptFilterForm>()>;

// Report id, its class, its filter form.
struct ReportTableRow {
    int32_t id;
    const char* className;
    const char* formName;
};

// The reports of one runner and the runner's ways.
struct ReportCatalogue {
    const char* source;  // the runner's programmatic identifier, the source of its errors
    std::span<const ReportTableRow> reports;
    bool drillDown;  // false: GetDetailReport answers Nothing for every row
};

// The retail runner's catalogue ("QelRetailRpt.Application").
const ReportCatalogue& retailCatalogue();

// Replaces what was registered under the name (nullptr removes it). Names
// are shared by every catalogue: they differ from library to library.
void registerReportClass(std::string_view className, ReportFactory factory);
void registerFilterForm(std::string_view formName, FilterFormFactory factory);

// The class / form name of a report id; "" for an id outside the catalogue.
std::string reportClassName(const ReportCatalogue& catalogue, int32_t rptId);
std::string filterFormName(const ReportCatalogue& catalogue, int32_t rptId);
std::string reportClassName(int32_t rptId);  // the retail catalogue's
std::string filterFormName(int32_t rptId);

// A new report object / filter form of the id: nullptr for an id outside
// the catalogue; error 429 when the id's class or form is not registered.
std::shared_ptr<IQueryReport> createReport(const ReportCatalogue& catalogue, int32_t rptId);
std::shared_ptr<RptFilterForm> createFilterForm(const ReportCatalogue& catalogue, int32_t rptId);
std::shared_ptr<IQueryReport> createReport(int32_t rptId);  // the retail catalogue's
std::shared_ptr<RptFilterForm> createFilterForm(int32_t rptId);

}  // namespace QelRetailRpt
