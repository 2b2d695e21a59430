#pragma once
// Registers GLData under "QelMVipRpt.GLData" and the account set's member
// report procedures (schema::registerMemberReportProcedures). Calling it
// again changes nothing.

namespace QelMVipRpt {

void registerClasses();

}  // namespace QelMVipRpt
