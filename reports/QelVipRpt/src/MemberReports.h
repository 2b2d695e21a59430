#pragma once
// The member reports: rows of the report base of the retail reports
// (QelRetailRpt/QueryReport.h) over the member report-data service
// ("QelMVipRpt.GLData") and this library's helper module; each report class
// registers itself in the report tables (ReportClasses.h).
#include "QelRetailRpt/QueryReport.h"
#include "QelRetailRpt/ReportClasses.h"

namespace QelVipRpt {

using QelRetailRpt::QueryReport;
using QelRetailRpt::QueryReportDefinition;
using QelRetailRpt::RptColumn;
using QelRetailRpt::RptPropertyRow;

inline constexpr const char* kMemberDataService = "QelMVipRpt.GLData";

// The member reports' helper module (MRpt.h).
const QelRetailRpt::ReportModule& memberModule();

void registerRpt10901();
void registerRpt10902();
void registerRpt10903();
void registerRpt10904();
void registerRpt10905();
void registerRpt10906();

}  // namespace QelVipRpt
