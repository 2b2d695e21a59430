/*
 * Lets the clerk edit the units, barcodes and prices of one item in a grid and hands the checked
 * rows back through the shared ItemFormState. Loading reads the units, lays out the grid with
 * them, then fills it from the host's rows or from the database. While a price is edited its text
 * waits in typedPrices_, and when the edit ends a bad one becomes an entry in refusedPrices_ that
 * blocks the hand-over. handOver checks everything before it touches the shared result, and both
 * the OK button and the question on closing go through it.
 */
#include "frmItem.h"

#include <algorithm>
#include <cctype>

#include "QelRetailItem/Application.h"
#include "ZarVBF/XWF.h"
#include "automation/Convert.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "ui/Texts.h"
#include "vb/Numbers.h"
#include "vb/ScaledDecimal.h"
#include "vb/Strings.h"

namespace QelRetailItem {

namespace {

const char* const CrLf = "\r\n";

// A query through a new host application connection.
automation::ObjectPtr query(const std::string& sql) {
    automation::ObjectPtr connection = automation::CreateObject("QelConnection.AppConnection");
    return connection->call("Execute", sql).toObject();
}

automation::Variant field(automation::Object& rs, const char* name) {
    return automation::objectOf(rs.get("Fields", name)).get("Value");
}

// A unit as the unit cells hold it: the name in sight, the id and the
// conversion rate in a tail beyond the cell's width.
std::string unitEntry(const automation::Variant& name, const automation::Variant& unitId,
                      const automation::Variant& coefficient) {
    // For the name "Box", id 7 and rate 12 this gives "Box", 150 blanks and "|7|12". unitChosen
    // splits the text at the bars again, so the order of the parts must stay the same in both
    // places.
    return name.textOrEmpty() + vb::Space(150) + "|" + unitId.textOrEmpty() + "|" + coefficient.textOrEmpty();
}

// Calls the object's default member with the key as its argument, the late-bound form of
// dictionary(key), so a row need not be of this program's own dictionary class.
automation::Variant itemOf(automation::Object& dictionary, const char* key) {
    automation::Variant args[] = {automation::Variant(key)};
    return dictionary.invoke(automation::DispIdValue, automation::CallType::Get, args);
}

}  // namespace

frmItem::frmItem() : Form("frmItem") {
    setCaption("零售资料");
    fraBasic.setCaption("基本信息");
    lblNumber.setCaption("商品编号：");
    lblName.setCaption("商品名称：");
    lblModel.setCaption("规格型号：");
    cmdOK.setCaption("确定(&O)");
    cmdCancel.setCaption("取消(&C)");
    cmdDelete.setCaption("删除行(&D)");
    Spread.setTabIndex(0);
    // The item's number, name and model in their frame, a line each (a name
    // may be long), the grid taking the rest, the buttons at the bottom right.
    ui::FormLayout()
        .group(
            fraBasic,
            [this](ui::FormLayout& basic) { basic.field(lblNumber, 8280).field(lblName, 8280).field(lblModel, 8280); })
        .fill(Spread, 3600)
        .buttons({&cmdDelete, &cmdOK, &cmdCancel})
        .applyTo(*this);

    onLoad([this] { formLoad(); });
    onActivate([this] {
        try {
            Spread.setFocus();
        } catch (const automation::AutomationError&) {
            automation::DropError(automation::Dropped::Look);  // the grid takes the focus at the next click
        }
    });
    Spread.on("ComboSelChange", [this](std::span<automation::Variant> args) {
        // The event passes the column and row of the combo cell. Shorter argument lists are
        // ignored rather than read past their end.
        if (args.size() >= 2) unitChosen(args[0].toLong(), args[1].toLong());
    });
    // Runs while a cell is being edited. The text has to be kept now, because the verdict on it
    // comes later, when the edit ends.
    Spread.onEditChange([this](int col, int row) {
        itemFormState().dataChanged = true;
        priceTyped(col, row);
    });
    // A refused price is told with its row and range (priceEditEnded), not by the grid.
    Spread.setTellsRefusedNumbers(false);
    // The arguments are column, row, mode and changed. Mode 0 is the end of an edit, and the start
    // of one is ignored.
    Spread.on("EditMode", [this](std::span<automation::Variant> args) {
        if (args.size() >= 4 && args[2].toLong() == 0)
            priceEditEnded(args[0].toLong(), args[1].toLong(), args[3].toBool());
    });
    Spread.onKeyPress([this](int& keyAscii) { priceKey(keyAscii); });
    cmdDelete.onClick([this] { deleteRow(); });
    cmdCancel.onClick([this] { unload(); });
    cmdOK.onClick([this] { accept(); });
    // Rows typed and not handed over are asked about before any road closes
    // the window (取消, q, its close box); 是 hands them over as 确定 does.
    guardTypedWork({
        .holds = [] { return !itemFormState().ok && itemFormState().dataChanged; },
        .save = [this] { return handOver(); },
        .drop = [] { itemFormState().dataChanged = false; },
    });
}

void frmItem::formLoad() {
    try {
        icon_ = itemFormState().formIcon;
        // Has to come before layoutGrid, which copies unitList_ into the unit column's combo
        // boxes.
        loadUnitList();
        layoutGrid();
        // Rows the host hands back after a save that failed come marked as
        // changed: they are still unsaved, and closing over them asks.
        const bool unsaved = itemFormState().dataChanged;
        loadRows();
        // Put back after the cells are filled, so that loading alone neither raises nor clears the
        // flag the host set.
        itemFormState().dataChanged = unsaved;
    } catch (const automation::AutomationError& e) {
        // The error is told and goes no further, so the form still opens with whatever was loaded
        // before the failure.
        ZarVBF::XWF::global().alert(ui::failureWording({e.number(), e.source(), e.description(), {}, 0}));
    }
}

// Builds the combo list as one text with a tab after each entry. The list is emptied first, so
// loading again does not double it.
void frmItem::loadUnitList() {
    unitList_.clear();
    automation::ObjectPtr rs = query("Select * from t_MeasureUnit  Where FMeasureUnitID>0 and FUnitGroupID = " +
                                     std::to_string(itemFormState().unitGroupID));
    while (!rs->get("EOF").toBool()) {
        unitList_ += unitEntry(field(*rs, "FName"), field(*rs, "FMeasureUnitID"), field(*rs, "FCoefficient")) + "\t";
        rs->call("MoveNext");
    }
}

void frmItem::layoutGrid() {
    Spread.setMaxCols(ColUnitID);
    Spread.setMaxRows(GridRows);
    const char* headers[] = {"序号", "单位", "换算率", "条形码", "零售价", "会员价", "单位ID"};
    // Row 0 holds the column headings, and column 0 is the heading of the row numbers, so data
    // starts at row 1.
    for (int c = 0; c <= ColUnitID; ++c) Spread.setText(c, 0, headers[c]);

    auto column = [this](int col) {
        Spread.setCol(col);
        // Row -1 addresses the whole column, so the formats set next apply to all its rows.
        Spread.setRow(-1);
    };
    column(ColUnit);
    Spread.setAddressedFormat("CellType", ui::SpreadGrid::CellCombo);
    Spread.setAddressedFormat("TypeComboBoxList", unitList_);
    // The clerk can pick a unit but not type one, which keeps the id and rate in the entry's tail
    // intact for unitChosen.
    Spread.setAddressedFormat("TypeComboBoxEditable", false);
    column(ColCoefficient);
    Spread.setAddressedFormat("Lock", true);
    Spread.setAddressedFormat("TypeHAlign", 1);  // a figure: it stands right, as the prices do
    for (int col : {ColSalePrice, ColMemberPrice}) {
        column(col);
        Spread.setAddressedFormat("CellType", ui::SpreadGrid::CellNumber);
        Spread.setAddressedFormat("TypeNumberMin", 0.0);
        Spread.setAddressedFormat("TypeNumberMax", MaxPrice);
        Spread.setAddressedFormat("TypeNumberDecPlaces", PriceDecimals);
        Spread.setAddressedFormat("TypeNumberDecimal", ".");
        Spread.setAddressedFormat("TypeNumberSeparator", ",");
    }
    // Hidden but needed: deleteRow and handOver read the unit's id from this column.
    Spread.setColHidden(ColUnitID, true);
    Spread.setColWidth(ColUnit, 12);
    Spread.setColWidth(ColBarCode, 16);
}

// Rows handed in by the host take precedence, and the database is not read for them. Only rows
// read from the database leave a snapshot behind for the later check against changes by other
// users.
void frmItem::loadRows() {
    ItemFormState& st = itemFormState();
    lblNumber.setCaption("物料编号：" + st.itemNumber);
    lblName.setCaption("物料名称：" + st.itemName);
    lblModel.setCaption("规格型号：" + st.itemModel);
    if (!st.vctData) {
        automation::ObjectPtr rs = query(
            std::string(
                "Select a.Fitemid,a.Funitid,a.FBarcode,a.FSalePrice,a.FVipPrice,b.FNumber,c.FName,c.FCoefficient") +
            CrLf + " from t_ItemPrice a inner join t_IcItem b on a.fitemid=b.fitemid " + CrLf +
            " inner join t_MeasureUnit c on a.FUnitID=c.FMeasureUnitID  Where b.fitemid = " +
            std::to_string(st.itemID) + CrLf);
        // Every saved row gets a grid row, even past the usual fifteen.
        for (int row = 1; !rs->get("EOF").toBool(); ++row) {
            if (row > Spread.maxRows()) Spread.setMaxRows(row);
            fillRowFromRecord(row, *rs);
            rs->call("MoveNext");
        }
        rowsFromDatabase_ = true;
        // The snapshot comes from the same query that handOver runs later, not from the joined
        // rows above, so the two compare like with like.
        loadedRows_ = savedRows();
        return;
    }
    automation::ObjectPtr rows = st.vctData;
    int32_t n = rows->get("Size").toLong();
    if (n > Spread.maxRows()) Spread.setMaxRows(n);
    for (int32_t i = 1; i <= n; ++i) {
        // The dictionary comes out of a temporary Variant that ends with this statement. The
        // shared pointer keeps it alive while the cells below are filled.
        automation::ObjectPtr holder = automation::objectOf(rows->get("Item", i)).shared_from_this();
        automation::Object& d = *holder;
        // This is the whole entry with its tail, as handOver stored it under "Unit", so a row
        // survives the way to the host and back unchanged.
        Spread.setText(ColUnit, i, itemOf(d, "Unit"));
        Spread.setText(ColCoefficient, i, itemOf(d, "Coefficient"));
        Spread.setText(ColBarCode, i, itemOf(d, "BarCode"));
        Spread.setText(ColSalePrice, i, itemOf(d, "SalePrice"));
        Spread.setText(ColMemberPrice, i, itemOf(d, "MemberPrice"));
        Spread.setText(ColUnitID, i, itemOf(d, "UnitID"));
    }
}

void frmItem::fillRowFromRecord(int row, automation::Object& rs) {
    automation::Variant unitId = field(rs, "Funitid");
    Spread.setText(ColUnit, row, unitEntry(field(rs, "FName"), unitId, field(rs, "FCoefficient")));
    Spread.setText(ColCoefficient, row, field(rs, "FCoefficient"));
    Spread.setText(ColBarCode, row, field(rs, "FBarcode"));
    Spread.setText(ColSalePrice, row, field(rs, "FSalePrice"));
    Spread.setText(ColMemberPrice, row, field(rs, "FVipPrice"));
    Spread.setText(ColUnitID, row, unitId);
    // A missing unit id is looked up as 0. A unit that already has POS sales for this item is
    // locked in its cell, which matches deleteRow's refusal to remove such a row.
    if (isUnitUsed(unitId.isEmptyOrNull() ? 0 : unitId.toLong())) {
        Spread.setCol(ColUnit);
        Spread.setRow(row);
        Spread.setAddressedFormat("Lock", true);
    }
}

bool frmItem::isUnitUsed(int32_t unitId) {
    int32_t itemId = itemFormState().itemID;
    // An item id of 0 is answered without asking the database.
    if (itemId == 0) return false;
    automation::ObjectPtr rs = query("Select 1  from T_Pos_SaleList Where fitemid = " + std::to_string(itemId) +
                                     " and Funitid=" + std::to_string(unitId));
    return !rs->get("EOF").toBool();
}

std::string frmItem::cellText(int col, int row) const { return vb::Trim(Spread.getText(col, row)); }

// Brings the row's rate and unit id into line with the entry picked. "Box ... |7|12" splits into
// three parts, so 7 goes to the id column and 12 to the rate. An entry with fewer parts raises an
// error, which is reported here.
void frmItem::unitChosen(int col, int row) {
    try {
        std::string text = cellText(col, row);
        if (text.empty()) {
            Spread.clearRange(ColUnit, row, ColUnitID, row, true);
            // The cleared range runs from the unit to the unit id and takes the prices with it. A
            // refusal left behind would block OK over a cell that is now empty.
            forgetRefusedPrices(row, false);
        } else {
            auto parts = vb::Split(text, "|");
            if (parts.size() < 3) automation::raise(automation::err::SubscriptOutOfRange, "frmItem");
            Spread.setText(ColCoefficient, row, vb::Val(parts[2]));
            Spread.setText(ColUnitID, row, vb::Trim(parts[1]));
        }
    } catch (const automation::AutomationError& e) {
        // The row would show a unit it does not hold.
        ZarVBF::XWF::global().handleError(e);
    }
    // Stands after the catch, so the form counts as changed even when the entry could not be taken
    // apart.
    itemFormState().dataChanged = true;
}

void frmItem::deleteRow() {
    int row = Spread.activeRow();
    if (row < 1) return;
    try {
        // Val turns an empty id cell into 0, so a row without a unit is checked as unit 0.
        auto unitId = automation::Variant(vb::Val(Spread.getText(ColUnitID, row))).toLong();
        // A failing check deletes nothing: a unit that POS sales use must stay.
        if (isUnitUsed(unitId)) {
            ZarVBF::XWF::global().alert("单位已使用，不能删除！");
            return;
        }
        Spread.deleteRows(row, 1);
        // The rows below have moved up by one, so the refusals recorded for them have to move as
        // well.
        forgetRefusedPrices(row, true);
        itemFormState().dataChanged = true;
    } catch (const automation::AutomationError& e) {
        // The row stays, and the clerk hears why.
        ZarVBF::XWF::global().handleError(e);
    }
}

// Tells the clerk what is wrong and then puts the cursor on the cell. Failing to move the focus is
// dropped, because the refusal does not depend on it.
void frmItem::stopAt(int col, int row, const std::string& message) {
    ZarVBF::XWF::global().alert(message);
    try {
        Spread.setFocus();
        Spread.setActiveCell(col, row);
    } catch (const automation::AutomationError&) {
        automation::DropError(automation::Dropped::Look);  // the message said which cell
    }
}

void frmItem::accept() {
    // Hides rather than unloads: control returns to Application::showForm, which unloads the form.
    // After a refusal the form stays open for correction.
    if (handOver()) hide();
}

// Checks in this order: prices refused earlier, rows changed by others, then each row in turn. It
// stops at the first problem and returns false. Only a complete pass writes vctData and ok.
bool frmItem::handOver() {
    ItemFormState& st = itemFormState();
    try {
        // The rows are handed over only when all of them pass: a refused OK
        // leaves the host's list as it was.
        std::shared_ptr<lumo::Vector> rows;
        // The map is sorted by column and then by row, so with several refusals the one in the
        // lowest column is told first, not the one in the highest row.
        if (!refusedPrices_.empty()) {
            const auto& [cell, why] = *refusedPrices_.begin();
            stopAt(cell.first, cell.second, why);
            return false;
        }
        // Asked at hand-over rather than during editing, so it compares the database as it is now
        // with the snapshot taken at load.
        if (rowsChangedSinceLoad()) {
            ZarVBF::XWF::global().alert("记录已被其他用户修改，请重新读取！");
            return false;
        }
        int n = Spread.dataRowCnt();
        for (int i = 1; i <= n; ++i) {
            std::string unit = cellText(ColUnit, i);
            if (unit.empty()) {
                // A row with a barcode or a price but no unit would be lost.
                if (!cellText(ColBarCode, i).empty() || !cellText(ColSalePrice, i).empty() ||
                    !cellText(ColMemberPrice, i).empty()) {
                    stopAt(ColUnit, i, "请选择第" + std::to_string(i) + "行的单位！");
                    return false;
                }
                // A wholly blank row between filled ones is skipped and does not reach the host.
                continue;
            }
            std::string barCode = cellText(ColBarCode, i);
            if (barCode.empty()) {
                stopAt(ColBarCode, i, "请输入第" + std::to_string(i) + "行的条形码！");
                return false;
            }
            // Comparing with later rows is enough: for three rows the pairs are 1-2, 1-3 and 2-3.
            // A later row without a barcode passes here and is stopped on its own turn.
            for (int j = i + 1; j <= n; ++j) {
                std::string otherUnit = cellText(ColUnit, j);
                if (otherUnit.empty()) continue;
                // The entire entry is compared, id and rate included, so two units that share a
                // name but differ in id are not duplicates.
                if (otherUnit == unit) {
                    stopAt(ColUnit, j,
                           "第" + std::to_string(i) + "行和第" + std::to_string(j) + "行单位重复，请重新输入！");
                    return false;
                }
                std::string otherBarCode = cellText(ColBarCode, j);
                if (!otherBarCode.empty() && otherBarCode == barCode) {
                    stopAt(ColBarCode, j,
                           "第" + std::to_string(i) + "行和第" + std::to_string(j) + "行条形码重复，请重新输入！");
                    return false;
                }
            }
            auto d = lumo::Dictionary::create();
            d->setItem("BarCode", barCode);
            // The cell's value is used, not its displayed text, because Val stops at a comma and
            // would read "1,234.5" as 1. An empty price becomes 0.
            d->setItem("SalePrice", vb::Val(Spread.cellValue(ColSalePrice, i)));
            d->setItem("MemberPrice", vb::Val(Spread.cellValue(ColMemberPrice, i)));
            d->setItem("UnitID", cellText(ColUnitID, i));
            d->setItem("Unit", unit);
            d->setItem("Coefficient", cellText(ColCoefficient, i));
            // Created with the first row that has a unit. With no such row the pointer stays null,
            // and vctData is set to null as well.
            if (!rows) rows = lumo::Vector::create();
            rows->add(d);
        }
        st.vctData = rows;
        // Besides telling the host, this keeps the guard on closing from asking about rows that
        // have just been handed over.
        st.ok = true;
        return true;
    } catch (const automation::AutomationError& e) {
        st.ok = false;
        ZarVBF::XWF::global().handleError(e);
        return false;
    }
}

std::string frmItem::priceMessage(int col, int row) {
    return "第" + std::to_string(row) + "行的" + (col == ColSalePrice ? "零售价" : "会员价") +
           "应是0到99999999.9999之间的数字，请重新输入！";
}

// Each change overwrites the text kept for the cell, so the last one typed is what priceEditEnded
// judges.
void frmItem::priceTyped(int col, int row) {
    if (isPriceColumn(col)) typedPrices_[{col, row}] = Spread.windowText();
}

// Judges the text last typed into a price cell. "12.34567" is within range but has five decimals,
// so it is refused with the message on decimals, while "-1", if the grid did not take it either,
// gets the message on the range. Empty text is accepted.
void frmItem::priceEditEnded(int col, int row, bool changed) {
    auto typed = typedPrices_.find({col, row});
    // Nothing was typed in this edit, so an earlier refusal of the cell stays in force.
    if (typed == typedPrices_.end()) return;
    std::string text = vb::Trim(typed->second);
    // Removed before the verdict, so one typed text is judged once and cannot affect a later edit
    // of the cell.
    typedPrices_.erase(typed);
    auto price = automation::parseNumber(text);
    bool taken = text.empty() || (price && *price >= 0 && *price <= MaxPrice);
    // What the grid shows is what is stored: a price of more decimals than
    // it shows is refused, as the price import refuses it.
    const bool shownWhole = text.empty() || vb::decimalPlaces(text).value_or(0) <= PriceDecimals;
    // For the range, either this check or the grid's changed flag is enough. The limit on decimals
    // has to hold in both cases. Passing lifts any earlier refusal of the cell.
    if ((taken || changed) && shownWhole) {
        refusedPrices_.erase({col, row});
        return;
    }
    const std::string why = taken || changed ? decimalsMessage(col, row, text) : priceMessage(col, row);
    // Kept beyond the message, so handOver goes on refusing until the price is retyped, its row
    // deleted or its unit cleared.
    refusedPrices_[{col, row}] = why;
    ZarVBF::XWF::global().alert(why);
}

std::string frmItem::decimalsMessage(int col, int row, const std::string& typed) {
    return "第" + std::to_string(row) + "行的" + (col == ColSalePrice ? "零售价" : "会员价") + "[" + typed +
           "]的小数超过4位，请重新输入！";
}

// Drops the refusals of one row and, after a deletion, moves the later ones up. With refusals in
// rows 2, 3 and 5, deleting row 3 leaves 2 and 4. Without a deletion they would be 2 and 5.
void frmItem::forgetRefusedPrices(int row, bool rowDeleted) {
    std::map<std::pair<int, int>, std::string> kept;
    for (const auto& [cell, refused] : refusedPrices_) {
        if (cell.second == row) continue;
        kept[{cell.first, rowDeleted && cell.second > row ? cell.second - 1 : cell.second}] = refused;
    }
    refusedPrices_ = std::move(kept);
}

void frmItem::priceKey(int& keyAscii) {
    int col = Spread.activeCol(), row = Spread.activeRow();
    // Control keys such as Backspace and codes from 127 up pass through. This also keeps the
    // argument of isdigit below within 32 to 126, where the function is defined.
    if (!isPriceColumn(col) || keyAscii < 32 || keyAscii >= 127) return;
    // A minus sign is let through here, and a negative number is left for the range check when the
    // edit ends.
    if (std::isdigit(keyAscii) || keyAscii == '.' || keyAscii == '-') return;
    // Setting the code to 0 cancels the key, so the character does not reach the cell.
    keyAscii = 0;
    ZarVBF::XWF::global().alert(priceMessage(col, row));
}

// Turns each saved price row into one text such as "7|6901|12.5|11|", with a null as an empty
// part. The query names no order, so the texts are sorted and two readings of the same data
// compare equal.
std::vector<std::string> frmItem::savedRows() const {
    automation::ObjectPtr rs =
        query("Select FUnitID, FBarCode, FSalePrice, FVipPrice from t_ItemPrice Where FItemID = " +
              std::to_string(itemFormState().itemID));
    std::vector<std::string> rows;
    while (!rs->get("EOF").toBool()) {
        std::string row;
        for (const char* name : {"FUnitID", "FBarCode", "FSalePrice", "FVipPrice"})
            row += field(*rs, name).textOrEmpty() + "|";
        rows.push_back(row);
        rs->call("MoveNext");
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Rows that came from the host have no snapshot, so the first condition answers false for them
// without a query.
bool frmItem::rowsChangedSinceLoad() const { return rowsFromDatabase_ && savedRows() != loadedRows_; }

}  // namespace QelRetailItem
