// The editor's point rule grid (goods categories with amount and points)
// and the ladder that turns points into stored value.
#include "FormValues.h"
#include "QelMCBaseData/GridProcedures.h"
#include "QelMCBaseData/ModuleProcedures.h"
#include "QelMCardManage/SqlText.h"
#include "ZarVBF/ReturnCollection.h"
#include "ZarVBF/XWF.h"
#include "ado/Recordset.h"
#include "automation/Registry.h"
#include "frmMCTypeEdit.h"
#include "lumo/Vector.h"
#include "ui/Dialogs.h"
#include "vb/Numbers.h"
#include "vb/ScaledDecimal.h"
#include "vb/Strings.h"

namespace QelMCBaseData {

namespace {

// Column numbers of the point grid. They follow the order of the key list in setupPointGrid, so
// the two must be changed together.
constexpr int ColCategory = 1, ColLookup = 2, ColItemName = 3, ColAmount = 4, ColPoints = 5, ColCategoryId = 6,
              ColType = 7;

}  // namespace

// The last two columns are hidden. They carry the category ID and FTypeId behind the number and
// name the user sees; the lookup code fills them in.
void frmMCTypeEdit::setupPointGrid() {
    std::string keys = "FNumber,pic,FName,FVipAmt,FVipNum,item_cls,FTypeId";
    SetupSpreadColumns(fpPoint, "商品类别,|,名称,金额,对应积分,商品类别ID,会员类别编码", keys, "10,2,10,8,10,10,10",
                       "1,9,1,13,13,1,1", "0,0,0,0,0,1,1", "0,0,0,0,0,0,0");
}

// Way 0 gives points by category rows and way 1 by amount spent; way 2 uses neither group, so both
// are disabled for it. While loading_ is set nothing happens here, which is why loadPointSettings
// assigns pointWay_ itself.
void frmMCTypeEdit::pointWayClicked(int index) {
    if (loading_) return;
    bool byCategory = index == 0, byAmount = index == 1;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&lblCpt(7), &lblCpt(8), &fpPoint, &intCommAmt, &cmdAdd1})
        c->setEnabled(byCategory);
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&intCountAmt, &IntPoint, &lblCpt(2), &lblCpt(3), &lblCpt(5), &lblCpt(6)})
        c->setEnabled(byAmount);
    // By amount the three boxes are locked but ticked, so settingsOfWindow still sends 1 for them.
    // The other ways tick them as well but leave them open to change.
    for (ui::CheckBox* box : {&chkMemDiscountRecPoint, &chkBuySPGoodsRecPoint, &chkMemSpecialRecPoint}) {
        box->setEnabled(!byAmount);
        box->setValue(1);
    }
    pointWay_ = index;
    // Category rows have a meaning in way 0 only, so leaving it drops them at once; coming back
    // starts with an empty grid.
    if (index != 0) fpPoint.setMaxRows(0);
    pointRulesChanged_ = true;
    refreshEditorState();
}

// Opens the category picker from the lookup column of a data row. An empty ReturnValue is treated
// as a multiple choice, with the items read by index from ReturnObject; otherwise ReturnObject is
// itself the one chosen item.
void frmMCTypeEdit::pointCellClicked(int col, int row) {
    if (col != ColLookup || row == 0) return;
    try {
        automation::ObjectPtr result = ShowItemLookup(31, "", "", "");
        if (!result || !result->get("ReturnOK").toBool()) return;
        automation::Variant value = result->get("ReturnValue");
        auto fill = [this](int r, automation::Object& item) {
            fpPoint.setText(ColCategory, r, item.get("Number"));
            fpPoint.setText(ColItemName, r, item.get("Name"));
            fpPoint.setText(ColCategoryId, r, item.get("ItemID"));
        };
        automation::ObjectPtr picked = result->get("ReturnObject").toObject();
        if (!picked) return;
        if (value.isEmptyOrNull() || (value.isString() && value.toString().empty())) {
            int32_t count = picked->get("Size").toLong();
            // The clicked row takes the first item, so n items need n - 1 further rows. Three
            // items picked in row 4 of 4 make 6 rows, and rows 4 to 6 are filled.
            fpPoint.setMaxRows(fpPoint.maxRows() + count - 1);
            for (int32_t i = 1; i <= count; ++i) fill(row + i - 1, automation::objectOf(picked->get("Item", i)));
        } else {
            fill(row, *picked);
        }
    } catch (const automation::AutomationError& e) {
        ZarVBF::XWF::global().handleError(e);  // the rows keep what they held
    }
}

// Completes a category number typed by hand: the name, the ID and the type are looked up from it.
// An empty number is left alone here; checkPointGridRows refuses it later.
void frmMCTypeEdit::pointCellLeft(int col, int row) {
    refreshEditorState();
    if (col != ColCategory || row < 1) return;
    std::string number = fpPoint.getText(ColCategory, row);
    if (number.empty()) return;
    // Only goods categories (not items, not deleted ones), as the picker offers.
    auto tier = automation::CreateObject("QelMCardManage.MCMaintain");
    automation::Variant answer =
        tier->call("ExecQuery",
                   "select FName,FItemID,FNumber from t_Item where FItemClassID=4 and FDetail=0 and FDeleted=0 and "
                   "FNumber = " +
                       QelMCardManage::SqlString(number));
    auto rs = std::dynamic_pointer_cast<ado::Recordset>(answer.isObject() ? answer.toObject() : nullptr);
    if (!rs || rs->eof()) {
        // With no match the whole row is cleared, since otherwise the hidden ID of an earlier
        // category could remain behind the unknown number.
        fpPoint.clearRange(1, row, fpPoint.maxCols(), row, true);
        return;
    }
    fpPoint.setText(ColItemName, row, rs->value("FName"));
    fpPoint.setText(ColCategoryId, row, rs->value("FItemID"));
    fpPoint.setText(ColType, row, automation::Variant(itemId_));
}

