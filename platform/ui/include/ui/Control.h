#pragma once
// The base of every control: the properties all controls share (Name, Index,
// Enabled, Visible, geometry in twips, TabIndex, TabStop, Tag, font, colours,
// container), focus, keys, window messages and events.
//
// Events are raised through the automation EventSource under VB's event
// names with VB's arguments; an element of a control array puts its Index
// first, as VB does for a shared handler. Form code listens with the typed
// helpers (onClick, onKeyDown, ...), which leave the Index out; late-bound
// sinks see the raw argument list.
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "automation/Callback.h"
#include "automation/Object.h"
#include "ui/EditMenu.h"
#include "ui/MessageHook.h"
#include "ui/ScriptVerbs.h"
#include "ui/StdFont.h"
#include "ui/Types.h"

namespace ui {

using automation::Variant;
class EditBuffer;
class Form;

class Control : public automation::Object {
public:
    explicit Control(std::string typeName);
    ~Control() override;

    const automation::ClassInfo& classInfo() const override;
    std::string className() const override { return typeName_; }
    // The members every control answers to late-bound; control classes
    // inherit them into their own tables.
    static const automation::ClassInfo& commonMembers();

    // Identity.
    const std::string& name() const { return name_; }
    int index() const { return index_; }  // -1 when not an array element
    bool isArrayElement() const { return index_ >= 0; }
    std::string displayName() const;  // "txtName" or "cmdStatus(3)"
    Form* form() const { return form_; }
    int32_t hWnd() const { return hWnd_; }

    // Geometry in twips.
    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void setLeft(int v) { left_ = v; }
    void setTop(int v) { top_ = v; }
    virtual void setWidth(int v) { width_ = v; }
    virtual void setHeight(int v) { height_ = v; }
    void move(int left, int top, int width = -1, int height = -1);
    // Align (vbAlignTop, ...): an aligned control on the form itself takes
    // the whole width (or height) at its edge; toolbars start at the top,
    // status bars at the bottom, other kinds not aligned.
    int align() const { return align_; }
    void setAlign(int v) { align_ = v; }

