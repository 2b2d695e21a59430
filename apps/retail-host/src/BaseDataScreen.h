#pragma once
// The retail base-data windows that the console offers no function for
// (counters 621, salesclerks 622): menu entry "base 621" after login, or
// `retail-host run base 621 --script FILE`. They open through
// "QelLSBaseData.BaseDataManage" as the console's functions do; a new
// window is a row of entries().
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "FormRun.h"
#include "Prompter.h"

namespace retailhost {

class BaseDataScreen {
public:
    static constexpr const char* RunName = "base";

    struct Entry {
        int32_t type;
        const char* caption;
    };
    static const std::vector<Entry>& entries();
    // The entry of a type, nullptr when the menu offers none.
    static const Entry* find(int32_t type);

    // As windows or in the terminal, after its right.
    static FormRun::Ran runInTerminal(int32_t type, Prompter& prompter);
    // Under a script of ui commands: 0, or 1 when the script failed.
    static int runWithScript(int32_t type, const std::string& script, std::ostream& out);
};

}  // namespace retailhost
