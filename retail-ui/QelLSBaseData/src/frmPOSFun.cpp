/*
 * Shows the POS functions in a grid and lets the clerk set the display name, key, usable flag and
 * note of each. The records in moduleState().posFunctions are the working copy: the grid is filled
 * from them, and each edit goes straight back through UpdateKeyRecord, found by the function id in
 * the hidden first column. CallFunction builds the grid once the frame reports the list as filled.
 * Key presses, ticks and cell changes arrive through separate handlers.
 */
#include "frmPOSFun.h"

#include <algorithm>
#include <utility>

#include "FormProcedures.h"
#include "ModuleState.h"
#include "host/TextColumns.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/FormLayout.h"
#include "vb/Strings.h"

namespace QelLSBaseData {

using automation::Variant;

namespace {

// Columns count from 1 while the arrays beside them count from 0, hence the c - 1: PosFunColKey is
// 4 and takes fields[3], "FPosKey". The headers and the field names have to keep this order.
enum PosFunColumn { PosFunColId = 1, PosFunColName, PosFunColUdName, PosFunColKey, PosFunColFlag, PosFunColMemo };
constexpr int PosFunInitialRows = 32;
// The text limits of the display name and the note.
constexpr int PosFunNameLimit = 15, PosFunMemoLimit = 50;
constexpr const char* PosFunHeaders[] = {"编码", "功能", "显示名称", "默认键", "是否可用", "备注"};

std::string posFunText(const lumo::Dictionary& record, const char* field) {
    return vb::RTrim(record.getValue(field, Variant("")).textOrEmpty());
}

}  // namespace

frmPOSFun::frmPOSFun() : ListWindow("frmPOSFun", "POS功能预设", "ZarLSBaseData.frmPOSFun") {
    moduleState().listKeyField = "FFuncId";
    moduleState().deletedField.clear();
    fpSpread.setMaxCols(6);
    fpSpread.setMaxRows(0);
    fpSpread.setTabIndex(0);
    chkShowUse.setCaption("只显示可用的");
    cmdModify.setCaption("保存");
    cmdModify.setEnabled(false);
    cmdCancel.setCaption("关闭");
    // The grid takes the place of the list view that the frame binds; the
    // list is never shown.
    lvInfo.setVisible(false);
    ui::FormLayout()
        .fill(fpSpread)
        .field(chkShowUse)
        .buttons({&cmdModify, &cmdCancel})
        .applyTo(*this, ListClientWidth, ListClientHeight);
    // Refilling loses no edits, since they are already in the records and not only in the grid.
    chkShowUse.onClick([this] { FillKeyGrid(chkShowUse.checked()); });
    fpSpread.onKeyPress([this](int& keyAscii) { keyTyped(keyAscii); });
    fpSpread.onButtonClicked([this](int col, int row, int) {
        // Ticks are recorded only after the form has been activated, and only those of the flag
        // column.
        if (!formActive_ || col != PosFunColFlag) return;
        UpdateKeyRecord("Flag", fpSpread.getText(PosFunColFlag, row), fpSpread.getText(PosFunColId, row));
    });
    fpSpread.onCellChange([this](int col, int row) { cellChanged(col, row); });
    onActivate([this] { formActive_ = true; });
}

Variant frmPOSFun::CallFunction(const std::string& functionName, std::span<Variant>) {
    if (functionName == "AfterFillListView") ShowKeyGrid();
    return {};
}

// Gives the name under which a key is stored, or an empty text for a key that cannot be assigned.
// 13 gives "Enter" and 97 gives "a", but 65, a capital A, gives nothing because the list holds
// small letters only.
std::string frmPOSFun::KeyNameOf(int keyAscii) {
    if (keyAscii == 13) return "Enter";
    if (keyAscii == 8) return "Backspace";
    static const std::string named = "0123456789abcdefghijklmnopqrstuvwxyz`~!@#$%^&*()-=[]\\;',/<>?:{}|_+";
    if (keyAscii > 0 && keyAscii < 128 && named.find(static_cast<char>(keyAscii)) != std::string::npos)
        return std::string(1, static_cast<char>(keyAscii));
    return {};
}

void frmPOSFun::ShowKeyGrid() {
    SetupKeyGrid();
    FillKeyGrid(false);
    lvInfo.setVisible(false);
}

void frmPOSFun::SetupKeyGrid() {
    for (int c = PosFunColId; c <= PosFunColMemo; ++c) fpSpread.setText(c, 0, Variant(PosFunHeaders[c - 1]));
    // Row -1 addresses the whole column, so lock and cell type hold for every row.
    fpSpread.setRow(-1);
    for (int c = PosFunColId; c <= PosFunColMemo; ++c) {
        fpSpread.setCol(c);
        // Locks the id and the function's own name; the other four columns stay open.
        fpSpread.setAddressedFormat("Lock", Variant(c <= PosFunColName));
        if (c == PosFunColFlag) fpSpread.setAddressedFormat("CellType", Variant(int32_t{ui::SpreadGrid::CellCheck}));
    }
    fpSpread.setColHidden(PosFunColId, true);
    fpSpread.setColWidth(PosFunColUdName, PosFunNameLimit);
    fpSpread.setColWidth(PosFunColMemo, PosFunMemoLimit);
    // The texts a clerk types keep to what their columns hold.
    for (const auto& [col, column] : {std::pair{PosFunColUdName, "FFuncUdname"}, std::pair{PosFunColMemo, "Memo"}})
        if (auto limit = host::textColumnLimit("T_Pos_Function", column))
            fpSpread.setColumnTextLimit(col, limit->length, limit->inBytes);
}

void frmPOSFun::FillKeyGrid(bool onlyUsable) {
    auto keys = moduleState().posFunctions;
    if (!keys) return;
    // Every record gets its row, however many the table holds.
    fpSpread.setMaxRows(std::max<int>(PosFunInitialRows, keys->count()));
    int row = 0;
    for (int32_t i = 1; i <= keys->count(); ++i) {
        auto record = recordAt(*keys, i);
        if (!record) continue;
        // Goes by the record's flag and not by the grid, so a row unticked a moment ago is left
        // out at the next fill.
        if (onlyUsable && posFunText(*record, "Flag") != "1") continue;
        FillKeyGridRow(++row, *record);
    }
    // Cuts the grid to the rows used: 40 records with 12 usable ones start with 40 rows and end
    // with 12.
    fpSpread.setMaxRows(row);
}

void frmPOSFun::FillKeyGridRow(int row, const lumo::Dictionary& record) {
    const char* fields[] = {"FFuncId", "FFuncName", "FFuncUdname", "FPosKey", "Flag", "Memo"};
    for (int c = PosFunColId; c <= PosFunColMemo; ++c)
        fpSpread.setText(c, row, Variant(posFunText(record, fields[c - 1])));
}

// Searches all records, so a key held by a function that the filter hides is found too. The
// function's own record is passed over, which lets it keep its key.
bool frmPOSFun::IsKeyTaken(const std::string& keyName, const std::string& functionId) const {
    auto keys = moduleState().posFunctions;
    if (!keys) return false;
    for (int32_t i = 1; i <= keys->count(); ++i) {
        auto record = recordAt(*keys, i);
        if (!record || posFunText(*record, "FFuncId") == functionId) continue;
        if (vb::Trim(record->getValue("FPosKey", Variant("")).textOrEmpty()) == keyName) return true;
    }
    return false;
}

void frmPOSFun::UpdateKeyRecord(const std::string& field, const std::string& value, const std::string& functionId) {
    auto keys = moduleState().posFunctions;
    if (!keys) return;
    for (int32_t i = 1; i <= keys->count(); ++i) {
        auto record = recordAt(*keys, i);
        if (!record || posFunText(*record, "FFuncId") != functionId) continue;
        // Changes the first record with this id, marks it as changed and opens the save button. An
        // id that is not found changes nothing.
        record->setItem(field, Variant(vb::RTrim(value)));
        record->setItem("HasChange", Variant("1"));
        cmdModify.setEnabled(true);
        return;
    }
}

void frmPOSFun::keyTyped(int& keyAscii) {
    if (!moduleState().posFunctions) return;
    const int col = fpSpread.activeCol(), row = fpSpread.activeRow();
    if (col != PosFunColKey || row < 1 || row > fpSpread.maxRows()) return;
    const int typed = keyAscii;
    // The key column takes key names only, never typed text.
    keyAscii = 0;
    const std::string current = fpSpread.getText(PosFunColKey, row);
    const std::string functionId = fpSpread.getText(PosFunColId, row);
    const std::string name = KeyNameOf(typed);
    // Digits and the point cannot be assigned. An unnamed key stops here as well, because
    // searching for an empty text succeeds at position 0.
    if (std::string("1234567890.").find(name) != std::string::npos) return;
    if (IsKeyTaken(name, functionId)) return;
    // Backspace is itself a key that can be assigned, so the first press stores "Backspace" and a
    // second one on the same cell clears it.
    const std::string shown = name == "Backspace" && current == "Backspace" ? std::string() : name;
    fpSpread.setText(PosFunColKey, row, Variant(shown));
    UpdateKeyRecord("FPosKey", shown, functionId);
}

void frmPOSFun::cellChanged(int col, int row) {
    if (!formActive_ || !moduleState().posFunctions) return;
    const std::string functionId = fpSpread.getText(PosFunColId, row);
    if (col == PosFunColUdName) {
        std::string name = fpSpread.getText(PosFunColUdName, row);
        // An 18-character name is cut to its first 15, and the cell and the record both get the
        // cut text.
        if (static_cast<int>(vb::Len(name)) > PosFunNameLimit) {
            name = vb::Left(name, PosFunNameLimit);
            fpSpread.setText(PosFunColUdName, row, Variant(name));
        }
        UpdateKeyRecord("FFuncUdname", name, functionId);
    } else if (col == PosFunColFlag || col == PosFunColMemo) {
        std::string memo = fpSpread.getText(PosFunColMemo, row);
        if (static_cast<int>(vb::Len(memo)) > PosFunMemoLimit) {
            memo = vb::Left(memo, PosFunMemoLimit);
            fpSpread.setText(PosFunColMemo, row, Variant(memo));
        }
        // A change in either column writes both flag and note, each read from the grid as it now
        // stands.
        UpdateKeyRecord("Flag", fpSpread.getText(PosFunColFlag, row), functionId);
        UpdateKeyRecord("Memo", memo, functionId);
    }
}

}  // namespace QelLSBaseData
