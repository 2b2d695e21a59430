#pragma once
// A non-sale income item (625): a three-character code, a name, a currency
// with its rate, the income account (typed by number or picked with F7) and
// a note. No currency saves 0, no account Null; the code is refused when a
// payment type or another income item holds it.
#include "PayWayEditWindow.h"

namespace QelLSBaseData {

class frmNonExchInComeEdit : public PayWayEditWindow {
public:
    frmNonExchInComeEdit();

    bool FillInputInformation() override;
    std::shared_ptr<lumo::Dictionary> GetInputInformation() override;
    bool ValidateInputInformation() override;

protected:
    void refreshPayWayOk() override;
    std::string currencyTag(const lumo::Dictionary& currency) const override;
};

}  // namespace QelLSBaseData
