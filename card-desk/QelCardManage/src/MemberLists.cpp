/*
 * Gives the card windows their member lists, checks a card password and packs a gift grid's rows
 * for saving. The list functions each take a fresh VIPMaintain tier from the proxy, set its base
 * number and ask it for rows or SQL; their failures are shown here and answered with null or empty
 * text. CheckCardPassword uses the MCMaintain tier instead and lets errors reach its caller.
 * GetGiftSaveInfo works on the grid alone and passes on what it raises.
 */
#include "QelCardManage/MemberLists.h"

#include "QelMCardManage/MCMaintain.h"
#include "QelMMCBaseData/VIPMaintain.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "host/NoticeGlobal.h"
#include "host/ProxyGlobal.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/SpreadGrid.h"

namespace QelCardManage {

namespace {

// The base number is set before the tier is handed out, as text, so that no caller can ask for a
// list without it.
std::shared_ptr<QelMMCBaseData::VIPMaintain> vipMaintain(int32_t baseNumber) {
    auto tier = host::ProxyGlobal::instance()->create<QelMMCBaseData::VIPMaintain>("QelMMCBaseData.VIPMaintain");
    if (!tier) automation::raise(automation::err::ObjectNotSet, "QelCardManage.GetVipList");
    tier->setBaseNumber(std::to_string(baseNumber));
    return tier;
}

// Call it only inside a catch block: TrapError takes the exception being handled.
void reportTrapped() {
    automation::TrapError();
    host::NoticeGlobal::instance()->showError(automation::Variant(), automation::Variant());
}

}  // namespace

bool CheckCardPassword(const automation::Variant& cardId, const std::string& password) {
    if (cardId.isEmptyOrNull()) return false;
    // A text id is compared as text and any other as a number, so empty text, "0" and 0 are
    // refused without asking the tier.
    if (cardId.isString() ? cardId.toString().empty() || cardId.toString() == "0" : cardId.toDouble() == 0)
        return false;
    auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
    if (!tier) automation::raise(automation::err::ObjectNotSet, "QelCardManage.CheckCardPassword");
    // The tier quotes what it is given: the password goes as typed.
    return tier->checkPassword(cardId, password);
}

automation::ObjectPtr GetVipList(int32_t baseNumber, const std::string& filter, const std::string& order,
                                 bool package) {
    try {
        return vipMaintain(baseNumber)->getList(filter, order, package);
    } catch (...) {
        reportTrapped();
        return nullptr;
    }
}

// The last argument is ignored and the tier is asked with package false. An answer that is not a
// recordset becomes a new one, so null is left to mean that the call failed and was told.
std::shared_ptr<ado::Recordset> GetVipRecordset(int32_t baseNumber, const std::string& filter, const std::string& order,
                                                bool) {
    try {
        auto list = std::dynamic_pointer_cast<ado::Recordset>(vipMaintain(baseNumber)->getList(filter, order, false));
        return list ? list : std::make_shared<ado::Recordset>();
    } catch (...) {
        reportTrapped();
        return nullptr;
    }
}

// Only the list's SQL text is fetched; empty text stands for a failure already shown.
std::string GetVipListSql(int32_t baseNumber, const std::string& filter, const std::string& order, bool) {
    try {
        return vipMaintain(baseNumber)->getListSql(filter, order);
    } catch (...) {
        reportTrapped();
        return {};
    }
}

// The package holds one vector: a dictionary per grid row, then one for the table. Two grid rows
// thus give row, row, table, and the reader must treat the last entry apart.
void GetGiftSaveInfo(int32_t mode, ui::SpreadGrid& grid, int16_t flag, std::shared_ptr<lumo::Vector>& package) {
    package = lumo::Vector::create();
    auto rows = lumo::Vector::create();
    // A cell that cannot be read fails the whole package: a package cut
    // short would save fewer rows than the page shows, and take its last
    // row for the table.
    for (int row = 1; row <= grid.maxRows(); ++row) {
        grid.setRow(row);
        auto record = lumo::Dictionary::create();
        for (int col = 1; col <= grid.maxCols(); ++col) {
            grid.setCol(col);
            // Only columns marked "S" are saved; their column ids become the keys of the row's
            // dictionary.
            if (grid.dataField(col) != "S") continue;
            const std::string text = grid.getText(col, row);
            switch (grid.cellType(col, row)) {
                case ui::SpreadGrid::CellNumber:
                    // An empty number cell is saved as 0, since empty text has no number to
                    // convert.
                    record->setItem(grid.colId(col), text.empty() ? 0.0 : automation::Variant(text).toDouble());
                    break;
                case ui::SpreadGrid::CellCombo:
                    // A combo is saved by its cell value as an integer, not by the text it shows.
                    record->setItem(grid.colId(col), automation::Variant(grid.cellValue(col, row)).toInteger());
                    break;
                default: record->setItem(grid.colId(col), text);
            }
        }
        rows->add(automation::Variant(record));
    }
    auto table = lumo::Dictionary::create();
    // For any other mode or flag the table entry stays empty but is still added, so the last place
    // never holds a grid row. PKColCount must match the PKCOL entries.
    if (mode == 1 && flag == 1) {
        table->setItem("Table", "T_Pos_VipGift");
        table->setItem("PKColCount", 3);
        table->setItem("PKCOL1", "FItemId");
        table->setItem("PKCOL2", "FCardType");
        table->setItem("PKCOL3", "FBranchID");
    }
    rows->add(automation::Variant(table));
    package->add(automation::Variant(rows));
}

}  // namespace QelCardManage
