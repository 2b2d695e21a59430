/*
 * Publishes the library's classes for late-bound use. registerClasses puts the application, the
 * bar and the two contract classes into the automation registry under their ProgIDs, then calls
 * the register functions of the reports and filter forms. The two classInfo methods give the
 * member names the contracts answer to.
 */
#include "QelRetailRpt/Registration.h"

#include "QelRetailRpt/Application.h"
#include "QelRetailRpt/Bar.h"
#include "QelRetailRpt/IQueryReport.h"
#include "RetailFilterForm.h"
#include "RetailReports.h"
#include "automation/Registry.h"

namespace QelRetailRpt {

const automation::ClassInfo& QueryReportContract::classInfo() const {
    // Built on the first call and shared by every instance; the quoted names are what late-bound
    // callers look up, so renaming one breaks them while the C++ still compiles.
    static const automation::ClassInfo info =
        automation::ClassInfo::build<QueryReportContract>("IQueryReport", [](auto& c) {
            c.method("BuiltRptTitleObject", &QueryReportContract::builtLate);
            c.method("GetRptList", &QueryReportContract::getRptListLate);
            c.method("SetRptProperty", &QueryReportContract::setRptPropertyLate);
            c.property("Filter", &QueryReportContract::nothing);
            c.property("rs", &QueryReportContract::nothing);
        });
    return info;
}

const automation::ClassInfo& ReportFilterContract::classInfo() const {
    static const automation::ClassInfo info =
        automation::ClassInfo::build<ReportFilterContract>("IReportFilter", [](auto& c) {
            c.method("CheckFilter", &ReportFilterContract::checkFilter);
            c.method("InitControls", &ReportFilterContract::initControls);
        });
    return info;
}

void registerClasses() {
    auto& registry = automation::Registry::instance();
    registry.addClass<Application>("QelRetailRpt.Application");
    registry.addClass<Bar>("QelRetailRpt.Bar");
    registry.addClass<QueryReportContract>("QelRetailRpt.IQueryReport");
    registry.addClass<ReportFilterContract>("QelRetailRpt.IReportFilter");
    registerRpt10601();
    registerRpt10801();
    registerRpt10802();
    registerRpt10803();
    registerRpt10804();
    registerRpt10805();
    registerRpt10808();
    registerRpt10809();
    registerRpt10818();
    registerFrmFilter10601();
    registerFrmFilter10801();
    registerFrmFilter10802();
    registerFrmFilter10803();
    registerFrmFilter10804();
    registerFrmFilter10805();
    // One call covers 10808 and 10809, which have no register function of their own for the form.
    registerGroupedQueryFilters();
    registerFrmFilter10818();
}

}  // namespace QelRetailRpt
