// The editor's discount rule grid: the three layouts, the switch between
// ways, the goods-category tree of the fixed discount with its rate copied
// down the tree, the automatic lower bound of spend bands and the row checks.
#include "CardTypeEditor.h"
#include "FormValues.h"
#include "QelMCBaseData/GridProcedures.h"
#include "ado/Recordset.h"
#include "automation/Registry.h"
#include "frmMCTypeEdit.h"
#include "host/ProxyGlobal.h"
#include "ui/Dialogs.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelMCBaseData {

namespace {

// Picture numbers for the CellPicture format of a tree cell. In showCategoryTree a row whose
// FDetail is true gets the expanded picture from the start; the others start collapsed.
constexpr int ExpandedPicture = 1, CollapsedPicture = 2;
// Columns counted from the right end of the way-0 layout.
constexpr int RateFromRight = 6, ParentFromRight = 5, ExpandFromRight = 4, CategoryFromRight = 3, LevelFromRight = 1,
              DetailFromRight = 0;

// Reads the text of a flag cell or field. Blank is false, a number is true unless it is 0, and
// other text is true when it spells TRUE in either letter case. So "1" and "-1" are true, while
// "0" and "no" are false.
bool truth(const std::string& text) {
    std::string t = vb::Trim(text);
    if (t.empty()) return false;
    if (vb::IsNumeric(automation::Variant(t))) return vb::Val(t) != 0;
    return vb::UCase(t) == "TRUE";
}

}  // namespace

// Builds six comma-joined lists in step, so that position n in each list describes column n, and
// passes them to SetupSpreadColumns. Way 0 has a varying number of level columns in front, which
// is why the tree code counts its columns from the right: with three levels the rate is column 6
// of 12, six from the end. A way other than 0, 1 or 2 returns with the grid as it was.
void frmMCTypeEdit::setupDiscountGrid(int way) {
    std::string captions, keys, widths, types, hidden, locked;
    auto column = [&](const std::string& c, const std::string& k, const std::string& w, const std::string& t,
                      const char* h, const char* l) {
        // Only the first column goes without a comma, since captions and keys are both still empty
        // just then.
        const char* sep = captions.empty() && keys.empty() ? "" : ",";
        captions += sep + c;
        keys += sep + k;
        widths += sep + w;
        types += sep + t;
        hidden += sep + std::string(h);
        locked += sep + std::string(l);
    };
    if (way == 0) {
        // With a single level there is nothing to fold, so no level columns are added. Otherwise
        // column n belongs to level n, and toggleCategoryNode relies on that when it compares the
        // clicked column with the level of the row.
        if (maxCategoryLevel_ >= 2)
            for (int level = 1; level <= maxCategoryLevel_; ++level)
                column("+", "Level" + std::to_string(level), "2", "9", "0", "0");
        column("商品类别", "FNumber", "10", "1", "0", "1");
        column("类别名称", "FName", "10", "1", "0", "1");
        column("折扣率%", "discount", "10", "13", "0", "0");
        // From here on the columns are hidden and hold the data the tree code works with. Their
        // order, and that of the rate column before them, must match the FromRight constants; a
        // column added at the end shifts them all.
        column("上级类别ID", "FParentId", "5", "1", "1", "0");
        column("是否展开", "expand", "5", "1", "1", "0");
        column("商品类别ID", "item_cls", "5", "1", "1", "0");
        column("会员类别编码", "FTypeId", "5", "1", "1", "0");
        column("类别级次", "FLevel", "5", "1", "1", "0");
        column("是否明细", "FDetail", "5", "1", "1", "0");
        // Leaves a margin of 50 at the right of the frame, and the lower bound of 0 prevents a
        // negative width when the frame is very narrow. fitDiscountGrid uses the same formula on a
        // resize.
        fpDisc.setWidth(std::max(0, fraPage0.width() - fpDisc.left() - 50));
    } else if (way == 1) {
        column("积分", "FAccNum", "10", "13", "0", "0");
        column("折扣率%", "FAccDisc", "10", "13", "0", "0");
        column("说明", "memo", "10", "1", "0", "0");
        column("会员类别编码", "FTypeId", "10", "1", "1", "0");
        fpDisc.setWidth(3915);
    } else if (way == 2) {
        column("消费下限", "FAccNumMin", "10", "13", "0", "0");
        column("消费上限", "FAccNum", "10", "13", "0", "0");
        column("折扣率%", "FAccDisc", "10", "13", "0", "0");
        column("会员类别编码", "FTypeId", "10", "1", "1", "0");
        fpDisc.setWidth(3915);
    } else {
        return;
    }
    SetupSpreadColumns(fpDisc, captions, keys, widths, types, hidden, locked);
}

