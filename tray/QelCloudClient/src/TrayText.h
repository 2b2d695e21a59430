#pragma once
// The tray program's words in the user's language: Simplified Chinese, the
// key of each text; English where the settings say so, as for the other
// programs ("Language"="en" under HKCU\Software\Tessary\Retail). The tray
// loads no host, so its few texts and their translations live here. A text
// without a translation is said as written.
//
//     out << trayText("没有这个命令: {}", {word});   // unknown command: sing
#include <initializer_list>
#include <string>
#include <string_view>

namespace QelCloudClient {

// The text in the user's language, each "{}" replaced by the next value.
std::string trayText(std::string_view chinese, std::initializer_list<std::string> values = {});

}  // namespace QelCloudClient
