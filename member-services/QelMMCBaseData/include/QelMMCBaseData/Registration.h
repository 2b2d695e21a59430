#pragma once
// Registers VIPMaintain under "QelMMCBaseData.VIPMaintain" and the name the
// lookup lists create it by, "ZarMMCBaseData.VIPMaintain", together with
// the member-card classes and database functions it relies on
// (QelMCardManage::registerClasses). Calling it again changes nothing.

namespace QelMMCBaseData {

void registerClasses();

}  // namespace QelMMCBaseData