// Switches the discount way: asks before typed rules are lost, fetches the record's detail again
// if it was loaded for another way, rebuilds the columns, and then fills in the rows that fit the
// new way.
void frmMCTypeEdit::discountWayClicked(int index) {
    // The question comes up only for a real change of way outside loading, and then if rows were
    // edited here or the window is in edit mode 2.
    if (index != previousSaleWay_ && !loading_ && (discountRowsEdited_ || editMode_ == 2)) {
        if (ui::MsgBox("切换折扣方式将会被清空已输入的折扣信息!是否继续？", ui::vbYesNo + ui::vbInformation,
                       "信息提示") == ui::vbNo) {
            // Putting the old option back can run this handler again. The index then equals
            // previousSaleWay_, so the first test fails, and the flag makes the nested call return
            // before it rebuilds the grid.
            revertingSaleWay_ = true;
            optDiscType(previousSaleWay_).setValue(true);
            revertingSaleWay_ = false;
            return;
        }
        discountRowsEdited_ = false;
    } else if (revertingSaleWay_) {
        return;
    }
    // Stored only after the question has been answered, because a "no" needs the old value to go
    // back to.
    previousSaleWay_ = index;
    // The detail is requested with the clicked way when the record belongs to a different one. An
    // answer that is not a dictionary leaves record_ null, so the uses of it below test it first.
    if (record_ && static_cast<int>(vb::Val(record_->item("FSaleWay").textOrEmpty())) != index) {
        auto ask = lumo::Dictionary::create();
        ask->setItem("FTypeId", vb::Trim(iptNumber.text()));
        ask->setItem("FSaleWay", index);
        auto tier = cardTypeTier();
        automation::Variant detail = tier->call("GetDicDetail", automation::Variant(ask));
        record_ = std::dynamic_pointer_cast<lumo::Dictionary>(detail.isObject() ? detail.toObject() : nullptr);
    }
    fltFixRate.setValue(0);
    if (index == 0) {
        saleWay_ = 0;
        enableDiscountRows(true);
        // In edit mode 2 the stored rates are preferred, and an empty or unreadable list falls
        // back to the plain categories. If the record has no _Discount entry, categoryRows_ stays
        // as it was.
        if (editMode_ == 2) {
            const automation::Variant* stored = record_ ? record_->find("_Discount") : nullptr;
            if (stored) {
                auto list = std::dynamic_pointer_cast<lumo::Vector>(stored->isObject() ? stored->toObject() : nullptr);
                categoryRows_ = list && list->count() > 0 ? list : loadCategoryRows();
            }
        } else {
            categoryRows_ = loadCategoryRows();
        }
        // The order matters: the columns must exist before the rows are filled in, and
        // showCategoryTree reads the hidden parent column that the fill has written.
        setupDiscountGrid(0);
        FillSpreadFromCollection(fpDisc, categoryRows_);
        showCategoryTree(categoryRows_);
        // The rows of way 0 are the categories themselves, so there is no button to add one. The
        // fixed rate and the button that copies it work on this way alone.
        lblCpt(0).setVisible(false);
        cmbPointType.setVisible(false);
        cmdAdd0.setVisible(false);
        fltFixRate.setEnabled(true);
        cmdConfig.setEnabled(true);
    } else {
        enableDiscountRows(true);
        saleWay_ = index;
        setupDiscountGrid(index);
        lblCpt(0).setVisible(index == 1);
        cmbPointType.setVisible(index == 1);
        cmdAdd0.setVisible(true);
        fltFixRate.setEnabled(false);
        cmdConfig.setEnabled(false);
    }
    // Stored rows are shown only if the record's own way is the one selected. For ways 1 and 2
    // this is the one fill in this method; way 0 is filled a second time, so its pictures, rates
    // and hidden rows are set up again.
    if (editMode_ == 2 && record_ && static_cast<int>(vb::Val(record_->item("FSaleWay").textOrEmpty())) == index) {
        const automation::Variant* stored = record_->find("_Discount");
        std::shared_ptr<lumo::Vector> rows =
            stored && stored->isObject() ? std::dynamic_pointer_cast<lumo::Vector>(stored->toObject()) : categoryRows_;
        FillSpreadFromCollection(fpDisc, rows);
        if (index == 0) showCategoryTree(rows);
    }
    refreshEditorState();
}

// Reads the undeleted categories that are not detail items, in the order of FNumber. The item_cls
// alias supplies the hidden ID column. The tree code expects a parent to stand above its children,
// so the order must keep to that. Returns null when the answer is not a recordset.
std::shared_ptr<lumo::Vector> frmMCTypeEdit::loadCategoryRows() {
    auto connection = automation::CreateObject("QelConnection.AppConnection");
    automation::Variant answer =
        connection->call("Execute",
                         "SELECT 31 FTypeID ,item_cls = FItemID, * FROM t_Item WHERE FItemClassID=4 AND FDetail=0 AND "
                         "FDeleted=0 ORDER BY FNumber ");
    auto rs = std::dynamic_pointer_cast<ado::Recordset>(answer.isObject() ? answer.toObject() : nullptr);
    if (!rs) return nullptr;
    return RecordsetToCollection(*rs);
}

