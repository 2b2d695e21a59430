/*
 * Takes the demo login and shop name out of a settings file, the caller's or the one whose path is
 * compiled in, and throws a HostFailure in the user's language when the file or the login is
 * missing.
 */
#include "DemoSettings.h"

#include <stdexcept>

#include "FailureText.h"
#include "HostText.h"
#include "system/SettingsStore.h"

#ifndef RETAIL_HOST_DEMO_SETTINGS
#define RETAIL_HOST_DEMO_SETTINGS ""
#endif

namespace retailhost {
namespace {

constexpr const char* DemoKey = "HKLM\\SOFTWARE\\Tessary\\Retail\\Demo";

// A value that is absent or not a string reads as empty, so read() meets both cases with one test.
std::string text(const sys::SettingsStore& store, const char* name) {
    auto v = store.value(DemoKey, name);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string();
}

}  // namespace

std::filesystem::path DemoSettings::builtInFile() { return RETAIL_HOST_DEMO_SETTINGS; }

DemoSettings DemoSettings::read(const std::filesystem::path& file) {
    std::filesystem::path path = file.empty() ? builtInFile() : file;
    if (path.empty() || !std::filesystem::is_regular_file(path))
        throw HostFailure(tr("找不到演示设置文件: {}", {path.string()}));
    sys::SettingsStore store(path);
    DemoSettings s{text(store, "User"), text(store, "Password"), text(store, "ShopName")};
    // An empty shop name passes; only the login is required.
    if (s.user.empty() || s.password.empty())
        throw HostFailure(tr("演示设置文件 {} 中没有演示用户和密码。", {path.string()}));
    return s;
}

}  // namespace retailhost
