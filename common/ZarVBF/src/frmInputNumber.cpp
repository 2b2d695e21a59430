/*
 * Builds the number dialog and filters what is typed into it. Each key press passes through
 * filterKey, which works out the text the key would produce and asks IsValidNumberText about it.
 * The focus handlers keep editing_ up to date, and that flag decides whether a half-typed number
 * is acceptable. IsValidNumberText is also published by name through classInfo.
 */
#include "frmInputNumber.h"

#include "Beep.h"
#include "ControlHelpers.h"
#include "ZarVBF/Language.h"
#include "automation/ClassInfo.h"
#include "automation/Convert.h"
#include "vb/Strings.h"

namespace ZarVBF {

frmInputNumber::frmInputNumber() : Form("frmInputNumber") {
    // A dialog of fixed size with a single border.
    setClientArea(4995, 1590);
    setBorderStyle(1);
    setStartUpPosition(ui::vbStartUpOwner);
    setCaption("Title");
    lbl.move(120, 150);
    lbl.setAutoSize(true);
    lbl.setCaption("Name");
    txt.move(120, 510, 4605, 315);
    txt.setText("0");
    btnOK.move(1202, 1065, 1000, 315);
    btnOK.setCaption("确定(&O)");
    btnOK.setDefault(true);
    // The change handler is attached further down, so the initial "0" set above does not enable
    // OK.
    btnOK.setEnabled(false);
    btnCancel.move(2792, 1065, 1000, 315);
    btnCancel.setCaption("取消(&C)");
    btnCancel.setCancel(true);

    onLoad([this] { loadFormTexts(*this); });
    txt.onChange([this] { btnOK.setEnabled(true); });
    txt.onGotFocus([this] {
        editing_ = true;
        selectCtrl(txt);
    });
    txt.onLostFocus([this] { editing_ = false; });
    txt.onKeyPress([this](int& keyAscii) { filterKey(keyAscii); });
    btnOK.onClick([this] {
        setTag("OK");
        hide();
    });
    btnCancel.onClick([this] { unload(); });
}

const automation::ClassInfo& frmInputNumber::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("frmInputNumber");
        i.inherit(Form::formMembers());
        automation::ClassBuilder<frmInputNumber> c(i);
        c.method("IsValidNumberText", &frmInputNumber::IsValidNumberText);
        return i;
    }();
    return info;
}

// A lone "-" passes while editing_ is true, but without the focus it has to pass parseNumber.
// "12-" is refused whatever parseNumber makes of it, because its last character is the sign.
bool frmInputNumber::IsValidNumberText(std::string_view text) const {
    std::string trimmed = vb::Trim(text);
    if (trimmed.empty()) return true;
    if (editing_ && (trimmed == "-" || trimmed == ".")) return true;
    return automation::parseNumber(text).has_value() && trimmed.back() != '-';
}

// Control characters below 32, such as backspace, pass unchecked. With "12" in the box, the caret
// after the 1 and nothing selected, "." gives the candidate "1.2"; Mid counts from 1, hence the +
// 1. A refused key beeps and is set to 0, which cancels it.
void frmInputNumber::filterKey(int& keyAscii) {
    if (txt.locked() || keyAscii < 32) return;
    bool allowed = keyAscii == '.' || keyAscii == '-' || (keyAscii >= '0' && keyAscii <= '9');
    if (allowed) {
        std::string text = txt.text();
        int start = txt.selStart();
        std::string candidate =
            vb::Left(text, start) + static_cast<char>(keyAscii) + vb::Mid(text, start + txt.selLength() + 1);
        if (IsValidNumberText(candidate)) return;
    }
    beep();
    keyAscii = 0;
}

}  // namespace ZarVBF
