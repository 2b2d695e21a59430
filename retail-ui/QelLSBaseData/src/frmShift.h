#pragma once
// The shift settings (48): whether shifts are used, whether the sales date is
// the shift date, and the start and end of the morning, middle, night and
// reserved shifts, each a time of day and a day (1 the business day, 2 the
// day after). They are ten settings of the category 'pos'; the window reads
// them when it opens and writes all ten in one batch on OK.
//
// A stored value that is not a time and a day ("HH:mm:ss" and 1 or 2) is
// reported with its key and shows the default (day 1, 00:00:00); when the
// settings cannot be read at all, nothing can be saved. A save is refused
// ("记录已被其他用户修改，请重新读取！") when another clerk changed one of the
// ten since the window read them; the window keeps what was typed.
#include <array>
#include <memory>
#include <string>

#include "IBaseDataManage.h"
#include "ui/CheckBox.h"
#include "ui/CommandButton.h"
#include "ui/DateTimePicker.h"
#include "ui/Form.h"
#include "ui/IntText3D.h"
#include "ui/Label.h"

namespace lumo {
class Dictionary;
}

namespace QelLSBaseData {

class frmShift : public ui::Form, public IBaseDataManage {
public:
    static constexpr int ShiftSlots = 8;

    frmShift();

    automation::Variant CallFunction(const std::string&, std::span<automation::Variant>) override { return {}; }
    void InitializeListView() override {}
    bool Load(int32_t) override { return false; }
    void SetOperationButton(bool) override {}

    std::array<ui::IntText3D*, ShiftSlots> txtDay{};
    std::array<ui::DateTimePicker*, ShiftSlots> dtpTime{};
    std::array<ui::Label*, ShiftSlots> LbV{};
    std::array<ui::Label*, ShiftSlots> lblDay{};
    std::array<ui::CheckBox*, 2> chkManage{};
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");

private:
    void LoadShiftSettings();
    void RefreshShiftState();
    bool SaveShiftSettings();
    std::string GetShiftSnapshot() const;
    void applyShiftValue(const std::string& key, const std::string& value);

    bool shiftChanged_ = false;
    bool loadFailed_ = false;
    bool loading_ = false;
    std::string shiftSnapshot_;
    // The ten settings as read (FKey to FValue, Null for one not stored),
    // then as saved: a save over another clerk's change is refused.
    std::shared_ptr<lumo::Dictionary> settingsAsRead_;
};

}  // namespace QelLSBaseData
