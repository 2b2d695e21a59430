#pragma once
// What the payment-type and non-sale income edit windows share: both keep a
// row of T_Pos_PaymentType (a three-character code, a name, a currency with
// its rate, an account and a note), so they share the inputs, the currency
// box (F7 or its button opens the currency picker; a typed number is looked
// up among the currencies when the box is left), the account box with its
// lookup edit binder, and the code check. Payment types and income are one
// code space: a code is refused when any row of the table holds it.
#include <memory>
#include <string>
#include <vector>

#include "EditWindow.h"
#include "clsLookUpEdit.h"
#include "ui/FormLayout.h"
#include "ui/Label.h"
#include "ui/PictureBox.h"
#include "ui/TextBox.h"

namespace QelLSBaseData {

class PayWayEditWindow : public EditWindow {
public:
    PayWayEditWindow(std::string className, std::string caption);

    bool InitializeInputControls() override;

    ui::Label& LbV0 = add<ui::Label>("LbV", 0);
    ui::Label& LbV1 = add<ui::Label>("LbV", 1);
    ui::Label& LbV2 = add<ui::Label>("LbV", 2);
    ui::Label& LbV3 = add<ui::Label>("LbV", 3);
    ui::Label& LbV4 = add<ui::Label>("LbV", 4);
    ui::Label& LbV5 = add<ui::Label>("LbV", 5);
    ui::TextBox& txtID = add<ui::TextBox>("txtID");
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
    ui::TextBox& txtCurrence = add<ui::TextBox>("txtCurrence");
    ui::CommandButton& btnCurr = add<ui::CommandButton>("btnCurr");
    ui::TextBox& txtRate = add<ui::TextBox>("txtRate");
    ui::TextBox& txtItem = add<ui::TextBox>("txtItem");
    ui::CommandButton& btnItem = add<ui::CommandButton>("btnItem");
    ui::TextBox& txtDesc = add<ui::TextBox>("txtDesc");
    ui::PictureBox& ImgLine = add<ui::PictureBox>("ImgLine");

protected:
    // The rows in their order, top to bottom: caption, box and the picker
    // button beside the box; without the account row when it is not shown.
    struct PayWayRow {
        ui::Label* label;
        ui::TextBox* box;
        ui::CommandButton* button;
    };
    std::vector<PayWayRow> rows(bool withAccount);
    // The rows laid out by the layout helper, for the window to finish.
    ui::FormLayout rowsLayout(bool withAccount);
    // Called after every change of an input and after a currency pick.
    virtual void refreshPayWayOk() = 0;
    // The Tag a currency found by its typed number leaves in the box.
    virtual std::string currencyTag(const lumo::Dictionary& currency) const = 0;

    // A new binder on the account box, attached to the account given.
    void attachAccount(const std::string& id, const std::string& number, const std::string& name);
    // Whether no other row of the table (of either type) holds the code.
    bool isPayWayCodeUnique();
    // The duplicate query the middle tier runs before it writes.
    std::string payWayCheckRepeate(const std::string& code) const;
    // The held currency's id, 0 when none is held.
    automation::Variant heldCurrencyID() const;

    std::shared_ptr<lumo::Dictionary> m_dicCurrency;
    std::unique_ptr<clsLookUpEdit> mClsAccLookUpEdit;

private:
    void currencyGotFocus();
    void currencyPicked();
    // The currency whose number the box holds, taken as the box is left;
    // false, the clerk told, for a number that names none.
    bool currencyTaken();
};

}  // namespace QelLSBaseData
