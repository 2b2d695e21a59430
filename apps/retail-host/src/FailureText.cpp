#include "FailureText.h"

#include <optional>

#include "HostText.h"
#include "automation/Error.h"
#include "host/FailureCauses.h"
#include "ui/ToldMessages.h"
#include "ui/VisibleText.h"

namespace retailhost {
namespace {

// The caller's sentence, the cause, and the detail after its translated
// label (its mark filled with nothing): laid out by shownLines, not passed
// to tr as an argument, whose line breaks and tabs would show as escapes.
std::string joined(std::string text, const std::optional<std::string>& cause, const std::string& detail) {
    if (cause) text += (text.empty() ? "" : "\n  ") + shown(*cause);
    return text + (text.empty() ? "" : "\n  ") + tr("详细信息: {}", {""}) + shownLines(detail);
}

}  // namespace

std::string failureText(const std::string& what, const std::exception& error) {
    if (dynamic_cast<const HostFailure*>(&error)) return what.empty() ? error.what() : what + "\n  " + error.what();
    const host::FailureFacts failure = host::failureFactsOf(error);
    if (host::toldAsItStands(failure)) return what.empty() ? failure.text : what + "\n  " + failure.text;
    return joined(what, host::failureCause(failure), failure.detail());
}

std::optional<std::string> knownFailureText(const automation::ErrorState& error) {
    const host::FailureFacts failure = host::failureFactsOf(error);
    if (host::toldAsItStands(failure)) return failure.text;
    auto cause = host::failureCause(failure);
    if (!cause) return std::nullopt;
    return joined({}, cause, failure.detail());
}

void showOnMessageLine(ui::Label& line, const std::string& text) {
    // Laid out as the clerk reads it: a cause, its detail on a line of its
    // own, an engine's hint indented there, with no tab to show as an escape.
    const std::string shown = ui::visibleText(text, ui::LineBreaks::Keep);
    line.setCaption(shown);
    ui::noteToldMessage(ui::MessageRoad::MessageLine, shown);
}

void sayOnCommandLine(std::ostream& out, const std::string& text) {
    ui::noteToldMessage(ui::MessageRoad::CommandLine, text);
    out << text << '\n';
}

}  // namespace retailhost