    // State.
    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool v);
    bool visible() const { return visible_; }
    virtual void setVisible(bool v);
    // Visible itself and inside visible containers (and on the shown page of
    // a tab container).
    bool effectivelyVisible() const;
    bool effectivelyEnabled() const;
    int tabIndex() const { return tabIndex_; }
    void setTabIndex(int v);
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool v) { tabStop_ = v; }
    bool causesValidation() const { return causesValidation_; }
    void setCausesValidation(bool v) { causesValidation_ = v; }
    const std::string& tag() const { return tag_; }
    void setTag(const std::string& v) { tag_ = v; }
    const std::string& toolTipText() const { return toolTip_; }
    void setToolTipText(const std::string& v) { toolTip_ = v; }
    int32_t foreColor() const { return foreColor_; }
    void setForeColor(int32_t v) { foreColor_ = v; }
    int32_t backColor() const { return backColor_; }
    void setBackColor(int32_t v) { backColor_ = v; }
    StdFont& font() const { return *font_; }
    std::shared_ptr<StdFont> fontObject() const { return font_; }
    void setFontObject(std::shared_ptr<StdFont> f);

    // Container: a frame, picture box or tab control; `page` is the tab page
    // for a tab container (-1 otherwise).
    Control* container() const { return container_; }
    int containerPage() const { return containerPage_; }
    void setContainer(Control* container, int page = -1);
    virtual bool isContainer() const { return false; }
    // Controls without a window of their own (timers, image lists, common
    // dialogs, the skin control): nothing is drawn or laid out for them.
    virtual bool windowless() const { return false; }
    // For tab containers: whether controls on `page` are shown.
    virtual bool pageShown(int page) const { return true; }

    // Focus.
    virtual bool canTakeFocus() const { return false; }  // the kind takes focus
    bool canReceiveFocus() const;                        // and is loaded, visible and enabled now
    bool hasFocus() const;
    // Error 5 when the control cannot take the focus now. Returns false when
    // the control that has the focus refused to let it go (Validate).
    bool setFocus();

    // Typed event helpers: connect a handler, return a cookie for disconnect.
    int on(std::string_view event, automation::Callback<void(std::span<Variant> args)> handler);
    int onClick(automation::Callback<void()> handler);
    int onDblClick(automation::Callback<void()> handler);
    int onChange(automation::Callback<void()> handler);
    int onGotFocus(automation::Callback<void()> handler);
    int onLostFocus(automation::Callback<void()> handler);
    int onValidate(automation::Callback<void(bool& cancel)> handler);
    int onKeyDown(automation::Callback<void(int& keyCode, int shift)> handler);
    int onKeyUp(automation::Callback<void(int& keyCode, int shift)> handler);
    int onKeyPress(automation::Callback<void(int& keyAscii)> handler);
    void disconnect(int cookie);

    // Raises an event with VB's arguments (Index is put first for array
    // elements); by-reference changes come back in `args`.
    void raise(std::string_view event, std::span<Variant> args = {});
    template <class... A>
    void raiseValues(std::string_view event, A&&... values) {
        Variant args[] = {Variant(std::forward<A>(values))..., Variant()};
        raise(event, std::span<Variant>(args, sizeof...(A)));
    }

    // Window messages (keys, focus) pass the hooks and the control's own
    // procedure.
    int64_t dispatchMessage(WindowMessage message);
    void addMessageHook(std::shared_ptr<MessageHook> hook);
    void removeMessageHook(const std::shared_ptr<MessageHook>& hook);
    // Whether something watches the window's messages (a popup name list
    // that follows the typing in the box).
    bool watched() const { return !hooks_.empty(); }

    // The verbs a script or a person at the terminal can use on the control
    // (ui/ScriptVerbs.h); a class adds its own rows to its base's table.
    // Every control takes click and dblclick, and focus when it can have the focus.
    virtual const ScriptVerbs& scriptVerbs() const;

    // What the user does, as the driver and the terminal ask it.
    virtual void userClick();
    virtual void userDblClick();
    // Enters a value the way a user would (text typed over the whole text,
    // box ticked, item chosen). Error 5 when the kind takes no value.
    virtual void userSetValue(const std::string& value);
    // The mouse in the control's text: a click puts the caret at character
    // `caret` (anchor == caret), a drag or a Shift+click selects from
    // `anchor`; the focus comes to the control first (Validate of the
    // control that has it may refuse, and then nothing is selected). Error 5
    // where the control takes no text now (a grid changing no cell).
    void userSelectText(int anchor, int caret);
    // A double-click in the text: the word at character `position` is
    // selected (EditBuffer::selectWord), then the control's double-click
    // (userDblClick: DblClick, an input box's LookUp).
    void userDblClickText(int position);
    // Whether a person types text into the control (the text boxes, the
    // number boxes, an editable combo box, a grid's cells).
    virtual bool takesText() const { return false; }
    // Whether the control is a box a person enters a value into (a text,
    // number or date box, an input box of any kind, a combo box, a
    // spreadsheet grid) and may change now (not Locked): where the focus
    // goes first when a window opens (Application::firstFocus).
    virtual bool isInputBox() const { return takesText() && !textLocked(); }
    // Whether typed characters are the control's own; where they are not
    // (a button, a check box, a tab strip), a letter typed alone works as
    // an access key, as with Alt.
    virtual bool takesCharacters() const { return true; }

    // Access keys: whether the control answers Alt and `key` (an upper-case
    // letter or a digit) by the access key its caption marks, and what it
    // does then (a button is pressed, a check box or option clicked, the
    // focus goes to a box or to the box a label names, a tab is chosen).
    virtual bool answersAccessKey(char32_t key) const;
    virtual void userAccessKey(char32_t key);
    // The box the keyboard brought the focus to (Tab, Shift+Tab, an access
    // key, Enter that moves on as Tab) shows its whole text selected, so
    // that what is typed replaces it, as a desktop dialog's boxes do; a click
    // puts the caret where it lands instead.
    void selectAllEntered();
    // The control the access key gives the focus to (the control itself,
    // or for a label or a frame the next in tab order that can take it);
    // nullptr when there is none.
    virtual Control* accessKeyTarget() const;
    // The next control after this one in tab order that can take the focus
    // now (what a label's access key reaches); nullptr when none.
    Control* nextTakingFocus() const;

    // The clipboard (ui/Clipboard.h) as the keys work it in a box: Ctrl+C
    // and Ctrl+Insert copy the selection (never a password box's), Ctrl+X
    // and Shift+Delete cut it, Ctrl+V and Shift+Insert paste. A paste is
    // typed into the box character by character as its keys would be (the
    // box's and the form's KeyPress handlers see each character and may
    // drop it, a number box takes only what typing would make), after the
    // box's limit took the whole text: a character its column cannot hold,
    // or more than it holds, refuses the paste, told and nothing of it
    // taken. A box of one line takes the text up to its first line break.
    void userCopy();
    void userCut();
    virtual void userPaste(const std::string& text);
    // Whether the control works the clipboard (the boxes a person types into).
    virtual bool takesClipboard() const { return takesText(); }
    // Whether Ctrl+C copies from the control: the boxes, and the lists and
    // grids that copy their selected rows or cell.
    virtual bool copiesSelection() const { return takesClipboard(); }

    // The right button on the control (the script's `rightclick`): the
    // focus comes to it, as a click's would, and nothing is clicked; the
    // kinds with rows, cells or nodes make the one under the pointer
    // current first, as their click does (LedgerGrid::userRightClickRow...),
    // so that a menu shown then acts on it.
    virtual void userRightClick();
    // The edit menu a right-click shows (ui/EditMenu.h): the boxes, grids
    // and lists that copy offer it, every command in it, greyed where
    // editCommandEnabled says the control cannot do it now.
    bool offersEditMenu() const { return copiesSelection(); }
    std::vector<EditMenuItem> editMenu();
    // Whether the command works on the control now: a cut and a copy need a
    // selection that may be given (never a password box's), a cut, a paste
    // and a delete a text that may be changed (a read-only box only
    // copies), a paste a text on the clipboard.
    virtual bool editCommandEnabled(EditCommand command);
    // Chooses the command from the menu (the script's `menu`): it does what
    // its key does; a greyed one is refused (error 5, told).
    void userEditCommand(EditCommand command);
    // A box that takes a number alone (a number box, an amount or
    // whole-number input box, a number cell): a paste must leave a number
    // in it, written as a person writes one (blanks around it, "," between
    // digit groups, full-width digits), or it is refused, told and nothing of
    // it taken; the number is then typed as its plain digits. A paste is not
    // thinned to the characters a key would take: "1e5" typed key by key
    // is 15, "-100" in a box without a sign 100.
    enum class NumberPaste { None, Whole, Fraction };
    virtual NumberPaste numberPaste() const { return NumberPaste::None; }
    // A key of the clipboard (done, and true) or another key (false).
    bool clipboardKey(int keyCode, int shift);
    // The most a paste takes, in characters (a longer text is refused as too long).
    static constexpr int PasteLimit = 32767;
    // The text being edited in the control now: nothing where it has none
    // (a locked number box, a grid changing no cell).
    virtual EditBuffer* editedText() { return nullptr; }
    // Whether a drop-down of the control is open (a date picker's calendar):
    // while it is, the keys are the drop-down's, and the form does not see
    // them first (KeyPreview).
    virtual bool droppedDown() const { return false; }
    // The value as the terminal shows it and `read` prints it.
    virtual std::string valueText() const;
    // The items a person picks from (a combo's or a list's), as shown; none
    // for a control without a list. The terminal lists them (show, popup,
    // read <name>.List).
    virtual std::vector<std::string> listItems() const { return {}; }
    // A property as `read` prints it and `expect` compares it: its text, or
    // what a person sees of it where the control shows less (a list cell's
    // item without its hidden tail).
    virtual std::string readProperty(const std::string& property);
    // Whether it holds a secret (a password box): what a person types into
    // it is masked wherever a typed line is quoted or recorded.
    virtual bool holdsSecret() const { return false; }
    // The caption, when the kind has one.
    virtual std::string captionText() const { return {}; }
    // The field the control holds as the person at the screen knows it, for
    // the messages about what was typed into it: the name the form gave it,
    // else its caption without marks ("卡 类 别*" is 卡类别), else the
    // caption of the label beside it (labelBeside), else the caption of its
    // frame or page of tabs, else its window's; its name only where none
    // has words.
    std::string fieldName() const;
    // The label left of the control on its row, in its container (or a box
    // of its kind whose caption begins the pair): what a person reads the
    // box by.
    const Control* labelBeside() const;
    void setFieldName(std::string v) { fieldName_ = std::move(v); }
    // Whether what was typed into the control may stand when the focus
    // leaves it. A control with rules of its own (a number box given no
    // number) takes such input back, so that the value it had before comes
    // back; with `tell` it also says why and answers false, and the focus
    // stays. The runtime asks before Validate; false cancels the move.
    virtual bool inputAccepted(bool tell) { return true; }
    // The person ends what they were entering here without the focus
    // leaving: Enter or Escape presses the form's default or cancel button.
    // A control that finishes an entry when the focus leaves it (a grid
    // cell's follow-up) finishes it now as well.
    virtual void finishInput() {}
    // Whether the person is entering something here that the control has
    // not taken yet (a grid cell being typed into): finishInput takes it.
    virtual bool entryInHand() const { return false; }
    // Window text (GetWindowText): the caption or the text.
    virtual std::string windowText() const;
    virtual void setWindowText(const std::string& text) {}
    // Text typed through an input method (characters outside ASCII): goes
    // into the text without key events.
    virtual void insertText(const std::string& text) {}
    // The caret in the control's client area, in pixels (GetCaretPos while
    // the control has the focus); the top left corner for a control without one.
    virtual Point caretPosition() const { return {}; }
    // Where the window of the control's handle starts inside it, in twips:
    // an input box's handle is its edit field, right of its caption.
    virtual int editFieldLeft() const { return 0; }
    // Keys that the control uses itself, so that the form does not turn them
    // into focus moves, button clicks or record moves (Tab in a grid, Enter
    // in a multi-line box, Page Down in a list).
    virtual bool wantsKey(int keyCode, int shift) const { return false; }
    // Page Up and Page Down: a list, a grid, a tree, a date picker and a
    // box of several lines page through themselves (wantsKey); elsewhere in a
    // window that shows a record navigator they move to the record before or
    // after it (Application).
    static bool isPageKey(int keyCode) { return keyCode == key::PageUp || keyCode == key::PageDown; }

    // Called by the form.
    virtual void formLoaded() {}
    virtual void formUnloaded() {}

