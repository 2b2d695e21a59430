#pragma once
// The demo shop's own settings (apps/retail-host/demo/demo.settings, or the
// file given with --demo-settings): its login and name, under
// HKLM\SOFTWARE\Tessary\Retail\Demo as "User", "Password" and "ShopName".
#include <filesystem>
#include <string>

namespace retailhost {

struct DemoSettings {
    std::string user;
    std::string password;
    std::string shopName;

    // The file built into the program, or `file` when given. Error
    // (std::runtime_error) when the file or its login is missing.
    static DemoSettings read(const std::filesystem::path& file = {});
    static std::filesystem::path builtInFile();
};

}  // namespace retailhost
