#pragma once
// The POS function keys (620): every function of the POS front end with the
// name the POS shows, the key that calls it, whether it is usable and a
// note, edited in place in a grid. The records are the list controller's
// function-key vector; a change marks its record ("HasChange" "1") and
// enables "保存", which saves the marked records in one batch.
//
// In the key column a typed character becomes the key's name ("q", "Enter",
// "Backspace"); digits, "." and characters without a name are dropped, and
// so is a key that another function holds. Backspace on "Backspace" clears
// the key.
#include <string>

#include "ListWindow.h"
#include "ui/CheckBox.h"
#include "ui/CommandButton.h"
#include "ui/SpreadGrid.h"

namespace lumo {
class Dictionary;
}

namespace QelLSBaseData {

class frmPOSFun : public ListWindow {
public:
    frmPOSFun();

    automation::Variant CallFunction(const std::string& functionName,
                                     std::span<automation::Variant> parameters) override;
    void InitializeListView() override {}
    void SetOperationButton(bool) override {}

    // The name of a key code ("" for a key without one).
    static std::string KeyNameOf(int keyAscii);

    ui::SpreadGrid& fpSpread = add<ui::SpreadGrid>("fpSpread");
    ui::CommandButton& cmdModify = add<ui::CommandButton>("cmdModify");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
    ui::CheckBox& chkShowUse = add<ui::CheckBox>("chkShowUse");

private:
    void ShowKeyGrid();
    void SetupKeyGrid();
    void FillKeyGrid(bool onlyUsable);
    void FillKeyGridRow(int row, const lumo::Dictionary& record);
    bool IsKeyTaken(const std::string& keyName, const std::string& functionId) const;
    void UpdateKeyRecord(const std::string& field, const std::string& value, const std::string& functionId);
    void keyTyped(int& keyAscii);
    void cellChanged(int col, int row);

    bool formActive_ = false;
};

}  // namespace QelLSBaseData
