#include "QelLSBaseData/Registration.h"

#include "QelLSBaseData/BaseDataManage.h"
#include "automation/Registry.h"

namespace QelLSBaseData {

void registerClasses() {
    automation::Registry::instance().addClass<BaseDataManage>("QelLSBaseData.BaseDataManage",
                                                              {"ZarLSBaseData.BaseDataManage"});
}

}  // namespace QelLSBaseData
