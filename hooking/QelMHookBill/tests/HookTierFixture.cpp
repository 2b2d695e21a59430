/*
 * Builds a small shop database for the hooking tests and makes its login the current one for the
 * host, so that service objects can be created against it. The constructor registers the classes,
 * fills the shop and then installs the monitor and login string; the destructor takes both away
 * again. Because these two are shared through the host's statics, one HookTier should be alive at
 * a time. Tests pass selections built here to the services and read the outcome back as plain
 * text.
 */
#include "HookTierFixture.h"

#include <sstream>

#include "QelMHookBill/Registration.h"
#include "ZarGlobal/Registration.h"
#include "automation/Object.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"

namespace {

// Test expectations depend on these ids and amounts. The two receipts, 4 for 40 and 6 for 60, add
// up to the purchase invoice's 10 for 100, which lets it be hooked in two groups. The updates at
// the top change only profile rows that the new shop already has.
constexpr std::string_view kBaseRows = R"(
update t_SystemProfile set FValue='2026' where FCategory='IC' and FKey='CurrentYear';
update t_SystemProfile set FValue='3' where FCategory='IC' and FKey='CurrentPeriod';
insert into t_User (FUserID, FName, FDescription, FType, FGroupID, FForbidden) values (20, 'clerk', '店员', 0, 2, 0);
insert into t_ICItem (FItemID, FNumber, FName, FQtyDecimal) values (1, 'A001', '螺丝', 2);
insert into t_ICItem (FItemID, FNumber, FName, FQtyDecimal) values (2, 'A002', '螺母', 2);
insert into t_Supplier (FItemID, FNumber, FName) values (100, 'S100', '供应商甲');
insert into t_Organization (FItemID, FNumber, FName) values (200, 'C200', '客户乙');
insert into t_Stock (FItemID, FNumber, FName, FTypeID) values (901, 'W1', '主仓', 500);
insert into t_Stock (FItemID, FNumber, FName, FTypeID) values (902, 'W2', '代管仓', 502);
insert into ICPurchase (FInterID, FBillNo, FTranType, FDate, FSupplyID, FPOStyle) values (10, 'PI-10', 75, '2026-03-10', 100, 251);
insert into ICPurchaseEntry (FInterID, FEntryID, FItemID, FQty, FAmount, FStdAmount) values (10, 1, 1, 10, 100, 100);
insert into ICStockBill (FInterID, FTranType, FBillNo, FDate, FSupplyID, FPOStyle, FCheckerID) values (20, 1, 'IN-20', '2026-03-05', 100, 252, 16394);
insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FDCStockID, FQty, FAmount) values (20, 1, 1, 901, 4, 40);
insert into ICStockBill (FInterID, FTranType, FBillNo, FDate, FSupplyID, FPOStyle, FCheckerID) values (21, 1, 'IN-21', '2026-03-06', 100, 251, 16394);
insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FDCStockID, FQty, FAmount) values (21, 1, 1, 901, 6, 60);
insert into ICExpenses (FInterID, FBillNo, FTranType, FDate, FSupplyID, FShareCost, FCheckerID) values (30, 'EX-30', 77, '2026-03-06', 100, 20305, 16394);
insert into ICExpensesEntry (FInterID, FEntryID, FAmount) values (30, 1, 15);
insert into ICSale (FInterID, FBillNo, FTranType, FDate, FCustID, FSaleStyle) values (40, 'SI-40', 86, '2026-03-12', 200, 101);
insert into ICSaleEntry (FInterID, FEntryID, FItemID, FQty, FAmount, FTaxAmount, FStdAmount, FStdTaxAmount) values (40, 1, 2, 5, 50, 8.5, 50, 8.5);
insert into ICStockBill (FInterID, FTranType, FBillNo, FDate, FSupplyID, FSaleStyle, FCheckerID) values (50, 21, 'OUT-50', '2026-03-11', 200, 100, 16394);
insert into ICStockBillEntry (FInterID, FEntryID, FItemID, FDCStockID, FQty, FAmount) values (50, 1, 2, 901, 5, 0);
)";

// NULL is spelled out so that a test can tell it from an empty text, which adds nothing between
// the separators.
std::string text(const sqldb::Value& v) { return v.isNull() ? std::string("NULL") : v.toText(); }

}  // namespace

void HookTier::registerOnce() {
    // The static local runs the registration on the first call only, however many fixtures a test
    // program creates.
    static const bool done = [] {
        hostui::registerPlatform();
        ZarGlobal::registerClasses();
        QelMHookBill::registerClasses();
        return true;
    }();
    (void)done;
}

