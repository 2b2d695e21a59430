#pragma once
// The member reports' catalogue: ids 10901 to 10906 with their report
// classes and filter forms, no drill-down, and no message for a failure
// inside ShowFilter. "QelVipRpt.Application" is the report framework's
// runner over it; tests create the forms and reports through it.
//
//   auto form = QelRetailRpt::createFilterForm(QelVipRpt::memberCatalogue(), 10904);
namespace QelRetailRpt {
struct ReportCatalogue;
}

namespace QelVipRpt {

const QelRetailRpt::ReportCatalogue& memberCatalogue();

}  // namespace QelVipRpt
