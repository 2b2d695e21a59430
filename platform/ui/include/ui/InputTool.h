#pragma once
// The host's input box: a caption and an edit field in one control, of a
// kind (0 date, 1 text, 2 amount, 3 whole number, 8 list), with a picked
// item behind the text (ItemID, ItemNumber, ItemName), an optional lookup
// button (PopButton) and a drop-down list for the list kind.
//
// Amount and whole-number boxes keep to numbers in their range (setRange).
//
// Events (the numbers are the control's own event numbers; an element of a
// control array puts its Index first):
//   GotFocus 0, LostFocus 1, Validate(Cancel) 8, Notify 9 (after each edit
//   of the text), LookUp 10 (a double click in the box), KeyDown(KeyCode,
//   Shift) 11, KeyPress(KeyAscii) 12, KeyUp(KeyCode, Shift), Change 17,
//   ButtonClick 20 (the lookup button).
// Members by number for callers that dispatch by number: see callByNumber.
#include <optional>

#include "ui/Control.h"
#include "ui/EditBuffer.h"
#include "ui/ItemList.h"

namespace ui {

class InputTool : public Control {
public:
    enum Kind { DateKind = 0, TextKind = 1, AmountKind = 2, NumberKind = 3, ListKind = 8 };

    InputTool();
    const automation::ClassInfo& classInfo() const override;
    const ScriptVerbs& scriptVerbs() const override;

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& v) { caption_ = v; }
    // The width of the caption at the box's left, in twips (0: as wide as
    // the caption is drawn); the edit field takes the rest.
    int captionWidth() const { return captionWidth_; }
    void setCaptionWidth(int v) { captionWidth_ = v < 0 ? 0 : v; }
    // The caption column as drawn: captionWidth, or the caption's width at
    // the drawing font and a little room (none without a caption).
    int editFieldLeft() const override;
    const std::string& text() const { return edit_.text(); }
    // The text as the box shows it: a list item's name, the part before
    // the bar that starts its code ("正常    |0" shows "正常").
    std::string shownText() const;
    void setText(const std::string& v);  // Change when it differs
    int inputKind() const { return kind_; }
    void setInputKind(int v) { kind_ = v; }
    const std::string& itemId() const { return itemId_; }
    void setItemId(const std::string& v) { itemId_ = v; }
    const std::string& itemNumber() const { return itemNumber_; }
    void setItemNumber(const std::string& v) { itemNumber_ = v; }
    const std::string& itemName() const { return itemName_; }
    void setItemName(const std::string& v) { itemName_ = v; }
    bool popButton() const { return popButton_; }
    void setPopButton(bool v) { popButton_ = v; }
    int maxLength() const { return edit_.maxLength(); }
    void setMaxLength(int v) { edit_.setMaxLength(v); }
    bool maxLengthInBytes() const { return edit_.maxLengthInBytes(); }
    void setMaxLengthInBytes(bool v) { edit_.setMaxLengthInBytes(v); }
    // Whether the box feeds a char or varchar column (refusing a character GBK lacks).
    void setHoldsGbkOnly(bool v) { edit_.setHoldsGbkOnly(v); }
    bool locked() const { return locked_; }
    void setLocked(bool v) { locked_ = v; }
    bool initSelectAll() const { return initSelectAll_; }
    void setInitSelectAll(bool v) { initSelectAll_ = v; }
    int frameStyle() const { return frameStyle_; }
    void setFrameStyle(int v) { frameStyle_ = v; }
    int displayStyle() const { return displayStyle_; }
    void setDisplayStyle(int v) { displayStyle_ = v; }
    const std::string& format() const { return format_; }
    void setFormat(const std::string& v) { format_ = v; }
    int selStart() const { return edit_.selStart(); }
    void setSelStart(int v) { edit_.setSelStart(v); }
    int selLength() const { return edit_.selLength(); }
    void setSelLength(int v) { edit_.setSelLength(v); }

    // Amounts and whole numbers: the range a typed value must lie in
    // (none: any number). Leaving the box with no number, a fraction in a
    // whole-number box or a value outside the range is refused with a
    // message naming the field, and the text it had before comes back.
    std::optional<double> minValue() const { return min_; }
    std::optional<double> maxValue() const { return max_; }
    void setRange(std::optional<double> min, std::optional<double> max);
    bool inputAccepted(bool tell) override;

    // Dates (date kind).
    Variant dateValue() const;  // the text as a date, Null when it is none
    void setDateValue(const Variant& v);
    const Variant& minDate() const { return minDate_; }
    void setMinDate(const Variant& v) { minDate_ = v; }

    // The drop-down list (list kind).
    void addItem(const std::string& item, std::optional<int> index = std::nullopt);
    void clearList();
    int listCount() const { return items_.count(); }
    std::string list(int index) const { return items_.text(index); }
    int listIndex() const { return listIndex_; }
    void setListIndex(int v);  // the text follows; Change

    // The window handle of the edit field (the box itself here).
    int32_t subHWnd() const { return hWnd(); }
    std::shared_ptr<StdFont> textFont() const { return fontObject(); }

    // Late-bound call by the control's member number: 1 AddItem, 8 input
    // kind, 13 ListIndex, 17 MinDate, 18 MaxLength, 19 DateValue, 23 Text,
    // 47 ItemID, 48 ItemNumber, 49 ItemName, 50 SubHWnd, 56 display setting.
    Variant callByNumber(int number, automation::CallType type, std::span<Variant> args);
    static std::string memberOfNumber(int number);

    bool canTakeFocus() const override { return true; }
    bool takesText() const override { return kind_ != ListKind; }
    NumberPaste numberPaste() const override {
        return kind_ == AmountKind   ? NumberPaste::Fraction
               : kind_ == NumberKind ? NumberPaste::Whole
                                     : NumberPaste::None;
    }
    bool isInputBox() const override { return !locked_; }
    EditBuffer* editedText() override { return takesText() ? &edit_ : nullptr; }
    void userSetValue(const std::string& value) override;
    void userDblClick() override;
    // The lookup button.
    void userClickButton();
    // What a person sees of it: a list item without its code.
    std::string valueText() const override { return shownText(); }
    std::vector<std::string> listItems() const override;
    std::string captionText() const override { return caption_; }
    std::string windowText() const override { return edit_.text(); }
    void setWindowText(const std::string& t) override { setText(t); }
    void insertText(const std::string& t) override;

protected:
    int64_t windowProc(WindowMessage& m) override;
    void defaultKeyDown(int& keyCode, int shift) override;
    void defaultKeyPress(int& keyAscii) override;
    bool textLocked() const override { return locked_; }
    bool refusedAsTooLong(std::string_view insert) override;

private:
    int captionWidth_ = 0;
    bool accepts(int ascii) const;
    void edited(const std::string& before);
    // A typed amount with more decimals than the format shows, shown rounded to them.
    void showAsFormatted(const std::string& typed);
    EditBuffer edit_;
    int kind_ = TextKind;
    std::string itemId_, itemNumber_, itemName_;
    bool popButton_ = false;
    bool locked_ = false;
    bool initSelectAll_ = false;
    int frameStyle_ = 0;
    int displayStyle_ = 0;
    std::string format_;
    std::optional<double> min_, max_;
    std::string textBefore_;  // the text when the box took the focus
    Variant minDate_;
    ItemList items_;
    int listIndex_ = -1;
};

}  // namespace ui
