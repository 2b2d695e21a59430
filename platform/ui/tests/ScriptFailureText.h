#pragma once
// What a script's line fails with, for tests of what the driver says.
#include <string>

#include "ui/Session.h"

namespace uitest {

// The failure's text, or "(no failure)" when the line ran.
inline std::string failureOf(ui::Session& s, const std::string& line) {
    try {
        s.run(line);
    } catch (const ui::ScriptFailure& e) {
        return e.what();
    }
    return "(no failure)";
}

}  // namespace uitest
