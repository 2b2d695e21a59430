#pragma once
// The tables behind a report id: its report class (created by the runner)
// and its filter form (created by the filter dispatcher). The ids and the
// class and form names are fixed (10601, 10801 to 10805, 10808, 10809,
// 10818); each class or form registers its factory under its own name when
// it is built. An id whose class or form is not registered fails at
// creation with error 429 naming what is missing.
//
//   QelRetailRpt::registerReportClass("Rpt10801", [] { return std::make_shared<Rpt10801>(); });
//   QelRetailRpt::registerFilterForm("frmFilter10808", [] { return std::make_shared<frmFilter10808>(); });
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace QelRetailRpt {

class IQueryReport;
class RptFilterForm;

using ReportFactory = std::function<std::shared_ptr<IQueryReport>()>;
using FilterFormFactory = std::function<std::shared_ptr<RptFilterForm>()>;

// Replaces what was registered under the name (nullptr removes it).
void registerReportClass(std::string_view className, ReportFactory factory);
void registerFilterForm(std::string_view formName, FilterFormFactory factory);

// The class / form name of a report id; "" for an id outside the tables.
std::string reportClassName(int32_t rptId);
std::string filterFormName(int32_t rptId);

// A new report object / filter form of the id: nullptr for an id outside
// the table; error 429 when the id's class or form is not registered.
std::shared_ptr<IQueryReport> createReport(int32_t rptId);
std::shared_ptr<RptFilterForm> createFilterForm(int32_t rptId);

}  // namespace QelRetailRpt
