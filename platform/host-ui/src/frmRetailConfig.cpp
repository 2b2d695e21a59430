/*
 * Loads the settings from the store into a grid and remembers each key with the value read, so
 * that a change is always the difference between a grid cell and loaded_. Saving checks the
 * changed cells, sends one SQL batch together with the old values, and only then takes the new
 * values into loaded_. The OK button and the question asked on closing both go through save(), so
 * they refuse and report alike.
 */
#include "frmRetailConfig.h"

#include "automation/ErrorTrap.h"
#include "host/FailureCauses.h"
#include "host/PosSettingValues.h"
#include "host/RecordAsRead.h"
#include "host/TextColumns.h"
#include "lumo/Dictionary.h"
#include "sqltext/SqlText.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "ui/Texts.h"

namespace hostui {

namespace {

std::string field(automation::Object& record, const char* name) {
    return record.get("Item", name).value().textOrEmpty();
}

}  // namespace

frmRetailConfig::frmRetailConfig(automation::ObjectPtr store) : Form("frmRetailConfig"), store_(std::move(store)) {
    setCaption("零售参数设置");
    ui::FormLayout().fill(grdConfig).buttons({&cmdOK, &cmdCancel}).applyTo(*this, 8880, 5550);
    cmdOK.setCaption("确定(&O)");
    cmdCancel.setCaption("取消(&C)");
    cmdCancel.setCancel(true);
    grdConfig.setTabIndex(0);
    onLoad([this] { loadSettings(); });
    cmdOK.onClick([this] { accept(); });
    cmdCancel.onClick([this] { unload(); });
    // Values changed and not saved are asked about before any road closes the
    // window; a save that fails keeps it open with what was typed.
    guardTypedWork({
        .holds = [this] { return !changedRows().empty(); },
        .save = [this] { return save(); },
    });
}

void frmRetailConfig::loadSettings() {
    loaded_.clear();
    automation::ObjectPtr rows = store_->call("GetConfigInfo").toObject();
    // A store that returns no object is treated as no settings: the grid then has its headers and
    // no rows.
    const int32_t count = rows ? rows->get("Count").toLong() : 0;
    grdConfig.setMaxCols(ColDescription);
    grdConfig.setMaxRows(count);
    // The empty first entry lets the column constants, which start at 1, index the captions
    // directly.
    const char* headers[] = {"", "参数", "值", "说明"};
    for (int col = ColKey; col <= ColDescription; ++col) grdConfig.setText(col, 0, headers[col]);
    for (int col : {ColKey, ColDescription}) {
        grdConfig.setCol(col);
        // Row -1 addresses the whole column, so key and description are locked throughout and the
        // value column stays editable.
        grdConfig.setRow(-1);
        grdConfig.setAddressedFormat("Lock", true);
    }
    if (auto limit = host::textColumnLimit("t_SystemProfile", "FValue"))
        grdConfig.setColumnTextLimit(ColValue, limit->length, limit->inBytes);
    grdConfig.setColWidth(ColKey, 16);
    grdConfig.setColWidth(ColValue, 14);
    grdConfig.setColWidth(ColDescription, 24);
    for (int32_t i = 1; i <= count; ++i) {
        automation::Object& record = automation::objectOf(rows->get("Item", i));
        std::string key = field(record, "FKey");
        std::string value = field(record, "FValue");
        grdConfig.setText(ColKey, i, key);
        grdConfig.setText(ColValue, i, value);
        grdConfig.setText(ColDescription, i, field(record, "FDescription"));
        // Appended in grid order, which keeps loaded_[i] paired with grid row i + 1; row 0 holds
        // the headers. The strings are moved only here, after the grid has taken its text from
        // them.
        loaded_.emplace_back(std::move(key), std::move(value));
    }
}

// Compares with the loaded text and keeps no change flag, so a value typed back to what it was no
// longer counts as changed.
std::vector<size_t> frmRetailConfig::changedRows() const {
    std::vector<size_t> rows;
    for (size_t i = 0; i < loaded_.size(); ++i)
        if (grdConfig.getText(ColValue, static_cast<int>(i + 1)) != loaded_[i].second) rows.push_back(i);
    return rows;
}

// One update per changed row, joined by CR LF: two changed settings give two statements with a
// single break between them.
std::string frmRetailConfig::changedBatch() const {
    std::string batch;
    for (size_t i : changedRows()) {
        if (!batch.empty()) batch += "\r\n";
        batch += "update t_SystemProfile set FValue = " +
                 sqltext::SqlString(grdConfig.getText(ColValue, static_cast<int>(i + 1))) +
                 " where FCategory = 'POS' and FKey = " + sqltext::SqlString(loaded_[i].first);
    }
    return batch;
}

// Must be built while loaded_ still holds the old values, that is, before save() overwrites them.
std::shared_ptr<lumo::Dictionary> frmRetailConfig::changedAsRead() const {
    auto read = lumo::Dictionary::create();
    for (size_t i : changedRows()) read->setItem(loaded_[i].first, automation::Variant(loaded_[i].second));
    return read;
}

// All changed rows are checked before anything is sent, so one refused value means none of them is
// saved.
bool frmRetailConfig::save() {
    // A value the setting cannot hold is refused naming the setting, and the
    // grid stays on it with what was typed.
    for (size_t i : changedRows()) {
        const int row = static_cast<int>(i + 1);
        if (auto refused = host::posSettingRefusal(loaded_[i].first, grdConfig.getText(ColValue, row),
                                                   grdConfig.getText(ColDescription, row))) {
            ui::MsgBox(*refused, ui::vbOKOnly | ui::vbExclamation, "信息提示");
            grdConfig.setActiveCell(ColValue, row);
            return false;
        }
    }
    automation::Variant batch(changedBatch());
    // Nothing changed counts as a successful save without calling the store, so OK simply closes
    // the window.
    if (batch.str().empty()) return true;
    try {
        store_->call("SaveConfigInfo", automation::byRef(batch), automation::Variant(changedAsRead()));
    } catch (...) {
        const automation::ErrorState error = automation::TrapError();
        // What was typed stays in the grid; after a refusal the clerk reads
        // the settings again by opening the window anew.
        ui::MsgBox(error.number == host::RecordChangedError
                       ? std::string(host::RecordChangedText)
                       : ui::uiText("参数没有保存。") + "\n" + host::causeAndDetail(error),
                   ui::vbOKOnly | ui::vbExclamation, "信息提示");
        return false;
    }
    // The changed rows are worked out once, before the loop alters loaded_. Afterwards nothing
    // differs any more, so the unload in accept() finds no typed work to ask about.
    for (size_t i : changedRows()) loaded_[i].second = grdConfig.getText(ColValue, static_cast<int>(i + 1));
    return true;
}

void frmRetailConfig::accept() {
    if (save()) unload();
}

}  // namespace hostui