// The comma operator makes registration run before the shop is created. The test's rows follow the
// base rows, so they can update or extend them.
HookTier::HookTier(std::string_view rows, int userId)
    : shop_((registerOnce(), testsupport::ShopFixture::create(testsupport::ShopRole::StandAlone,
                                                              std::string(kBaseRows) + std::string(rows)))) {
    // The braces keep the shop's connect string, with any semicolons of its own, as one field.
    // UnhookTextsTest replaces the literal LANGUAGE=chs, so that spelling has to stay.
    login_ = "ConnectString={" + shop_.shopConnectString() +
             "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;AcctType=SP;SubID=1;UserID=" +
             std::to_string(userId) + ";UserName=user" + std::to_string(userId) + ";MachineName=DESK-07;IP=10.1.2.7";
    source_ = std::make_shared<ZarGlobal::CDataSource>();
    // The source gets its login before it becomes the monitor, so objects created through the
    // proxy find it ready.
    source_->setDsn(login_);
    host::ProxyGlobal::instance()->setMonitor(source_);
    host::ShareProps::setCurrent(host::ShareProps::PropsString, login_);
}

// This body runs before the members are destroyed, so the host lets go of the login and monitor
// while the shop still exists.
HookTier::~HookTier() {
    host::ShareProps::clearCurrent();
    host::ProxyGlobal::instance()->setMonitor(nullptr);
}

// Creation through the proxy brings in the monitor and its unit of work; savePlainly goes round
// the proxy to do without them.
std::shared_ptr<QelMHookBill::HookBillSaveData> HookTier::save() {
    return host::ProxyGlobal::instance()->create<QelMHookBill::HookBillSaveData>("QelMHookBill.HookBillSaveData");
}

std::shared_ptr<QelMHookBill::HookBillGetData> HookTier::get() {
    return host::ProxyGlobal::instance()->create<QelMHookBill::HookBillGetData>("QelMHookBill.HookBillGetData");
}

std::shared_ptr<QelMHookBill::HookBillSaveData> HookTier::savePlainly() {
    return std::dynamic_pointer_cast<QelMHookBill::HookBillSaveData>(
        automation::CreateObject("QelMHookBill.HookBillSaveData"));
}

// Gives the first cell of the first row, so the query should return at least one row.
sqldb::Value HookTier::value(const std::string& sql) { return shop_.shop().run(sql).firstResultSet()->at(0, 0); }

// Rows (1, 2) and (3, NULL) give "1|2;3|NULL", and no rows give an empty text. The statement must
// produce a result set, since the pointer is used directly; separators inside values are not
// escaped.
std::string HookTier::rows(const std::string& sql) {
    auto result = shop_.shop().run(sql);
    auto* set = result.firstResultSet();
    std::string out;
    for (size_t r = 0; r < set->rowCount(); ++r) {
        if (r) out += ";";
        for (size_t c = 0; c < set->columnCount(); ++c) {
            if (c) out += "|";
            out += text(set->at(r, c));
        }
    }
    return out;
}

void HookTier::run(const std::string& sql) { shop_.shop().run(sql); }

std::shared_ptr<lumo::Dictionary> HookTier::selection(std::string_view invoices, std::string_view bills,
                                                      std::string_view expenses) {
    auto entries = [](std::string_view list) {
        auto d = lumo::Dictionary::create();
        std::stringstream all{std::string(list)};
        std::string item;
        int i = 0;
        while (std::getline(all, item, ',')) {
            if (item.empty()) continue;
            // Splits at the first and last colon: in "10:1:4" they are at 2 and 4, giving "10",
            // "1" and "4". An item needs both colons. The parts stay text, so a test can pass a
            // quantity that is not a number.
            auto a = item.find(':'), b = item.rfind(':');
            auto row = lumo::Dictionary::create();
            row->setItem("FInterID", automation::Variant(item.substr(0, a)));
            row->setItem("FEntryID", automation::Variant(item.substr(a + 1, b - a - 1)));
            row->setItem("FHookQty", automation::Variant(item.substr(b + 1)));
            // Keys count from "1" in list order; skipped empty items use up no number.
            d->setItem(std::to_string(++i), automation::Variant(row));
        }
        return d;
    };
    auto selection = lumo::Dictionary::create();
    selection->setItem("dicInvoice", automation::Variant(entries(invoices)));
    selection->setItem("dicBill", automation::Variant(entries(bills)));
    auto ex = lumo::Dictionary::create();
    std::stringstream all{std::string(expenses)};
    std::string id;
    int i = 0;
    // Expense ids are stored as integers, unlike the entry fields above. An empty list still
    // yields an empty dicExpense.
    while (std::getline(all, id, ','))
        if (!id.empty()) ex->setItem(std::to_string(++i), automation::Variant(std::stoi(id)));
    selection->setItem("dicExpense", automation::Variant(ex));
    return selection;
}

std::shared_ptr<lumo::Dictionary> HookTier::profile() { return get()->GetProfiles(login_); }
