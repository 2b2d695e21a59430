#pragma once
// Every dialog of the system goes through one dialog host: message boxes,
// input boxes, file dialogs and the host's pickers (and the alerts of the
// helper-function object, which are message boxes). The host in use records
// each dialog and asks the driver for the answer: the test script ("answer
// Yes") or the person at the terminal. A dialog nobody answers fails the
// running script with the dialog's text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Types.h"

namespace ui {

enum class DialogKind { MessageBox, InputBox, OpenFile, SaveFile, Picker };

struct DialogRequest {
    DialogKind kind = DialogKind::MessageBox;
    std::string title;
    std::string text;                  // prompt or message
    std::string detail;                // further text the dialog can show (the error dialog's code,
                                       // source and description)
    int style = 0;                     // MsgBox: buttons + icon + default button
    std::string defaultText;           // InputBox default, file dialog file name
    std::string filter;                // file dialogs: "Excel (*.xls)|*.xls"
    std::string initialDirectory;      // file dialogs
    std::vector<std::string> choices;  // pickers: the rows offered
    bool multiSelect = false;          // pickers
};

struct DialogAnswer {
    int button = vbOK;       // vbOK, vbCancel, vbYes, ...
    std::string text;        // InputBox text, file name
    std::vector<int> picks;  // pickers: chosen rows (0-based)
    bool cancelled() const { return button == vbCancel; }
};

struct DialogRecord {
    DialogRequest request;
    DialogAnswer answer;
    bool answered = false;
};

// The buttons a MsgBox style offers, by name ("OK", "Cancel", "Yes", ...)
// with their answer codes, in order.
std::vector<std::pair<std::string, int>> messageBoxButtons(int style);
// The button of a message box that `word` names: its constant name ("Yes"),
// the text it shows in the user's language ("是", ui/ButtonCaptions.h), in
// either case, or the first letter of its constant name alone ("y"), as
// the windows take it typed; nothing when it names none.
std::optional<int> messageBoxButtonNamed(int style, std::string_view word);
// Whether an answer to an input or file box names its button `code` (vbOK,
// vbCancel): by the constant's word ("OK", "Cancel") or by the caption the
// button shows in the screen's language ("确定", "取消"), so that a box is
// never answered with the text of its own button.
bool namesDialogButton(std::string_view word, int code);
// What the buttons are called where a person is told which there are: the
// text shown, with the constant name after it where they differ ("是(Yes) 否(No)").
std::string messageBoxButtonList(int style);
// "Information", "Question", "Exclamation", "Critical" or "".
std::string messageBoxIcon(int style);
// The answer code of the default button.
int messageBoxDefault(int style);
// The answer of a message box closed without choosing a button (Esc, the
// close box): Cancel where it has one, OK where OK is its only button;
// nothing where it must be answered (Yes/No, Abort/Retry/Ignore).
std::optional<int> messageBoxClosedAnswer(int style);

class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual DialogAnswer show(const DialogRequest& request) = 0;
};

// VB's MsgBox: returns vbOK, vbYes, vbNo, ...; an empty title takes the
// application's title.
int MsgBox(std::string_view prompt, int buttons = vbOKOnly, std::string_view title = {});
// VB's InputBox: the text entered, "" when cancelled.
std::string InputBox(std::string_view prompt, std::string_view title = {}, std::string_view defaultText = {});
// File dialogs: the chosen path, "" when cancelled.
std::string ShowOpenFile(std::string_view title, std::string_view filter = {}, std::string_view initialDirectory = {},
                         std::string_view fileName = {});
std::string ShowSaveFile(std::string_view title, std::string_view filter = {}, std::string_view initialDirectory = {},
                         std::string_view fileName = {});
// Any dialog, for the host's pickers.
DialogAnswer ShowDialog(const DialogRequest& request);

}  // namespace ui