// Turns a freshly filled grid into a folded tree. Grid row r must show list item r, since the
// pictures and rates come from the list while the parent is read from the grid.
void frmMCTypeEdit::showCategoryTree(const std::shared_ptr<lumo::Vector>& rows) {
    if (!rows) return;
    for (int32_t r = 1; r <= fpDisc.maxRows() && r <= rows->count(); ++r) {
        auto item = std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(r).toObject());
        if (!item) continue;
        if (maxCategoryLevel_ > 1) {
            int level = static_cast<int>(vb::Val(item->item("FLevel").textOrEmpty()));
            // A level outside 1 to maxCategoryLevel_ has no column of its own, and a picture set
            // there would land in a data column.
            if (level >= 1 && level <= maxCategoryLevel_) {
                fpDisc.setCol(level);
                fpDisc.setRow(r);
                fpDisc.setAddressedFormat(
                    "CellPicture", truth(item->item("FDetail").textOrEmpty()) ? ExpandedPicture : CollapsedPicture);
            }
        }
        // A category without a discount entry starts at 100. An entry that is there but blank
        // reads as 0.
        const automation::Variant* rate = item->find("discount");
        fpDisc.setText(discountCol(RateFromRight), r,
                       automation::Variant(rate ? vb::Val((*rate).textOrEmpty()) : 100.0));
        // "0" marks the node as closed, in line with hiding the rows whose parent is not 0: at
        // first only the top categories can be seen.
        fpDisc.setText(discountCol(ExpandFromRight), r, automation::Variant("0"));
        fpDisc.setRowHidden(r, vb::Val(fpDisc.getText(discountCol(ParentFromRight), r)) != 0);
    }
}

// Opens or closes a category when the click falls in the column of its own level. Opening shows
// the direct children only. Closing hides the whole branch and marks its nodes closed, so the next
// opening again shows just one level.
void frmMCTypeEdit::toggleCategoryNode(int col, int row) {
    try {
        int level = static_cast<int>(vb::Val(fpDisc.getText(discountCol(LevelFromRight), row)));
        if (level != col) return;
        bool expanding = fpDisc.getText(discountCol(ExpandFromRight), row) == "0";
        fpDisc.setCol(col);
        fpDisc.setRow(row);
        fpDisc.setAddressedFormat("CellPicture", expanding ? ExpandedPicture : CollapsedPicture);
        fpDisc.setText(discountCol(ExpandFromRight), row, automation::Variant(expanding ? "1" : "0"));
        std::string category = vb::Trim(fpDisc.getText(discountCol(CategoryFromRight), row));
        // Redrawing is held back while many rows change. The catch turns it on again too, or the
        // grid would stay frozen after a failed call.
        fpDisc.setReDraw(false);
        for (int r = 1; r <= fpDisc.maxRows(); ++r) {
            if (vb::Trim(fpDisc.getText(discountCol(ParentFromRight), r)) != category) continue;
            if (expanding) {
                fpDisc.setRowHidden(r, false);
                continue;
            }
            // The branch is the unbroken run of deeper rows from the first child on. Closing a
            // level 1 node followed by rows of levels 2, 3, 2 and 1 hides three rows and stops at
            // the fourth.
            for (int below = r; below <= fpDisc.maxRows(); ++below) {
                int belowLevel = static_cast<int>(vb::Val(fpDisc.getText(discountCol(LevelFromRight), below)));
                if (belowLevel <= level) break;
                fpDisc.setRowHidden(below, true);
                if (!truth(fpDisc.getText(discountCol(DetailFromRight), below)) && belowLevel >= 1 &&
                    belowLevel <= maxCategoryLevel_) {
                    fpDisc.setCol(belowLevel);
                    fpDisc.setRow(below);
                    fpDisc.setAddressedFormat("CellPicture", CollapsedPicture);
                }
                fpDisc.setText(discountCol(ExpandFromRight), below, automation::Variant("0"));
            }
            // The run above has already covered the other children, so the search for further ones
            // can end.
            break;
        }
        fpDisc.setReDraw(true);
    } catch (const automation::AutomationError&) {
        fpDisc.setReDraw(true);
    }
}

