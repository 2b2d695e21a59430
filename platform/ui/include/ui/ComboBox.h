#pragma once
// A combo box: Style 0 drop-down combo (text editable), 1 simple combo,
// 2 drop-down list (text only from the list); AddItem/RemoveItem/Clear,
// List(i), ListCount, ListIndex, ItemData(i), NewIndex; Click when the
// chosen item changes, Change when the text is edited. A text the clerk
// edits chooses the item it equals, or none (ListIndex -1).
#include <optional>

#include "ui/Control.h"
#include "ui/EditBuffer.h"
#include "ui/ItemList.h"

namespace ui {

class ComboBox : public Control {
public:
    ComboBox();
    const automation::ClassInfo& classInfo() const override;
    const ScriptVerbs& scriptVerbs() const override;

    int style() const { return style_; }
    void setStyle(int v) { style_ = v; }
    std::string text() const { return edit_.text(); }
    // Style 2: the text must be an item (error 383 otherwise) and chooses it.
    void setText(const std::string& v);
    void addItem(const std::string& item, std::optional<int> index = std::nullopt);
    void removeItem(int index);
    void clear();
    int listCount() const { return items_.count(); }
    std::string list(int index) const { return items_.text(index); }
    void setList(int index, const std::string& v) { items_.setText(index, v); }
    int itemData(int index) const { return items_.itemData(index); }
    void setItemData(int index, int v) { items_.setItemData(index, v); }
    int listIndex() const { return listIndex_; }
    // Chooses an item (-1 none) and raises Click when it changes.
    void setListIndex(int v);
    int newIndex() const { return newIndex_; }
    bool sorted() const { return items_.sorted(); }
    void setSorted(bool v) { items_.setSorted(v); }
    bool locked() const { return locked_; }
    void setLocked(bool v) { locked_ = v; }
    ItemList& items() { return items_; }

    bool canTakeFocus() const override { return true; }
    bool takesText() const override { return style_ != 2; }
    bool isInputBox() const override { return !locked_; }
    EditBuffer* editedText() override { return takesText() ? &edit_ : nullptr; }
    void userSetValue(const std::string& value) override;
    std::string valueText() const override;
    std::vector<std::string> listItems() const override;
    std::string windowText() const override { return edit_.text(); }
    void insertText(const std::string& t) override;

protected:
    void defaultKeyDown(int& keyCode, int shift) override;
    void defaultKeyPress(int& keyAscii) override;
    bool textLocked() const override { return locked_; }

private:
    // After the clerk's edit of the text: Change, and the item it equals chosen.
    void textEdited(const std::string& before);
    int style_ = 0;
    ItemList items_;
    EditBuffer edit_;
    int listIndex_ = -1;
    int newIndex_ = -1;
    bool locked_ = false;
};

}  // namespace ui