protected:
    // What a copy takes: the selection of the text being edited; nothing
    // while none is selected.
    virtual std::optional<std::string> textToCopy();
    // A list's cell the edit menu was opened on (a right-click on it), as it
    // is shown: what 复制单元格 copies. Nothing where the menu was opened on no
    // cell; a control without cells (copiesCells false) has no such item.
    virtual bool copiesCells() const { return false; }
    virtual std::optional<std::string> cellToCopy() { return std::nullopt; }
    // Whether the control's text is locked against change (Locked).
    virtual bool textLocked() const { return false; }
    // Whether a cut, a paste or a delete may change the text now (without
    // readying it: readyToChangeText does that).
    virtual bool textChangeable() { return editedText() != nullptr && !textLocked(); }
    // The menu's Delete: the selection goes, nothing copied.
    virtual void deleteSelection();
    // The menu's Select All: what Ctrl+A selects.
    virtual void selectAllOfIt();
    // Whether the text holds several lines (a line break pasted is typed as Enter).
    virtual bool holdsLines() const { return false; }
    // Makes the text ready to be changed by a paste (`replace`: what is
    // pasted replaces it, as typing into a grid's cell does) or a cut; false
    // when nothing can be changed now.
    virtual bool readyToChangeText(bool replace) { return editedText() != nullptr && !textLocked(); }
    // A paste was refused after readyToChangeText: the text as it was.
    virtual void pasteRefused() {}
    // Whether the field's limit refuses `insert` in place of the selection
    // (told, naming the field); nothing for a field without a limit.
    virtual bool refusedAsTooLong(std::string_view insert) { return false; }
    // Refuses (told) a number the box would make of a paste that it cannot
    // hold as typed (a sign where it takes none); false where it can.
    virtual bool refusesPastedNumber(const std::string& number) { return false; }
    // The field a refused paste names (a grid names the active cell's column).
    virtual std::string pasteFieldName() const { return fieldName(); }
    // The control's own procedure: raises KeyDown/KeyPress/KeyUp and focus
    // events and does the control's default key handling.
    virtual int64_t windowProc(WindowMessage& message);
    int64_t typedThroughInputMethod(uint32_t codePoint);
    virtual void defaultKeyDown(int& keyCode, int shift) {}
    virtual void defaultKeyPress(int& keyAscii) {}
    virtual void defaultKeyUp(int& keyCode, int shift) {}
    // The caption property shared by the kinds that have one.
    std::string caption_;

