/*
 * Registers the card management classes first, then this library's own class under two
 * programmatic identifiers.
 */
#include "QelMMCBaseData/Registration.h"

#include "QelMCardManage/Registration.h"
#include "QelMMCBaseData/VIPMaintain.h"
#include "automation/Registry.h"

namespace QelMMCBaseData {

void registerClasses() {
    QelMCardManage::registerClasses();
    automation::Registry::instance().addClass<VIPMaintain>("QelMMCBaseData.VIPMaintain",
                                                           {"ZarMMCBaseData.VIPMaintain"});
}

}  // namespace QelMMCBaseData
