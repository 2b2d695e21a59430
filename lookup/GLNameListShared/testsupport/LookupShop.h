#pragma once
// The shop the name lists' tests look things up in: an account set with
// general-ledger data of every kind the lists offer, this process logged
// into it, the host's services registered (with the popup and subclasser
// stand-ins of FakePopup.h), a log manager that keeps what it is told, and
// a form with the boxes to attach to.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "testsupport/TestDatabase.h"
#include "ui/Form.h"
#include "ui/InputTool.h"
#include "ui/SpreadGrid.h"
#include "ui/TextBox.h"

namespace lookuptest {

// Accounts (1001 cash; 1002 bank with 1002.01, 1002.02; 1122 with
// 1122.01 (1122.01.01, 1122.01.02) and 1122.02; 6001; 6601 O'Neil fees),
// items of class 4 (categories 01 and 02, items 01.001 ...), sub-messages
// of type 36 with groups and fixed entries, unit groups 1 and 2 with
// units, voucher explanations, brand records of class type 2000001.
extern const char* const kLedgerRows;

class LookupShop {
public:
    explicit LookupShop(std::string_view rows = kLedgerRows);
    ~LookupShop();

    testsupport::TestDatabase& database() { return database_; }
    // Runs a T-SQL text on the shop's account set.
    void run(const std::string& tsql);
    // The lines the log manager was given ("place|error").
    static std::vector<std::string>& logged();

private:
    testsupport::TestDatabase database_;
};

class BoxForm : public ui::Form {
public:
    BoxForm();
    ui::TextBox& txt = add<ui::TextBox>("txt");
    ui::TextBox& other = add<ui::TextBox>("other");
    ui::InputTool& input = add<ui::InputTool>("input");
    ui::SpreadGrid& grid = add<ui::SpreadGrid>("grid");
};

// A box as Attach takes it.
automation::Variant boxOf(ui::Control& control);

}  // namespace lookuptest
