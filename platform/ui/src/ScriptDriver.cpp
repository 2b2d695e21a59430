#include "ui/ScriptDriver.h"

#include "ScriptNames.h"
#include "automation/StopRequest.h"
#include "ui/Application.h"
#include "ui/Texts.h"

namespace ui {

namespace {

// A failure already placed at its script line (one that failed in a nested loop).
class PlacedFailure : public ScriptFailure {
public:
    using ScriptFailure::ScriptFailure;
};

}  // namespace

void ScriptDriver::append(std::string_view script) {
    size_t a = 0;
    while (a <= script.size()) {
        size_t b = script.find('\n', a);
        if (b == std::string_view::npos) b = script.size();
        std::string line(script.substr(a, b - a));
        int number = nextNumber_++;
        // A line that cannot be read (a quote left open) is kept: it fails
        // where it runs, named by its number, as any other failing line.
        if (!scriptWords(line, true).empty()) lines_.push_back(Line{number, line});
        a = b + 1;
    }
}

bool ScriptDriver::step() {
    if (automation::stopRequested()) app().noteRunEnding();
    automation::stopIfRequested();
    if (lines_.empty()) return false;
    Line line = lines_.front();
    lines_.pop_front();
    // Looked at before the line runs (it may close the form) and after (it
    // may move the focus into a password box).
    LineSecrets secrets = ScriptInterpreter::secretsOf(line.text);
    try {
        interpreter_.run(line.text);
    } catch (const PlacedFailure&) {
        throw;
    } catch (const ScriptFailure& e) {
        secrets.add(ScriptInterpreter::secretsOf(line.text));
        size_t first = secrets.shown.find_first_not_of(" \t");
        std::string shown = first == std::string::npos ? secrets.shown : secrets.shown.substr(first);
        throw PlacedFailure(uiText("脚本第 {} 行“{}”：", {std::to_string(line.number), shown}) +
                            secrets.masked(e.what()));
    }
    return true;
}

}  // namespace ui
