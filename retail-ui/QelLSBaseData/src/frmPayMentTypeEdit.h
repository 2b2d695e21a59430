#pragma once
// A payment type (624). Only its settlement type changes, picked through
// its button or typed by number or name: code, name,
// currency, rate and note are shown locked, and the rest of the row (the
// rate of a built-in code is its currency's current rate, whether it counts
// as sales income) is written back as loaded. The account part of the
// window stays hidden.
#include "PayWayEditWindow.h"
#include "ui/CheckBox.h"
#include "ui/InputTool.h"

namespace QelLSBaseData {

class frmPayMentTypeEdit : public PayWayEditWindow {
public:
    frmPayMentTypeEdit();

    bool FillInputInformation() override;
    std::shared_ptr<lumo::Dictionary> GetInputInformation() override;
    bool ValidateInputInformation() override;
    bool Load(int32_t vbMod) override;

    ui::InputTool& xwSettle = add<ui::InputTool>("xwSettle");
    ui::CheckBox& chkSaleInCome = add<ui::CheckBox>("chkSaleInCome");

protected:
    void refreshPayWayOk() override;
    std::string currencyTag(const lumo::Dictionary& currency) const override;

private:
    void lookupSettlement();
    // What was typed into 结算方式 taken as the lookup takes a pick: the
    // settlement of that number, else of that name. False, told and the
    // focus kept in the box, when it names none.
    bool settlementResolved();
    std::string settlementAsRead_;    // the settlement the window showed first
    std::string settlementIdAsRead_;  // and the id it held
};

}  // namespace QelLSBaseData
