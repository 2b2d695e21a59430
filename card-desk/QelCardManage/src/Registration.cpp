#include "QelCardManage/Registration.h"

#include "QelCardManage/Application.h"
#include "automation/Registry.h"

namespace QelCardManage {

void registerClasses() {
    automation::Registry::instance().addClass<Application>("QelCardManage.Application", {"ZarCardManage.Application"});
}

}  // namespace QelCardManage
