#pragma once
// The host's inventory tools ("工具"): calls the common libraries as the
// host's inventory screens do. An INI key (ZarVBF.Profile on txtIniFile), a
// per-user setting (ZarFunction.IniFile), a switch, the next bill and table
// numbers, the period of a date, the stock of an item in a unit
// (ZarFunction.J8Funs on the account set), and the shop's items copied into
// a recordset of the form under the progress window (ZarVBF.Retrieve,
// ZarVBF.ProgressBar), and the inventory toolbar's buttons as the console
// reads them (QelRetail.ICData.IniBtns). Each outcome shows in lblMessage.
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/TextBox.h"

namespace retailhost {

class ToolsForm : public ui::Form {
public:
    ToolsForm();

    ui::Label& lblIniFile = add<ui::Label>("lblIniFile");
    ui::TextBox& txtIniFile = add<ui::TextBox>("txtIniFile");
    ui::Label& lblSection = add<ui::Label>("lblSection");
    ui::TextBox& txtSection = add<ui::TextBox>("txtSection");
    ui::Label& lblKey = add<ui::Label>("lblKey");
    ui::TextBox& txtKey = add<ui::TextBox>("txtKey");
    ui::Label& lblValue = add<ui::Label>("lblValue");
    ui::TextBox& txtValue = add<ui::TextBox>("txtValue");
    ui::CommandButton& cmdIniWrite = add<ui::CommandButton>("cmdIniWrite");
    ui::CommandButton& cmdIniRead = add<ui::CommandButton>("cmdIniRead");
    ui::CommandButton& cmdSettingWrite = add<ui::CommandButton>("cmdSettingWrite");
    ui::CommandButton& cmdSettingRead = add<ui::CommandButton>("cmdSettingRead");
    ui::Label& lblSwitch = add<ui::Label>("lblSwitch");
    ui::TextBox& txtSwitch = add<ui::TextBox>("txtSwitch");
    ui::CommandButton& cmdSwitch = add<ui::CommandButton>("cmdSwitch");
    ui::Label& lblBillType = add<ui::Label>("lblBillType");
    ui::TextBox& txtBillType = add<ui::TextBox>("txtBillType");
    ui::CommandButton& cmdBillNo = add<ui::CommandButton>("cmdBillNo");
    ui::Label& lblTable = add<ui::Label>("lblTable");
    ui::TextBox& txtTable = add<ui::TextBox>("txtTable");
    ui::CommandButton& cmdTableNo = add<ui::CommandButton>("cmdTableNo");
    ui::Label& lblDate = add<ui::Label>("lblDate");
    ui::TextBox& txtDate = add<ui::TextBox>("txtDate");
    ui::CommandButton& cmdPeriod = add<ui::CommandButton>("cmdPeriod");
    ui::Label& lblBranch = add<ui::Label>("lblBranch");
    ui::TextBox& txtBranch = add<ui::TextBox>("txtBranch");
    ui::Label& lblStock = add<ui::Label>("lblStock");
    ui::TextBox& txtStock = add<ui::TextBox>("txtStock");
    ui::Label& lblItem = add<ui::Label>("lblItem");
    ui::TextBox& txtItem = add<ui::TextBox>("txtItem");
    ui::Label& lblUnit = add<ui::Label>("lblUnit");
    ui::TextBox& txtUnit = add<ui::TextBox>("txtUnit");
    ui::CommandButton& cmdStockQty = add<ui::CommandButton>("cmdStockQty");
    ui::CommandButton& cmdCopyItems = add<ui::CommandButton>("cmdCopyItems");
    ui::CommandButton& cmdButtons = add<ui::CommandButton>("cmdButtons");
    ui::Label& lblMessage = add<ui::Label>("lblMessage");
    ui::CommandButton& cmdClose = add<ui::CommandButton>("cmdClose");

private:
    static std::string withCause(const std::string& answered);
    void attempt(const std::function<std::string()>& work);
};

}  // namespace retailhost
