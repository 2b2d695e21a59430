/*
 * Asks the user for a text or a number with a modal form. Both entry points load their form and
 * hand it to one shared routine, which fills it, shows it through the dialog host and reads the
 * result from the form itself. The caller's variant is written only after a confirmed answer.
 */
#include "InputDialogs.h"

#include <optional>
#include <string>

#include "DialogBridge.h"
#include "frmInput.h"
#include "frmInputNumber.h"
#include "ui/Application.h"
#include "ui/Keyboard.h"
#include "vb/Numbers.h"

namespace ZarVBF {

using automation::Variant;

namespace {

// Runs one input dialog: the answer is typed over the box's text (unless it
// is the text already there) and confirmed with Enter, or cancelled with
// Esc, as the user would do it.
template <class Dialog>
std::optional<std::string> runInput(Dialog& dlg, const std::string& title, const std::string& name,
                                    const std::string& start) {
    // Unloads the form on every way out, exceptions included. The returned text is built before
    // this destructor runs, so it does not depend on the form any more.
    struct UnloadAtEnd {
        Dialog& d;
        ~UnloadAtEnd() {
            try {
                d.unload();
            } catch (...) {
                // A destructor: the dialog goes with its last reference.
            }
        }
    } unloadAtEnd{dlg};
    dlg.setCaption(title);
    dlg.lbl.setCaption(name);
    dlg.txt.setText(start);
    showThroughDialogHost(
        dlg,
        [&dlg] {
            ui::DialogRequest r;
            r.kind = ui::DialogKind::InputBox;
            r.title = dlg.caption();
            r.text = dlg.lbl.caption();
            r.defaultText = dlg.txt.text();
            r.style = ui::vbOKCancel;
            return r;
        },
        [&dlg](const ui::DialogAnswer& answer) {
            auto& a = ui::app();
            if (answer.cancelled()) {
                for (const auto& k : ui::parseSendKeys("{ESC}")) a.pressKey(k);
                return;
            }
            // The keys go to the focused control, so the text box must have the focus before the
            // answer is typed.
            if (a.focusedControl() != &dlg.txt && dlg.txt.canReceiveFocus()) dlg.txt.setFocus();
            if (answer.text != dlg.txt.text()) typeOverText(answer.text);
            for (const auto& k : ui::parseSendKeys("{ENTER}")) a.pressKey(k);
        });
    // Confirmation is read from the form's tag, not from the host's answer, so the form's own code
    // has the last word.
    if (!dlg.isLoaded() || dlg.tag() != "OK") return std::nullopt;
    return dlg.txt.text();
}

}  // namespace

bool inputString(std::string_view title, std::string_view name, Variant& v, int32_t maxLength) {
    std::string start = v.toString();
    auto dlg = ui::defaultInstance<frmInput>();
    dlg->load();
    // The limit is in place before runInput sets the starting text; 0 or less leaves the form's
    // own limit.
    if (maxLength > 0) dlg->txt.setMaxLength(maxLength);
    auto entered = runInput(*dlg, std::string(title), std::string(name), start);
    if (!entered) return false;
    v = Variant(*entered);
    return true;
}

bool inputNumber(std::string_view title, std::string_view name, Variant& v) {
    std::string start = v.toString();
    auto dlg = ui::defaultInstance<frmInputNumber>();
    dlg->load();
    auto entered = runInput(*dlg, std::string(title), std::string(name), start);
    if (!entered) return false;
    // Val reads the leading number, so "12abc" gives 12 and text without a number gives 0.
    v = Variant(vb::Val(*entered));
    return true;
}

}  // namespace ZarVBF
