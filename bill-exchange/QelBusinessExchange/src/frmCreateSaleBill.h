#pragma once
// "零售流水生成销售出库单": the clerk picks the bill maker, salesman,
// customer, sale style, department and the business dates; 生成 converts the
// unconverted POS rows of those dates into sales-out and return bills with
// their invoices, after the stock checks, and tells how many bills were
// written (and how many failed).
#include <memory>
#include <string>
#include <vector>

#include "BillRecords.h"
#include "BillRunChoices.h"
#include "CustomerBox.h"
#include "ui/ComboBox.h"
#include "ui/CommandButton.h"
#include "ui/DateTimePicker.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/Label.h"
#include "ui/PictureBox.h"
#include "ui/TextBox.h"

namespace QelBusinessExchange {

class frmCreateSaleBill : public ui::Form {
public:
    frmCreateSaleBill();

    ui::Frame& fraOption = add<ui::Frame>("fraOption");
    ui::Label& lblUser = add<ui::Label>("lblUser");
    ui::ComboBox& cmbUser = add<ui::ComboBox>("cmbUser");
    ui::Label& lblEmp = add<ui::Label>("lblEmp");
    ui::ComboBox& cmbEmp = add<ui::ComboBox>("cmbEmp");
    ui::Label& lblCust = add<ui::Label>("lblCust");
    ui::TextBox& txtCust = add<ui::TextBox>("txtCust");
    ui::CommandButton& cmdCust = add<ui::CommandButton>("cmdCust");
    ui::Label& lblSaleType = add<ui::Label>("lblSaleType");
    ui::ComboBox& cmbSaleType = add<ui::ComboBox>("cmbSaleType");
    ui::Label& lblDept = add<ui::Label>("lblDept");
    ui::ComboBox& cmbDept = add<ui::ComboBox>("cmbDept");
    ui::Frame& framStep = add<ui::Frame>("framStep");
    ui::Label& lblPeriod = add<ui::Label>("lblPeriod");
    ui::TextBox& txtPeriod = add<ui::TextBox>("txtPeriod");
    ui::Label& lblDate = add<ui::Label>("lblDate");
    ui::DateTimePicker& dtpStart = add<ui::DateTimePicker>("dtpStart");
    ui::Label& lblTo = add<ui::Label>("lblTo");
    ui::DateTimePicker& dtpEnd = add<ui::DateTimePicker>("dtpEnd");
    ui::PictureBox& picControl = add<ui::PictureBox>("picControl");
    ui::CommandButton& cmdRun = add<ui::CommandButton>("cmdRun");
    ui::CommandButton& cmdExit = add<ui::CommandButton>("cmdExit");

    // Sets the form up and shows it modally; returns when it is closed.
    void Run();

private:
    void InitForm();
    bool choicesAccepted();
    void runClicked();
    void CreateBills();
    bool showListIfAny(const std::string& sql, const std::string& caption, const std::string& tip);
    void storeSelections();

    CustomerBox customer_{txtCust, cmdCust};
    static constexpr const char* ProfileSection = "RetailPosToSaleBill";
    BillRunChoices choices_{ProfileSection, txtPeriod, dtpStart, dtpEnd, cmbDept, customer_};
    std::vector<IdNameEntry> saleTypes_, users_, emps_;
};

}  // namespace QelBusinessExchange
