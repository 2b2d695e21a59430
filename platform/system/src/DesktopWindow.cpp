#include "system/DesktopWindow.h"

#include <unistd.h>

#include <mutex>
#include <unordered_map>

#include "automation/CaseInsensitive.h"

namespace sys {
namespace {

struct Properties {
    std::mutex mutex;
    std::unordered_map<std::string, automation::ObjectPtr, automation::CaseInsensitiveHash,
                       automation::CaseInsensitiveEqual>
        objects;
};

Properties& properties() {
    static Properties p;
    return p;
}

}  // namespace

void DesktopWindow::setProperty(std::string_view name, automation::ObjectPtr object) {
    auto& p = properties();
    std::lock_guard lock(p.mutex);
    if (object) p.objects[std::string(name)] = std::move(object);
    else p.objects.erase(std::string(name));
}

automation::ObjectPtr DesktopWindow::property(std::string_view name) {
    auto& p = properties();
    std::lock_guard lock(p.mutex);
    auto it = p.objects.find(std::string(name));
    return it == p.objects.end() ? nullptr : it->second;
}

bool DesktopWindow::removeProperty(std::string_view name) {
    auto& p = properties();
    std::lock_guard lock(p.mutex);
    return p.objects.erase(std::string(name)) > 0;
}

int32_t currentProcessId() { return static_cast<int32_t>(::getpid()); }

std::string propertyBagName() { return std::to_string(currentProcessId()); }

}  // namespace sys
