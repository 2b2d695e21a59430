#pragma once
// The About box of the system menu's About item: the program icon, the
// program's name and version, a copyright line and an OK button, drawn as
// the main window is drawn.
#include <filesystem>

#include "SkinFont.h"
#include "Surface.h"

namespace QelCloudClient {

class AboutBox {
public:
    static constexpr const char* Caption = "关于 QelCloudClient";
    static constexpr const char* NameLine = "QelCloudClient 1.0 版";
    static constexpr const char* CopyrightLine = "版权所有 (C) 2024";
    static constexpr const char* OkText = "确定";
    static constexpr Size ClientSize{255, 93};

    static Surface render(FontEngine& engine, const std::filesystem::path& fontFile);
};

}  // namespace QelCloudClient
