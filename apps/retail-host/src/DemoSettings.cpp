#include "DemoSettings.h"

#include <stdexcept>

#include "system/SettingsStore.h"

#ifndef RETAIL_HOST_DEMO_SETTINGS
#define RETAIL_HOST_DEMO_SETTINGS ""
#endif

namespace retailhost {
namespace {

constexpr const char* DemoKey = "HKLM\\SOFTWARE\\Tessary\\Retail\\Demo";

std::string text(const sys::SettingsStore& store, const char* name) {
    auto v = store.value(DemoKey, name);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string();
}

}  // namespace

std::filesystem::path DemoSettings::builtInFile() { return RETAIL_HOST_DEMO_SETTINGS; }

DemoSettings DemoSettings::read(const std::filesystem::path& file) {
    std::filesystem::path path = file.empty() ? builtInFile() : file;
    if (path.empty() || !std::filesystem::is_regular_file(path))
        throw std::runtime_error("The demo settings file is missing: " + path.string());
    sys::SettingsStore store(path);
    DemoSettings s{text(store, "User"), text(store, "Password"), text(store, "ShopName")};
    if (s.user.empty() || s.password.empty())
        throw std::runtime_error("The demo settings " + path.string() + " name no demo user and password.");
    return s;
}

}  // namespace retailhost
