#pragma once
// Binds a text box and its lookup button to one kind of record (item class
// "40", accounts): the user types a record's number or picks it in the
// host's account dialog (the button, or the shortcut key in the box). The
// box shows the number while it has the focus and the name afterwards; a
// number typed by the user is looked up when the box is left, and one that
// the dialog does not resolve is wiped with the focus back in the box. A
// leaving the handler cancels (the focus going to the button) keeps what
// was typed, which the button's dialog, or the save's resolveTyped, looks up.
//
//   clsLookUpEdit acc;
//   acc.attach(txtItem, btnItem, "40", id, number, name, true, true, 118, true);
//   acc.programmerSetText(number);             // not an edit of the user's
//   acc.onBeforeLostFocus([&](bool& cancel) { cancel = acc.focusTarget() == &btnItem; });
//   acc.onItemIdChanged([&] { ... });          // a choice other than the attached record
//   std::string id = acc.NewItemID();          // "" when none
//
// An error of the lookup (the dialog object, the dialog) inside an event of
// the box or the button is shown with XWF's error dialog and the box keeps
// its text; cmdLookUp_Click called directly passes it to its caller. The
// binder lets go of both controls when it is destroyed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lumo {
class Dictionary;
}
namespace ui {
class CommandButton;
class Control;
class MessageHook;
class TextBox;
}  // namespace ui

namespace QelLSBaseData {

class clsLookUpEdit {
public:
    clsLookUpEdit() = default;
    ~clsLookUpEdit();
    clsLookUpEdit(const clsLookUpEdit&) = delete;
    clsLookUpEdit& operator=(const clsLookUpEdit&) = delete;

    // Always false, as the callers expect of it.
    bool attach(ui::TextBox& ctlTtxt, ui::CommandButton& ctlCmd, const std::string& strItemClass,
                const std::string& strItemID = {}, const std::string& strNumber = {}, const std::string& strName = {},
                bool blnValidateNumber = false, bool blnDynamicText = false, int32_t lngShortcutkey = 0,
                bool blnIsWithEvent = true);
    void programmerSetText(const std::string& strValue);
    // The button's click: the dialog with what the user typed as its filter,
    // else the current number.
    void cmdLookUp_Click();
    // Whether the record held is the one the box's text names: a text the
    // user typed and left unresolved (the focus went to the button) is
    // looked up now, in the dialog. False when the dialog resolves none; the
    // box keeps the text.
    bool resolveTyped();

    const std::string& NewItemID() const { return newId_; }
    const std::string& NewNumber() const { return newNumber_; }
    const std::string& NewName() const { return newName_; }
    const std::string& OldItemId() const { return oldId_; }
    const std::string& OldNumber() const { return oldNumber_; }
    const std::string& OldName() const { return oldName_; }

    // While the box loses the focus: the control that takes it (nullptr when
    // the focus leaves the window).
    ui::Control* focusTarget() const { return focusTarget_; }

    void onItemIdChanged(std::function<void()> handler) { itemIdChanged_ = std::move(handler); }
    void onBeforeLostFocus(std::function<void(bool& cancel)> handler) { beforeLostFocus_ = std::move(handler); }

private:
    struct LookupAnswer {
        bool ok = false;
        std::string id, number, name;
    };
    LookupAnswer lookup(const std::string& text);
    void take(const LookupAnswer& answer);
    void writeBox(const std::string& text);
    void selectBoxText();
    void boxGotFocus();
    void boxLostFocus();
    void release();

    ui::TextBox* txtInput_ = nullptr;
    ui::CommandButton* cmdLookUp_ = nullptr;
    std::vector<std::pair<ui::Control*, int>> connections_;
    std::shared_ptr<ui::MessageHook> focusHook_;
    ui::Control* focusTarget_ = nullptr;
    std::string itemClass_;
    std::string oldId_, oldNumber_, oldName_;
    std::string newId_, newNumber_, newName_;
    bool validateNumber_ = false;
    bool dynamicText_ = false;
    int32_t shortcutKey_ = 0;
    bool settingText_ = false;
    bool userChanged_ = false;
    bool skipFocus_ = false;
    std::function<void()> itemIdChanged_;
    std::function<void(bool&)> beforeLostFocus_;
};

}  // namespace QelLSBaseData
