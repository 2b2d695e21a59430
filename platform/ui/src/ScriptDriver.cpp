#include "ui/ScriptDriver.h"

#include "automation/StopRequest.h"
#include "ui/Application.h"

namespace ui {

void ScriptDriver::append(std::string_view script) {
    size_t a = 0;
    while (a <= script.size()) {
        size_t b = script.find('\n', a);
        if (b == std::string_view::npos) b = script.size();
        std::string line(script.substr(a, b - a));
        int number = nextNumber_++;
        if (!ScriptInterpreter::tokenize(line).empty()) lines_.push_back(Line{number, line});
        a = b + 1;
    }
}

bool ScriptDriver::step() {
    automation::stopIfRequested();
    if (lines_.empty()) return false;
    Line line = lines_.front();
    lines_.pop_front();
    size_t first = line.text.find_first_not_of(" \t");
    std::string shown = first == std::string::npos ? line.text : line.text.substr(first);
    try {
        interpreter_.run(line.text);
    } catch (const ScriptFailure& e) {
        std::string what = e.what();
        if (what.rfind("script line ", 0) == 0) throw;  // failed in a nested loop: already placed
        throw ScriptFailure("script line " + std::to_string(line.number) + " (" + shown + "): " + what);
    }
    return true;
}

}  // namespace ui
