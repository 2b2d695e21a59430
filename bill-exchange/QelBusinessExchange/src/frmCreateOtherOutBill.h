#pragma once
// "礼品兑换生成其他出库单": the gift redemptions of the chosen dates become
// other stock-issue bills for the chosen customer and department, merged
// per warehouse and gift (and per day when 按日分别生成其他出库单 is ticked),
// after the stock check.
#include "BillRunChoices.h"
#include "CustomerBox.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/CommandButton.h"
#include "ui/DateTimePicker.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/Label.h"
#include "ui/PictureBox.h"
#include "ui/TextBox.h"

namespace QelBusinessExchange {

class frmCreateOtherOutBill : public ui::Form {
public:
    frmCreateOtherOutBill();

    ui::Frame& framStep = add<ui::Frame>("framStep");
    ui::Frame& Frame1 = add<ui::Frame>("Frame1");
    ui::Label& lblPeriod = add<ui::Label>("lblPeriod");
    ui::TextBox& txtPeriod = add<ui::TextBox>("txtPeriod");
    ui::Label& lblDate = add<ui::Label>("lblDate");
    ui::DateTimePicker& dtpStart = add<ui::DateTimePicker>("dtpStart");
    ui::Label& lblTo = add<ui::Label>("lblTo");
    ui::DateTimePicker& dtpEnd = add<ui::DateTimePicker>("dtpEnd");
    ui::CheckBox& chkCreateByDay = add<ui::CheckBox>("chkCreateByDay");
    ui::Label& lblDept = add<ui::Label>("lblDept");
    ui::ComboBox& cmbDept = add<ui::ComboBox>("cmbDept");
    ui::Label& lblCust = add<ui::Label>("lblCust");
    ui::TextBox& txtCust = add<ui::TextBox>("txtCust");
    ui::CommandButton& cmdCust = add<ui::CommandButton>("cmdCust");
    ui::PictureBox& picControl = add<ui::PictureBox>("picControl");
    ui::CommandButton& cmdRun = add<ui::CommandButton>("cmdRun");
    ui::CommandButton& cmdExit = add<ui::CommandButton>("cmdExit");

    void Run();

private:
    void runClicked();
    void CreateBills();

    CustomerBox customer_{txtCust, cmdCust};
    BillRunChoices choices_{"PosToOtherOut", txtPeriod, dtpStart, dtpEnd, cmbDept, customer_};
};

}  // namespace QelBusinessExchange
