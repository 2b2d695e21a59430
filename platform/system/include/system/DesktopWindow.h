#pragma once
// Properties of the desktop window: named object references that any code
// of the process can look up. The host publishes its process-wide property
// bag here under the decimal process id ("4711"), and the components read
// it back by that name. The window keeps the objects alive until they are
// removed; a name never set gives Nothing (never a stale reference).
#include <cstdint>
#include <string>
#include <string_view>

#include "automation/Variant.h"

namespace sys {

class DesktopWindow {
public:
    static void setProperty(std::string_view name, automation::ObjectPtr object);
    // The object under the name, nullptr when none is set.
    static automation::ObjectPtr property(std::string_view name);
    // False when no property had the name.
    static bool removeProperty(std::string_view name);
};

// The id of this process (what GetCurrentProcessId answers).
int32_t currentProcessId();
// The name of this process's property bag on the desktop window.
std::string propertyBagName();

}  // namespace sys
