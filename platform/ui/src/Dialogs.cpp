/*
 * Builds requests for message, input and file dialogs, hands them to the application's dialog host
 * and turns the answer into a button code or a string. The message box helpers read one style
 * integer: its low three bits choose the button set, bits 4 to 6 the icon, bits 8 and 9 the
 * default button. Names, default and closing answer are all worked out from the same button list,
 * so they agree on which buttons a style has.
 */
#include "ui/Dialogs.h"

#include "automation/CaseInsensitive.h"
#include "ui/Application.h"
#include "ui/ButtonCaptions.h"

namespace ui {

std::vector<std::pair<std::string, int>> messageBoxButtons(int style) {
    // A value with no case gives a lone OK, so the list is never empty; messageBoxDefault relies
    // on that when it falls back to the first entry.
    switch (style & 7) {
        case vbOKCancel: return {{"OK", vbOK}, {"Cancel", vbCancel}};
        case vbAbortRetryIgnore: return {{"Abort", vbAbort}, {"Retry", vbRetry}, {"Ignore", vbIgnore}};
        case vbYesNoCancel: return {{"Yes", vbYes}, {"No", vbNo}, {"Cancel", vbCancel}};
        case vbYesNo: return {{"Yes", vbYes}, {"No", vbNo}};
        case vbRetryCancel: return {{"Retry", vbRetry}, {"Cancel", vbCancel}};
        default: return {{"OK", vbOK}};
    }
}

std::optional<int> messageBoxButtonNamed(int style, std::string_view word) {
    // Full names and shown captions are tried on every button before single letters. With
    // vbYesNoCancel, "n" fails the first loop and gives vbNo in the second.
    const auto buttons = messageBoxButtons(style);
    for (const auto& [name, code] : buttons)
        if (automation::iequals(name, word) || automation::iequals(buttonText(code, app().language()), word))
            return code;
    // A letter: the first of the button's constant name, its access key ("y", "n").
    for (const auto& [name, code] : buttons)
        if (word.size() == 1 && automation::iequals(name.substr(0, 1), word)) return code;
    return std::nullopt;
}

bool namesDialogButton(std::string_view word, int code) {
    const char* constant = code == vbOK ? "OK" : code == vbCancel ? "Cancel" : "";
    return automation::iequals(word, constant) || automation::iequals(buttonText(code, app().language()), word);
}

std::string messageBoxButtonList(int style) {
    std::string list;
    for (const auto& [name, code] : messageBoxButtons(style)) {
        const std::string shown = buttonText(code, app().language());
        // A caption that differs from the constant name is followed by that name in brackets, so
        // both words messageBoxButtonNamed accepts can be read off the list.
        list += (list.empty() ? "" : " ") + shown + (shown == name ? "" : "(" + name + ")");
    }
    return list;
}

std::string messageBoxIcon(int style) {
    switch (style & 0x70) {
        case vbCritical: return "Critical";
        case vbQuestion: return "Question";
        case vbExclamation: return "Exclamation";
        case vbInformation: return "Information";
        default: return "";
    }
}

int messageBoxDefault(int style) {
    auto buttons = messageBoxButtons(style);
    // 0x100 gives 1, the second button: vbNo for vbYesNo. 0x300 gives 3, past even a set of three,
    // and falls back to the first.
    size_t which = static_cast<size_t>((style & 0x300) >> 8);
    if (which >= buttons.size()) which = 0;
    return buttons[which].second;
}

// Closing counts as Cancel where there is one, or as the only button. Yes/No and
// Abort/Retry/Ignore have neither, so closing gives no answer.
std::optional<int> messageBoxClosedAnswer(int style) {
    auto buttons = messageBoxButtons(style);
    for (const auto& [name, code] : buttons)
        if (code == vbCancel) return code;
    if (buttons.size() == 1) return buttons.front().second;
    return std::nullopt;
}

int MsgBox(std::string_view prompt, int buttons, std::string_view title) {
    DialogRequest r;
    r.kind = DialogKind::MessageBox;
    r.text = std::string(prompt);
    r.style = buttons;
    r.title = title.empty() ? app().title() : std::string(title);
    return app().dialogHost().show(r).button;
}

std::string InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) {
    DialogRequest r;
    r.kind = DialogKind::InputBox;
    r.text = std::string(prompt);
    r.title = title.empty() ? app().title() : std::string(title);
    r.defaultText = std::string(defaultText);
    r.style = vbOKCancel;
    DialogAnswer a = app().dialogHost().show(r);
    // A cancelled box and an empty entry both come back as an empty string; a caller that must
    // tell them apart needs ShowDialog's full answer.
    return a.cancelled() ? std::string() : a.text;
}

namespace {
std::string fileDialog(DialogKind kind, std::string_view title, std::string_view filter, std::string_view dir,
                       std::string_view fileName) {
    DialogRequest r;
    r.kind = kind;
    r.title = std::string(title);
    r.filter = std::string(filter);
    r.initialDirectory = std::string(dir);
    r.defaultText = std::string(fileName);
    r.style = vbOKCancel;
    DialogAnswer a = app().dialogHost().show(r);
    return a.cancelled() ? std::string() : a.text;
}
}  // namespace

std::string ShowOpenFile(std::string_view title, std::string_view filter, std::string_view dir, std::string_view name) {
    return fileDialog(DialogKind::OpenFile, title, filter, dir, name);
}

std::string ShowSaveFile(std::string_view title, std::string_view filter, std::string_view dir, std::string_view name) {
    return fileDialog(DialogKind::SaveFile, title, filter, dir, name);
}

DialogAnswer ShowDialog(const DialogRequest& request) { return app().dialogHost().show(request); }

}  // namespace ui
