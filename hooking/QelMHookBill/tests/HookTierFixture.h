#pragma once
// A stand-alone shop whose current business period is March 2026, with a
// purchase invoice (10 of item A001 at 100), two audited receipts of the
// same supplier (4 and 6), an expense invoice counted into cost, a sales
// invoice of type 86 with its sales-out bill, and the hooking service ready
// to run on it as the host sets it up at login.
#include <memory>
#include <string>
#include <string_view>

#include "QelMHookBill/HookBillGetData.h"
#include "QelMHookBill/HookBillSaveData.h"
#include "ZarGlobal/CDataSource.h"
#include "automation/Variant.h"
#include "lumo/Dictionary.h"
#include "sqldb/Value.h"
#include "testsupport/ShopFixture.h"

class HookTier {
public:
    explicit HookTier(std::string_view rows = {}, int userId = 16394);
    ~HookTier();

    const std::string& login() const { return login_; }
    std::shared_ptr<QelMHookBill::HookBillSaveData> save();
    std::shared_ptr<QelMHookBill::HookBillGetData> get();
    // As a plain creation makes them (no unit of work).
    std::shared_ptr<QelMHookBill::HookBillSaveData> savePlainly();

    sqldb::Value value(const std::string& sql);
    // All rows of a query, "a|b;c|d".
    std::string rows(const std::string& sql);
    void run(const std::string& sql);
    testsupport::ShopFixture& shop() { return shop_; }

    // A selection: invoice entries, bill entries ("id:entry:qty,..."), expense ids.
    static std::shared_ptr<lumo::Dictionary> selection(std::string_view invoices, std::string_view bills,
                                                       std::string_view expenses = {});
    std::shared_ptr<lumo::Dictionary> profile();

    static constexpr const char* kPurchaseRows = "";

private:
    static void registerOnce();
    testsupport::ShopFixture shop_;
    std::string login_;
    std::shared_ptr<ZarGlobal::CDataSource> source_;
};

// What a failed member raised.
struct Raised {
    int32_t number = 0;
    std::string source;
    std::string description;
};
template <class F>
Raised raisedBy(F&& call) {
    try {
        call();
    } catch (const automation::AutomationError& e) {
        return {e.number(), e.source(), e.description()};
    }
    return {};
}
