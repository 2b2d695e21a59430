/*
 * Registers the classes of QelMCardManage, then BaseDataMaintain under two names, so that
 * late-bound callers of either name get the same class.
 */
#include "QelLSMBaseData/Registration.h"

#include "QelLSMBaseData/BaseDataMaintain.h"
#include "QelMCardManage/Registration.h"
#include "automation/Registry.h"

namespace QelLSMBaseData {

void registerClasses() {
    QelMCardManage::registerClasses();
    automation::Registry::instance().addClass<BaseDataMaintain>("QelLSMBaseData.BaseDataMaintain",
                                                                {"ZarLSMBaseData.BaseDataMaintain"});
}

}  // namespace QelLSMBaseData
