/*
 * Puts NameList and Data into the shared registry under names prefixed with kLibraryName, then
 * lets QelSubClassLib add its own classes, since NameList::attach hooks windows through its
 * SubClass.
 */
#if defined(ZARNLLIB_OLDER_BUILD)
#include "ZarNLLib/Registration.h"
#else
#include "ZarNLLib2/Registration.h"
#endif

#include <string>

#include "QelSubClassLib/Registration.h"
#include "ZarNLLib2/Data.h"
#include "ZarNLLib2/NameList.h"
#include "automation/Registry.h"

namespace ZARNLLIB_NAMESPACE {

void registerClasses() {
    auto& registry = automation::Registry::instance();
    registry.addClass<NameList>(std::string(kLibraryName) + ".NameList");
    registry.addClass<Data>(std::string(kLibraryName) + ".Data");
    QelSubClassLib::registerClasses();
}

}  // namespace ZARNLLIB_NAMESPACE
