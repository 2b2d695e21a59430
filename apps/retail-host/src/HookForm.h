#pragma once
// A stand-in for the host's invoice hooking screen ("发票钩稽"): it drives the
// invoice hooking service as the host's invoice screens do, creating
// "QelMHookBill.HookBillGetData" and "QelMHookBill.HookBillSaveData" through
// the object factory. Open an invoice by its number (hook type 0 purchase,
// 1 sales, 5 outsourced processing) to list its entries and the candidate
// bills (automatic selection within the user's data rights, bills made from
// the invoice, expense invoices of the supplier); choose invoice entries
// ("entry:quantity,..."), bill entries ("bill number:entry:quantity,...")
// and expense invoices (numbers); check, hook, show a group, unhook, add or
// remove expense invoices. Outcomes and refusals show in lblMessage.
#include <map>
#include <memory>
#include <string>

#include "ui/ComboBox.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/IntText3D.h"
#include "ui/Label.h"
#include "ui/ListView.h"
#include "ui/TextBox.h"

namespace lumo {
class Dictionary;
}

namespace retailhost {

class HookForm : public ui::Form {
public:
    HookForm();

    ui::Label& lblHookType = add<ui::Label>("lblHookType");
    // The kind of invoice, by name; the hook type it stands for is its item data.
    ui::ComboBox& cboHookType = add<ui::ComboBox>("cboHookType");
    ui::Label& lblInvoice = add<ui::Label>("lblInvoice");
    ui::TextBox& txtInvoice = add<ui::TextBox>("txtInvoice");
    ui::CommandButton& cmdOpen = add<ui::CommandButton>("cmdOpen");
    ui::ListView& lvInvoice = add<ui::ListView>("lvInvoice");
    ui::ListView& lvCandidates = add<ui::ListView>("lvCandidates");
    ui::Label& lblInvoiceEntries = add<ui::Label>("lblInvoiceEntries");
    ui::TextBox& txtInvoiceEntries = add<ui::TextBox>("txtInvoiceEntries");
    ui::Label& lblBillEntries = add<ui::Label>("lblBillEntries");
    ui::TextBox& txtBillEntries = add<ui::TextBox>("txtBillEntries");
    ui::Label& lblExpenses = add<ui::Label>("lblExpenses");
    ui::TextBox& txtExpenses = add<ui::TextBox>("txtExpenses");
    ui::CommandButton& cmdCheck = add<ui::CommandButton>("cmdCheck");
    ui::CommandButton& cmdHook = add<ui::CommandButton>("cmdHook");
    ui::Label& lblGroup = add<ui::Label>("lblGroup");
    // A group is a number: what is none is refused at the box.
    ui::IntText3D& txtGroup = add<ui::IntText3D>("txtGroup");
    ui::CommandButton& cmdShowGroup = add<ui::CommandButton>("cmdShowGroup");
    ui::ListView& lvGroup = add<ui::ListView>("lvGroup");
    ui::CommandButton& cmdUnhook = add<ui::CommandButton>("cmdUnhook");
    ui::CommandButton& cmdAddExpenses = add<ui::CommandButton>("cmdAddExpenses");
    ui::CommandButton& cmdRemoveExpenses = add<ui::CommandButton>("cmdRemoveExpenses");
    ui::Label& lblMessage = add<ui::Label>("lblMessage");
    ui::CommandButton& cmdClose = add<ui::CommandButton>("cmdClose");

private:
    void attempt(const std::function<std::string()>& request);
    automation::ObjectPtr reader();
    automation::ObjectPtr writer();
    std::string login() const;
    int hookType() const;
    int32_t group() const;
    // Reads the invoice opened last (openedNumber_, openedType_), its
    // entries and its candidates.
    std::string openInvoice();
    // The lists again after a write changed what they show.
    void readAgain();
    // The selection of the text boxes as the service takes it; empty text
    // when it names something that is not listed.
    std::shared_ptr<lumo::Dictionary> selection(std::string& why);
    std::string check(bool& mayHook);
    std::string hook();
    std::string showGroup();
    std::string unhook();
    std::string addExpenses();
    std::string removeExpenses();

    automation::ObjectPtr reader_;
    automation::ObjectPtr writer_;
    automation::Variant profile_;
    std::string openedNumber_;
    int openedType_ = 0;
    int32_t invoiceId_ = 0;
    std::map<std::string, int32_t> billIds_;     // bill number -> FInterID
    std::map<std::string, int32_t> expenseIds_;  // expense invoice number -> FInterID
};

}  // namespace retailhost