private:
    // Whether a paste `piece` into a box of numbers leaves a number there
    // (refused and told where not); `piece` becomes the digits to type.
    bool pastedNumber(std::string& piece, NumberPaste number);
    friend class Form;
    std::string typeName_;
    std::string name_;
    int index_ = -1;
    Form* form_ = nullptr;
    int32_t hWnd_ = 0;
    int left_ = 0, top_ = 0, width_ = 1215, height_ = 375;
    int align_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    int tabIndex_ = 0;
    bool tabStop_ = true;
    bool causesValidation_ = true;
    std::string tag_;
    std::string fieldName_;
    std::string toolTip_;
    int32_t foreColor_ = vbWindowText;
    int32_t backColor_ = vbWindowBackground;
    std::shared_ptr<StdFont> font_;
    Control* container_ = nullptr;
    int containerPage_ = -1;
    std::vector<std::shared_ptr<MessageHook>> hooks_;
    std::map<std::string, Variant> looks_;  // look-only settings by lower-cased name
};

using ControlPtr = std::shared_ptr<Control>;

// A caption as the name of its field: captions mark an access key ("名称(&N)",
// "&Name"), what is required ("卡号*") and end in a colon; Chinese ones
// space their words out ("姓    名"). The field's name has none of it.
std::string nameOfCaption(std::string caption);

}  // namespace ui