// Marks the window and the discount rows as edited, then carries the change on to dependent rows.
// The active column decides this, not the col argument: a rate goes down the tree in way 0, and an
// upper limit moves the next band in way 2.
void frmMCTypeEdit::discountCellChanged(int col, int row) {
    dirty_ = true;
    discountRowsEdited_ = true;
    refreshEditorState();
    if (saleWay_ == 0 && fpDisc.activeCol() == discountCol(RateFromRight)) {
        std::string category = vb::Trim(fpDisc.getText(discountCol(CategoryFromRight), row));
        double rate = vb::Val(fpDisc.cellValue(discountCol(RateFromRight), row));
        if (!truth(fpDisc.getText(discountCol(DetailFromRight), row)))
            propagateCategoryDiscount(row + 1, category, rate);
    } else if (saleWay_ == 2 && fpDisc.activeCol() == 2 && row < fpDisc.maxRows()) {
        // The next band starts one above this upper limit: 500 in row 1 puts 501 in row 2. The
        // last row has no band after it.
        fpDisc.setText(1, row + 1, automation::Variant(vb::Val(fpDisc.cellValue(2, row)) + 1));
    }
}

// Writes the rate to the direct children of a category and calls itself for those that are not
// detail rows, so it reaches the whole branch and overwrites rates set there before. It looks
// downwards only, starting below the parent, so each nested call begins further down and the
// recursion ends.
void frmMCTypeEdit::propagateCategoryDiscount(int first, const std::string& parent, double rate) {
    for (int r = first; r <= fpDisc.maxRows(); ++r) {
        std::string rowParent = vb::Trim(fpDisc.getText(discountCol(ParentFromRight), r));
        // Parent 0 is the next top category, so no later row can belong to this branch.
        if (rowParent == "0") return;
        if (rowParent != parent) continue;
        fpDisc.setText(discountCol(RateFromRight), r, automation::Variant(rate));
        if (!truth(fpDisc.getText(discountCol(DetailFromRight), r)))
            propagateCategoryDiscount(r + 1, vb::Trim(fpDisc.getText(discountCol(CategoryFromRight), r)), rate);
    }
}

// Checks one row, or the whole grid when all is set (row is then ignored), and stops at the first
// failure with the cursor on the cell. Only blanks are refused: a 0 passes, and so does an empty
// grid.
bool frmMCTypeEdit::checkPointsLadderRows(bool all, int32_t row) {
    int32_t from = all ? 1 : row, to = all ? fpDisc.maxRows() : row;
    for (int32_t r = from; r <= to; ++r) {
        int col = 0;
        std::string message;
        if (vb::Trim(fpDisc.getText(1, r)).empty()) {
            col = 1;
            message = "本行积分不能为空!";
        } else if (vb::Trim(fpDisc.getText(2, r)).empty()) {
            col = 2;
            message = "本行折扣率不能为空!";
        }
        if (col == 0) continue;
        ruleMessage(message);
        showPage(0);
        focusOn(fpDisc);
        fpDisc.setActiveCell(col, r);
        return false;
    }
    return true;
}

// Checks that spend bands rise without overlap while their rates fall strictly. Bands 1 to 100 at
// 95 and 101 to 200 at 90 pass; a second band starting at 100, or one with a rate of 95, fails.
// Even when a single row is checked, it is compared with its neighbours.
bool frmMCTypeEdit::checkSpendLadderRows(bool all, int32_t row) {
    int32_t from = all ? 1 : row, to = all ? fpDisc.maxRows() : row;
    auto number = [this](int col, int32_t r) { return vb::Val(fpDisc.cellValue(col, r)); };
    for (int32_t r = from; r <= to; ++r) {
        double lower = number(1, r), upper = number(2, r), rate = number(3, r);
        int col = 0;
        std::string message;
        // Blanks are tested first, because Val reads them as 0 and the comparisons would give a
        // misleading message. A rate equal to that of the next row passes here; it is reported
        // when the next row is compared with this one.
        if (vb::Trim(fpDisc.getText(1, r)).empty()) col = 1, message = "本行消费下限不能为空!";
        else if (vb::Trim(fpDisc.getText(2, r)).empty()) col = 2, message = "本行消费上限不能为空!";
        else if (upper <= lower) col = 2, message = "本行消费上限必须大于本行消费下限!";
        else if (r > 1 && lower <= number(2, r - 1)) col = 1, message = "本行消费下限必须大于上一行消费上限!";
        else if (rate == 0) col = 3, message = "折扣率必须大于零！";
        else if (r > 1 && number(3, r - 1) <= rate) col = 3, message = "本行折扣率必须小于上一行的折扣率！";
        else if (r < fpDisc.maxRows() && rate < number(3, r + 1))
            col = 3, message = "本行折扣率不能小于下一行的折扣率！";
        if (col == 0) continue;
        ruleMessage(message);
        focusOn(fpDisc);
        fpDisc.setActiveCell(col, r);
        return false;
    }
    return true;
}

}  // namespace QelMCBaseData
