#pragma once
// The common part of the edit windows: the buttons "btnOk" and "btnCancel"
// that the edit controller binds, the skin control, modal showing, the rows
// of captioned boxes the windows are made of, and the shared edit mode and
// changed flag the windows' OK-button rules use.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "IBaseDataEdit.h"
#include "ModuleState.h"
#include "automation/Callback.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/SkinControl.h"

namespace ui {
class FormLayout;
class Label;
class TextBox;
}  // namespace ui

namespace QelLSBaseData {

class clsLookUpEdit;

class EditWindow : public ui::Form, public IBaseDataEdit {
public:
    EditWindow(std::string className, std::string caption);

    bool Load(int32_t vbMod) override;
    bool AdjustControlByEdition() override { return true; }

    ui::CommandButton& btnOk = add<ui::CommandButton>("btnOk");
    ui::CommandButton& btnCancel = add<ui::CommandButton>("btnCancel");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

protected:
    static int32_t editMode() { return moduleState().editMode; }
    // The rule every edit window follows after a change: OK off while a
    // required input is empty; otherwise on while something differs from
    // what was loaded (in add mode), and the changed flag says whether
    // anything differs. Each window applies it to its own inputs in its
    // refreshOkButton() (the pay-way windows: refreshPayWayOk(), which their
    // common base calls), which its inputs' change events call.
    void refreshOk(bool requiredEmpty, bool changed);
    // A message box with the information icon and the application's title;
    // then the box's text selected.
    static void refuse(const std::string& message, ui::TextBox* box);
    // Whether a lookup box holds the record its text names: a text typed and
    // left unresolved is looked up in the dialog now; one the dialog does not
    // resolve is refused naming the box, which keeps it.
    static bool accountResolved(clsLookUpEdit* binder, ui::TextBox& box);
    static bool differs(const ui::TextBox& box);
    // The separator picture across the window just above the OK and Cancel
    // buttons, there again whenever the window's size changes.
    void placeSeparator(ui::Control& line);
    // The box writes the column of the type's table: when the window is
    // shown it holds no more than the column does, in the column's measure.
    void feedsColumn(ui::TextBox& box, std::string column);

    // One input of the window: its caption and box, the box's length limit
    // as designed, the column it writes (nullptr: none) and a lookup button
    // that stands after it, captioned "..." (nullptr: none).
    struct FieldRow {
        ui::Label* caption;
        ui::TextBox* box;
        const char* text;
        int maxLength;
        const char* column = nullptr;
        ui::CommandButton* beside = nullptr;
    };
    // Lays the rows out one under the other (boxes `boxWidth` wide, 0: the
    // usual), captions them, limits and binds each box to its column, gives
    // boxes and buttons the tab order from `tab` on and calls `changed`
    // whenever a box changes. Answers the next tab index.
    int addFields(ui::FormLayout& layout, std::initializer_list<FieldRow> rows,
                  const automation::Callback<void()>& changed, int boxWidth = 0, int tab = 0);

private:
    std::vector<std::pair<ui::TextBox*, std::string>> columnBoxes_;
};

}  // namespace QelLSBaseData
