/*
 * Ties the member report ids to class and form names and registers what stands behind those names.
 * registerClasses adds the runner, which works over the catalogue defined here, then the six
 * reports and their six filter forms.
 */
#include "QelVipRpt/Registration.h"

#include "QelVipRpt/MemberCatalogue.h"

#include "MemberReports.h"
#include "QelRetailRpt/Application.h"
#include "QelRetailRpt/ReportClasses.h"
#include "VipFilterForm.h"
#include "automation/Registry.h"

namespace QelVipRpt {

namespace {

// The names are plain text, so they must match the registered ones exactly: 10904 leads to
// "Rpt10904" and to "frmFilter10904", which registerFrmFilter10904 registers.
constexpr QelRetailRpt::ReportTableRow kMemberReports[] = {
    {10901, "Rpt10901", "frmFilter10901"}, {10902, "Rpt10902", "frmFilter10902"}, {10903, "Rpt10903", "frmFilter10903"},
    {10904, "Rpt10904", "frmFilter10904"}, {10905, "Rpt10905", "frmFilter10905"}, {10906, "Rpt10906", "frmFilter10906"},
};

// The member runner: no drill-down, and a failure inside ShowFilter ends it
// without a message.
const QelRetailRpt::ReportCatalogue kMemberCatalogue{"QelVipRpt.Application", kMemberReports, false};

}  // namespace

const QelRetailRpt::ReportCatalogue& memberCatalogue() { return kMemberCatalogue; }

void registerClasses() {
    automation::Registry::instance().add("QelVipRpt.Application",
                                         [] { return std::make_shared<QelRetailRpt::Application>(kMemberCatalogue); });
    registerRpt10901();
    registerRpt10902();
    registerRpt10903();
    registerRpt10904();
    registerRpt10905();
    registerRpt10906();
    registerFrmFilter10901();
    registerFrmFilter10902();
    registerFrmFilter10903();
    registerFrmFilter10904();
    registerFrmFilter10905();
    registerFrmFilter10906();
}

}  // namespace QelVipRpt