// Checks one row or all of them and reports the first failure. The search for duplicates runs over
// the data rows whichever row was asked for, so adding a row also brings up a pair further up.
bool frmMCTypeEdit::checkPointGridRows(bool all, int32_t row) {
    int32_t from = all ? 1 : row, to = all ? fpPoint.maxRows() : row;
    // maxRows bounds the rows to be checked, while dataRowCnt bounds the rows compared for
    // duplicates.
    int32_t lastData = fpPoint.dataRowCnt();
    for (int32_t r = from; r <= to; ++r) {
        int col = 0;
        int32_t failRow = r;
        std::string message;
        if (vb::Trim(fpPoint.getText(ColCategory, r)).empty()) {
            col = ColCategory;
            message = "请选择商品类别!";
        }
        // The message names the earlier row of the first pair; the cursor goes to the later one.
        for (int32_t i = 1; col == 0 && i <= lastData; ++i) {
            for (int32_t j = 1; j <= lastData; ++j) {
                if (j == i || fpPoint.getText(ColCategory, i) != fpPoint.getText(ColCategory, j)) continue;
                col = ColCategory;
                failRow = j;
                message = "本行商品类别不能和第【" + std::to_string(i) + "】行商品类别重复！";
                break;
            }
        }
        // Val gives 0 for a blank as well as for a typed 0, so both are refused with the same
        // message.
        if (col == 0 && vb::Val(fpPoint.cellValue(ColAmount, r)) == 0) col = ColAmount, message = "本行金额不能为空!";
        if (col == 0 && vb::Val(fpPoint.cellValue(ColPoints, r)) == 0)
            col = ColPoints, message = "本行对应积分不能为空!";
        if (col == 0) continue;
        ruleMessage(message);
        showPage(1);
        focusOn(fpPoint);
        fpPoint.setActiveCell(col, failRow);
        return false;
    }
    return true;
}

// The second column is an amount (saving_amt) in way 1 and a percentage (FZhRate) otherwise. The
// position stays the same, so checkStoreGridRows can read column 2 in both ways.
void frmMCTypeEdit::setupStoreGrid(int way) {
    std::string keys = way == 1 ? "FAccNum,saving_amt,memo,FTypeId" : "FAccNum,FZhRate,memo,FTypeId";
    SetupSpreadColumns(fpStore, way == 1 ? "分值,返利金额(元),备注,类别编码" : "分值,返利比例(%),备注,类别编码", keys,
                       "10,10,10,10", "13,13,1,1", "0,0,0,1", "0,0,0,0");
}

// The columns are laid out again while loading too; only the mark that the user changed the rules
// is held back then.
void frmMCTypeEdit::storeWayClicked(int index) {
    pointTranValWay_ = index == 0 ? 0 : 1;
    setupStoreGrid(pointTranValWay_);
    if (!loading_) storedValueRulesChanged_ = true;
    refreshEditorState();
}

// Turning points into stored value needs both points and stored value switched on. If either goes
// off, the conversion box is unticked and the ladder rows are dropped, so they are gone when it is
// switched on again.
void frmMCTypeEdit::refreshConversionControls() {
    if (chkPoint.checked() && chkStore.checked()) {
        chkPointToStore.setEnabled(true);
    } else {
        chkPointToStore.setEnabled(false);
        if (chkPointToStore.checked()) chkPointToStore.setValue(0);
    }
    // Read after the box may have been unticked above, so the controls follow its final state.
    bool on = chkPointToStore.checked();
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&picStore, &cmdAdd2, &fpStore, &optTranceType0, &optTranceType1})
        c->setEnabled(on);
    if (!on) {
        cmdDel2.setEnabled(false);
        fpStore.setMaxRows(0);
    }
}

// Checks one row or all of them: points that are whole and not 0, no repeat of an earlier row, and
// a value that is not 0. Looking at earlier rows is enough, as a full check meets each pair at its
// later row.
bool frmMCTypeEdit::checkStoreGridRows(bool all, int32_t row) {
    int32_t from = all ? 1 : row, to = all ? fpStore.maxRows() : row;
    for (int32_t r = from; r <= to; ++r) {
        int col = 0;
        std::string message;
        // Kept as text so that decimal places can be counted and the message can quote the figure:
        // "12.5" has one place and is refused. Text whose places cannot be counted is taken as
        // having none. Duplicates are compared as numbers, so "0100" and "100" clash.
        const std::string points = vb::Trim(fpStore.cellValue(1, r));
        if (vb::Val(points) == 0) col = 1, message = "本行分值不能为空!";
        // A step is a whole number of points, and each figure has one rate:
        // no figure of points converts at two.
        else if (vb::decimalPlaces(points).value_or(0) > 0)
            col = 1, message = "本行分值必须是整数，“" + points + "”不行!";
        // The message names the earlier row of a pair; the cursor goes to the later one.
        for (int32_t other = 1; col == 0 && other < r; ++other)
            if (vb::Val(fpStore.cellValue(1, other)) == vb::Val(points))
                col = 1, message = "本行分值不能和第【" + std::to_string(other) + "】行分值重复！";
        if (col == 0 && vb::Val(fpStore.cellValue(2, r)) == 0)
            col = 2, message = std::string("本行") + (pointTranValWay_ == 1 ? "返利金额" : "返利比例") + "不能为空!";
        if (col == 0) continue;
        ruleMessage(message);
        showPage(2);
        focusOn(fpStore);
        fpStore.setActiveCell(col, r);
        return false;
    }
    return true;
}

}  // namespace QelMCBaseData
