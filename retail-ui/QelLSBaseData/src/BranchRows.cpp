/*
 * Fills list views with branch records taken from the cached vectors and turns stored codes into
 * display texts. InitBranchColumns must run first, since AddBranchRow writes its sub-items by
 * column position. Rows are appended, so a caller that wants a fresh list clears it beforehand.
 */
#include "BranchRows.h"

#include "FormProcedures.h"
#include "ModuleState.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/ListView.h"
#include "vb/Strings.h"

namespace QelLSBaseData {

using automation::Variant;

namespace {

// Codes 0 and 3 share one text; an unknown or missing code gives an empty cell.
std::string branchTradeTypeText(const Variant& tradeType) {
    const std::string code = tradeType.textOrEmpty();
    if (code == "0" || code == "3") return "总部";
    if (code == "1") return "独立管理";
    if (code == "2") return "加盟店";
    if (code == "4") return "POS分店";
    return {};
}

// The empty default makes a field that the record lacks read as empty text.
std::string branchField(const lumo::Dictionary& branch, const char* field) {
    return branch.getValue(field, Variant("")).textOrEmpty();
}

}  // namespace

// Returned by reference so that callers can replace the vector; it is null until one is assigned.
std::shared_ptr<lumo::Vector>& cachedBranchVector() {
    static std::shared_ptr<lumo::Vector> branches;
    return branches;
}

void InitBranchColumns(ui::ListView& lv) {
    // The item's own text is the branch id, kept in a column of width 0 so it is not seen. In a
    // list 10000 wide the others take 900, 900, 1800, 1800, 1500 and 2500, together 9400.
    lv.addColumn("FItemID", 0, 0, "BranchID");
    lv.addColumn("序号", static_cast<int>(0.9 * lv.width() / 10), 0, "RowNumber");
    lv.addColumn("编码", static_cast<int>(0.9 * lv.width() / 10), 0, "BranchNo");
    lv.addColumn("分店名称", static_cast<int>(0.9 * lv.width() / 5), 0, "BranchName");
    lv.addColumn("分店类型", static_cast<int>(0.9 * lv.width() / 5), 0, "FTradetype");
    lv.addColumn("联系人", static_cast<int>(0.9 * lv.width() / 6), 0, "BranchMan");
    lv.addColumn("联系电话", lv.width() / 4, 0, "BranchTel");
}

void FillBranchList(ui::ListView& lv, int16_t mode, const std::string& id) {
    auto source = mode == 0 ? moduleState().groupVector : cachedBranchVector();
    // A cache not filled yet adds no rows and raises nothing.
    if (!source) return;
    const char* field = mode == 1 ? "FItemID" : "FGroupID";
    const std::string wanted = vb::Trim(id);
    // With "001" the whole chosen vector is listed and the field comparison below is never
    // reached.
    const bool everyRecord = mode == 0 || vb::UCase(wanted) == "001";
    for (int32_t i = 1; i <= source->count(); ++i) {
        auto branch = recordAt(*source, i);
        if (!branch) continue;
        if (everyRecord) {
            AddBranchRow(lv, *branch);
            continue;
        }
        // Both sides are trimmed, so a stored "12 " matches the id "12".
        if (vb::Trim(branchField(*branch, field)) == wanted) {
            AddBranchRow(lv, *branch);
            break;
        }
    }
}

void AddBranchRow(ui::ListView& lv, const lumo::Dictionary& branch) {
    const std::string id = branchField(branch, "FItemID");
    auto& item = lv.addItem(id, "a#" + vb::Trim(id));
    // The count already includes the new row, so the first row is numbered 1 and rows added to a
    // list of three continue with 4.
    item.setSubItem(1, std::to_string(lv.itemCount()));
    item.setSubItem(2, branchField(branch, "FNumber"));
    item.setSubItem(3, branchField(branch, "FName"));
    item.setSubItem(4, branchTradeTypeText(branch.getValue("FTradetype", Variant(""))));
    item.setSubItem(5, branchField(branch, "FBranchMan"));
    item.setSubItem(6, branchField(branch, "FBranchtel"));
}

// Changes the records in place. A second pass does no harm, because the texts written are not
// codes; codes outside 0 to 3 stay as they are.
void SetPropertyNames(lumo::Vector& branches) {
    for (int32_t i = 1; i <= branches.count(); ++i) {
        auto branch = recordAt(branches, i);
        if (!branch) continue;
        const std::string code = branch->getValue("FProperty", Variant("")).textOrEmpty();
        if (code == "0") branch->setItem("FProperty", Variant("外地机构"));
        else if (code == "1") branch->setItem("FProperty", Variant("本地机构"));
        else if (code == "2" || code == "3") branch->setItem("FProperty", Variant(""));
    }
}

}  // namespace QelLSBaseData
