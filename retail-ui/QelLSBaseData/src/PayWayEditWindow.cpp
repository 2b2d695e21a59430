/*
 * Runs the inputs shared by the payment-type and income edit windows. The constructor wires
 * captions, tab order and events from one row table, and rowsLayout reuses that table for placing
 * the controls. A currency arrives either through the picker or by a typed number checked on
 * leaving the box; both routes work on m_dicCurrency, from which heldCurrencyID takes the id. The
 * derived window supplies the OK-button refresh and the currency tag, and calls attachAccount for
 * the account box.
 */
#include "PayWayEditWindow.h"

#include <tuple>

#include "FormProcedures.h"
#include "ItemLookups.h"
#include "ZarVBF/XWF.h"
#include "automation/ErrorTrap.h"
#include "host/TypedReferences.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "sqltext/SqlText.h"
#include "ui/Dialogs.h"
#include "vb/Strings.h"

namespace QelLSBaseData {

using automation::Variant;
using sqltext::SqlString;

namespace {
constexpr int32_t PayWayCurrencies = 120;
constexpr int32_t PayWayTypes[] = {624, 625};
}  // namespace

PayWayEditWindow::PayWayEditWindow(std::string className, std::string caption)
    : EditWindow(std::move(className), std::move(caption)) {
    // Matched by index with rows(true), so both must keep the same order and length. The number is
    // the box's maximum text length.
    const std::pair<const char*, int> texts[] = {{"编    码*", 3}, {"名    称*", 20},    {"币    别", 4},
                                                 {"汇    率", 6},  {"对应会计科目", 20}, {"备    注", 30}};
    const auto all = rows(true);
    int tab = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const PayWayRow& row = all[i];
        row.label->setCaption(texts[i].first);
        row.box->setMaxLength(texts[i].second);
        // A picker button takes the number right after its box: currency is 2 and its button 3,
        // rate 4, account 5 and its button 6, note 7. OK then gets 8 and Cancel 9.
        row.box->setTabIndex(tab++);
        row.box->onChange([this] { refreshPayWayOk(); });
        if (row.button) row.button->setTabIndex(tab++);
    }
    txtRate.setEnabled(false);
    for (ui::CommandButton* lookup : {&btnCurr, &btnItem}) lookup->setCaption("...");
    feedsColumn(txtID, "FPayWay");
    feedsColumn(txtName, "FPayName");
    feedsColumn(txtDesc, "FPayMemo");
    btnOk.setDefault(true);
    btnOk.setTabIndex(tab++);
    btnCancel.setTabIndex(tab);

    txtID.onKeyPress([](int& keyAscii) { FilterCodeKey(keyAscii); });
    txtRate.onKeyPress([](int& keyAscii) {
        // Lets through backspace (8), the point and digits; setting the code to 0 discards any
        // other key.
        if (keyAscii != 8 && keyAscii != '.' && (keyAscii < '0' || keyAscii > '9')) keyAscii = 0;
    });
    txtCurrence.onGotFocus([this] { currencyGotFocus(); });
    txtCurrence.onKeyDown([this](int& keyCode, int) {
        if (keyCode != 118) return;
        currencyPicked();
        RestoreLookupText(txtCurrence, m_dicCurrency, "FNumber");
    });
    btnCurr.onClick([this] { currencyPicked(); });
    // A number that names no currency keeps the box, with what was typed, and
    // stops the click that left it: 确定 never saves a row without the
    // currency the clerk typed.
    txtCurrence.onValidate([this](bool& cancel) { cancel = !currencyTaken(); });
    host::bindToRecords(txtCurrence, "币别");
    onLoad([this] { cmlISIC.apply(*this); });
}

std::vector<PayWayEditWindow::PayWayRow> PayWayEditWindow::rows(bool withAccount) {
    std::vector<PayWayRow> all{{&LbV0, &txtID, nullptr},   {&LbV1, &txtName, nullptr},  {&LbV2, &txtCurrence, &btnCurr},
                               {&LbV3, &txtRate, nullptr}, {&LbV4, &txtItem, &btnItem}, {&LbV5, &txtDesc, nullptr}};
    // Index 4 is the account row. The erase depends on the order above; without it five rows
    // remain and the note moves up to index 4.
    if (!withAccount) all.erase(all.begin() + 4);
    return all;
}

