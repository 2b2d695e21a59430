/*
 * Sets up the report service: the card-management classes first, then the report procedures, then
 * GLData under its creatable name.
 */
#include "QelMVipRpt/Registration.h"

#include "QelMCardManage/Registration.h"
#include "QelMVipRpt/GLData.h"
#include "automation/Registry.h"
#include "schema/MemberReportProcedures.h"

namespace QelMVipRpt {

void registerClasses() {
    QelMCardManage::registerClasses();
    schema::registerMemberReportProcedures();
    automation::Registry::instance().addClass<GLData>("QelMVipRpt.GLData");
}

}  // namespace QelMVipRpt
