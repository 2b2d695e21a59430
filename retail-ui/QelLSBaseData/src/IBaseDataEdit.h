#pragma once
// What every edit window of the component offers the edit controller: fill
// its inputs from the row, check them, build the record to save (with the
// control keys the middle tier reads: "FlagValue", "CheckRepeate"), adapt
// itself to the edition and show itself.
#include <cstdint>
#include <memory>
#include <string>

namespace lumo {
class Dictionary;
}

namespace QelLSBaseData {

class IBaseDataEdit {
public:
    virtual ~IBaseDataEdit() = default;
    virtual bool FillInputInformation() = 0;
    // Nothing: nothing to save (the form has said why).
    virtual std::shared_ptr<lumo::Dictionary> GetInputInformation() = 0;
    virtual bool InitializeInputControls() = 0;
    virtual bool Load(int32_t vbMod) = 0;
    virtual bool ValidateInputInformation() = 0;
    virtual bool AdjustControlByEdition() = 0;
    // What the window read for a change besides the list's row, added to the
    // record as read that the change is saved over (a shop group's branches).
    virtual void addToRecordAsRead(lumo::Dictionary&) const {}
    const std::shared_ptr<lumo::Dictionary>& RowInformation() const { return row_; }
    void setRowInformation(std::shared_ptr<lumo::Dictionary> row) { row_ = std::move(row); }
    const std::string& OldFlagValue() const { return oldFlag_; }
    void setOldFlagValue(std::string v) { oldFlag_ = std::move(v); }

protected:
    std::shared_ptr<lumo::Dictionary> row_;
    std::string oldFlag_;
};

}  // namespace QelLSBaseData