ui::FormLayout PayWayEditWindow::rowsLayout(bool withAccount) {
    ui::FormLayout layout;
    for (const PayWayRow& row : rows(withAccount)) {
        layout.field(*row.label, *row.box);
        if (row.button) layout.beside(*row.button);
    }
    return layout;
}

bool PayWayEditWindow::InitializeInputControls() {
    for (auto* box : {&txtID, &txtName, &txtCurrence, &txtRate, &txtItem, &txtDesc}) SetControlValue(*box, "");
    return true;
}

void PayWayEditWindow::attachAccount(const std::string& id, const std::string& number, const std::string& name) {
    mClsAccLookUpEdit = std::make_unique<clsLookUpEdit>();
    // Cancels the binder's lost-focus step when focus is moving to either picker button. The
    // handler is set before attach, so it is in place as soon as the binder is live.
    mClsAccLookUpEdit->onBeforeLostFocus([this](bool& cancel) {
        ui::Control* target = mClsAccLookUpEdit->focusTarget();
        cancel = target == &btnCurr || target == &btnItem;
    });
    mClsAccLookUpEdit->attach(txtItem, btnItem, "40", id, number, name, true, true, 118, true);
}

void PayWayEditWindow::currencyGotFocus() {
    // Loads the currencies only when no item list is loaded yet, so returning to the box does not
    // load them again.
    if (!ItemListLoaded()) LoadItemList(PayWayCurrencies, -1, "");
    RestoreLookupText(txtCurrence, m_dicCurrency, "FNumber");
}

void PayWayEditWindow::currencyPicked() {
    LookupCurrency(txtCurrence, m_dicCurrency, &txtRate);
    refreshPayWayOk();
}

bool PayWayEditWindow::currencyTaken() {
    // A blank box passes without a lookup, so the clerk can leave it empty.
    if (vb::Trim(txtCurrence.text()).empty()) return true;
    std::shared_ptr<lumo::Dictionary> found;
    if (!FindItemByNumber(txtCurrence.text(), found)) {
        ui::MsgBox("输入的币别不存在！", ui::vbInformation);
        return false;
    }
    m_dicCurrency = found;
    txtCurrence.setTag(currencyTag(*found));
    txtCurrence.setText(found->getValue("FName", Variant("")).textOrEmpty());
    const std::string rate = found->getValue("FExchangeRate", Variant("")).textOrEmpty();
    txtRate.setText(rate);
    // The rate stays editable only if it is not "1" and the currency is not marked fixed: "6.5"
    // with FFixRate "0" can be edited, "6.5" with "1" cannot.
    txtRate.setEnabled(rate != "1" && found->getValue("FFixRate", Variant("")).textOrEmpty() != "1");
    return true;
}

bool PayWayEditWindow::isPayWayCodeUnique() {
    try {
        // The second condition leaves out the row being edited, so keeping its old code does not
        // count as a duplicate.
        const std::string filter =
            "FPayWay=" + SqlString(vb::Trim(txtID.text())) + " And FPayWay<>" + SqlString(OldFlagValue());
        for (int32_t type : PayWayTypes) {
            auto rows = rowsOf(retailTier(type)->call("GetList", 0, filter, Variant::missing(), true));
            if (rows && rows->count() >= 1) return false;
        }
        return true;
    } catch (...) {
        // A failed query is shown and then reported as not unique, so an unchecked code is never
        // taken as free.
        auto error = automation::TrapError();
        ZarVBF::XWF::global().handleError(error);
        return false;
    }
}

std::string PayWayEditWindow::payWayCheckRepeate(const std::string& code) const {
    return "Select 1 from " + moduleState().baseTable + " where FPayWay=" + SqlString(code) + " and FPayWay<>" +
           SqlString(OldFlagValue());
}

// Gives 0 for a missing or empty dictionary and also for a null or blank id, so callers always get
// a value they can write.
Variant PayWayEditWindow::heldCurrencyID() const {
    if (!m_dicCurrency || m_dicCurrency->count() == 0) return Variant(0);
    Variant id = m_dicCurrency->getValue("FCurrencyID", Variant(0));
    return id.isEmptyOrNull() || id.textOrEmpty().empty() ? Variant(0) : id;
}

}  // namespace QelLSBaseData
