/*
 * Edits one shop group: its code, name, note and member branches. loadGroupWindow caches the
 * branches to pick from, fills the list for an existing group and keeps its ids as
 * branchIDsAsRead_. addBranches and removeBranch then change the list and m_strBranchIDs together,
 * and noteChanges compares the two strings as part of setting the changed flag. To save,
 * ValidateInputInformation checks the input, and GetInputInformation looks for duplicates and
 * builds the record with its SQL batch. An empty OldFlagValue stands for a new group.
 */
#include "frmShopComposeEdit.h"

#include <tuple>

#include "BranchRows.h"
#include "FormProcedures.h"
#include "ItemLookups.h"
#include "ModuleState.h"
#include "ZarVBF/XWF.h"
#include "automation/ErrorTrap.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "sqltext/SqlText.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "ui/ListItem.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelLSBaseData {

using automation::Variant;
using sqltext::SqlString;

namespace {

constexpr int32_t ShopGroupBranches = 46, ShopGroupType = 623;
constexpr const char* ShopGroupCrLf = "\r\n";

void shopGroupAlert(const std::string& text) { ZarVBF::XWF::global().alert(text); }

void shopGroupError() {
    auto error = automation::TrapError();
    ZarVBF::XWF::global().handleError(error);
}

// Text as the database compares it: letter case and trailing blanks do not count.
std::string shopGroupComparable(const std::string& text) { return vb::UCase(vb::RTrim(text)); }

}  // namespace

frmShopComposeEdit::frmShopComposeEdit() : EditWindow("frmShopComposeEdit", "店组") {
    ui::FormLayout layout;
    int tab = addFields(
        layout,
        {{&LbV0, &txtID, "店 组 号*", 3, "FGroupID"},
         {&LbV1, &txtName, "店 组 名*", 30, "FGroupName"},
         {&LbV2, &txtDesc, "备    注", 100, "FNote"}},
        [this] { RefreshButtons(); }, 4800);
    LbV3.setCaption("下辖分店*：");
    lvShopInfo.setFullRowSelect(true);
    lvShopInfo.setHideSelection(false);
    lvShopInfo.setTabIndex(tab++);
    txtBranchShop.setMaxLength(10);
    // The box stays hidden, yet addBranches hands its text to the branch picker.
    txtBranchShop.setVisible(false);
    btnCy.setVisible(false);
    cmdAdd.setCaption("新增(&A)");
    // Stays off until RefreshButtons runs, which addFields is given as the handler for the fields.
    cmdAdd.setEnabled(false);
    cmdAdd.setTabIndex(tab++);
    cmdDelete.setCaption("删除(&D)");
    cmdDelete.setEnabled(false);
    cmdDelete.setTabIndex(tab++);
    btnOk.setTabIndex(tab++);
    btnCancel.setCancel(true);
    btnCancel.setTabIndex(tab);
    // The group's fields, the branches under their caption, the buttons that
    // add and remove branches under the list, OK and Cancel at the bottom right.
    layout.heading(LbV3)
        .fill(lvShopInfo)
        .field(cmdAdd, 1095)
        .beside(cmdDelete, 1095)
        .buttons({&btnOk, &btnCancel})
        .applyTo(*this);
    txtID.onKeyPress([](int& keyAscii) { FilterCodeKey(keyAscii); });
    lvShopInfo.onItemClick([this](ui::ListItem&) { cmdDelete.setEnabled(true); });
    cmdAdd.onClick([this] { addBranches(); });
    cmdDelete.onClick([this] { removeBranch(); });
    onLoad([this] { loadGroupWindow(); });
}

void frmShopComposeEdit::loadGroupWindow() {
    InitBranchColumns(lvShopInfo);
    try {
        // Emptied first, so that a failed service call leaves no branches from an earlier window.
        cachedBranchVector() = lumo::Vector::create();
        auto service = automation::CreateObject("ZarItemLookUp.clsShowItem");
        service->call("GetItemAllField", int16_t{ShopGroupBranches});
        if (auto branches = rowsOf(service->get("AllItemInfo"))) {
            SetPropertyNames(*branches);
            cachedBranchVector() = branches;
        }
    } catch (...) {
        shopGroupError();
    }
    // A new group has no branches to show, and both id strings stay empty.
    if (OldFlagValue().empty()) return;
    FillBranchList(lvShopInfo, 0, "");
    RebuildBranchIDList();
    // Taken from the filled list, so it has the form noteChanges compares with, such as "2,12,".
    branchIDsAsRead_ = m_strBranchIDs;
    try {
        txtID.setEnabled(!IsItemInUse(Variant(OldFlagValue())));
    } catch (...) {
        shopGroupError();
    }
}

bool frmShopComposeEdit::InitializeInputControls() {
    SetControlValue(txtID, "");
    SetControlValue(txtName, "");
    SetControlValue(txtDesc, "");
    return true;
}

bool frmShopComposeEdit::FillInputInformation() {
    InitializeInputControls();
    if (!row_) return true;
    SetControlValue(txtID, row_->getValue("FNumber").textOrEmpty());
    SetControlValue(txtName, row_->getValue("FName").textOrEmpty());
    SetControlValue(txtDesc, row_->getValue("FNote").textOrEmpty());
    return true;
}

// Shared by addBranches, which passes false because the list may still be empty, and by the save,
// which needs a branch in it. The first test takes the text untrimmed: a code of blanks passes it
// and is refused as not three characters long.
bool frmShopComposeEdit::CheckGroupInput(bool forSave) {
    if (txtID.text().empty()) {
        shopGroupAlert("店组编码不能为空！");
        if (txtID.canReceiveFocus()) txtID.setFocus();
        return false;
    }
    const std::string code = vb::Trim(txtID.text());
    if (vb::Len(code) != 3) {
        shopGroupAlert("店组编码必须为三个字符!");
        SelectAllText(txtID);
        return false;
    }
    // The all-shops group's code is refused here without asking the database.
    if (vb::UCase(code) == "001") {
        shopGroupAlert("店组号已经存在，不能重复添加！");
        if (txtID.canReceiveFocus()) txtID.setFocus();
        return false;
    }
    if (vb::Trim(txtName.text()).empty()) {
        shopGroupAlert("店组名不能为空！");
        if (txtName.canReceiveFocus()) txtName.setFocus();
        return false;
    }
    if (forSave && lvShopInfo.itemCount() == 0) {
        shopGroupAlert("下辖分店不能为空！");
        return false;
    }
    return true;
}

// Both sides get a comma in front: with "2,12," the search for ",2," in ",2,12," succeeds, while
// with "12," alone it fails.
bool frmShopComposeEdit::hasBranchId(const std::string& id) const {
    // Whole entries: branch 2 is not a part of branch 12.
    return ("," + m_strBranchIDs).find("," + id + ",") != std::string::npos;
}

void frmShopComposeEdit::addBranches() {
    // Code and name have to be filled in before branches can be picked.
    if (!CheckGroupInput(false)) return;
    try {
        auto picked = LookupItems(ShopGroupBranches, vb::Trim(txtBranchShop.text()));
        for (int32_t i = 1; picked && i <= picked->count(); ++i) {
            auto branch = recordAt(*picked, i);
            if (!branch) continue;
            const std::string id = vb::Trim(branch->getValue("FItemID", Variant("")).textOrEmpty());
            if (hasBranchId(id)) {
                ui::MsgBox(
                    "分店[" + vb::Trim(branch->getValue("FName", Variant("")).textOrEmpty()) + "]已经加入当前店组！",
                    ui::vbInformation, "信息提示");
                continue;
            }
            FillBranchList(lvShopInfo, 1, id);
            // Added inside the loop, so a branch that comes twice in one pick is caught by
            // hasBranchId the second time.
            m_strBranchIDs += id + ",";
        }
    } catch (...) {
        shopGroupError();
    }
    // Runs after a failed pick too, since branches added before the failure count as a change.
    RefreshButtons();
}

void frmShopComposeEdit::removeBranch() {
    auto* item = lvShopInfo.selectedItem();
    if (!item) return;
    lvShopInfo.removeItem(Variant(item->key()));
    RebuildBranchIDList();
    // RefreshButtons would switch OK on whatever the list holds, so OK is set here by the rows
    // left and noteChanges is called directly.
    btnOk.setEnabled(lvShopInfo.itemCount() > 0);
    noteChanges();
}

void frmShopComposeEdit::addToRecordAsRead(lumo::Dictionary& asRead) const {
    asRead.setItem("FBranchID", Variant(branchIDsAsRead_));
}

void frmShopComposeEdit::RebuildBranchIDList() {
    m_strBranchIDs.clear();
    // The row's text is the branch id. Order counts: taking branch 2 out of "2,12," and adding it
    // again gives "12,2,", which noteChanges sees as a change.
    for (int i = 1; i <= lvShopInfo.itemCount(); ++i) m_strBranchIDs += lvShopInfo.item(Variant(i)).text() + ",";
}

void frmShopComposeEdit::RefreshButtons() {
    btnOk.setEnabled(true);
    cmdAdd.setEnabled(true);
    noteChanges();
}

void frmShopComposeEdit::noteChanges() {
    // Closing over a change asks, also after a save that failed.
    moduleState().editChanged =
        differs(txtID) || differs(txtName) || differs(txtDesc) || m_strBranchIDs != branchIDsAsRead_;
}

bool frmShopComposeEdit::ValidateInputInformation() {
    if (!CheckGroupInput(true)) return false;
    if (!CheckTextLength(txtID, false, true)) return false;
    // The name's column holds 30 bytes: a longer name is refused here, not by the database.
    return CheckTextLength(txtName, false, true);
}

bool frmShopComposeEdit::IsGroupDuplicate() {
    // 0 for a new group, which matches no group's id, as ids start at 1; for an existing group its
    // own row is passed over below.
    const long long ownId = static_cast<long long>(vb::Val(OldFlagValue()));
    // Every group, a disabled one included, holds its code and its name.
    auto groups = rowsOf(retailTier(ShopGroupType)->call("GetList", 0, "", Variant::missing(), true));
    const std::string code = shopGroupComparable(vb::Trim(txtID.text()));
    const std::string name = shopGroupComparable(vb::Trim(txtName.text()));
    // The code is checked through the whole list before the name, so a clash of codes is reported
    // first. A stored "ab1 " and a typed "AB1" count as equal.
    for (const auto& [field, wanted, message] : {std::tuple{"FNumber", code, "店组号已经存在，不能重复添加！"},
                                                 std::tuple{"FName", name, "店组名名经存在，不能重复添加！"}}) {
        for (int32_t i = 1; groups && i <= groups->count(); ++i) {
            auto group = recordAt(*groups, i);
            if (!group || static_cast<long long>(vb::Val(group->getValue("FItemID").textOrEmpty())) == ownId) continue;
            if (shopGroupComparable(group->getValue(field, Variant("")).textOrEmpty()) == wanted) {
                ui::MsgBox(message, ui::vbInformation);
                return true;
            }
        }
    }
    return false;
}

std::shared_ptr<lumo::Dictionary> frmShopComposeEdit::GetInputInformation() {
    // nullptr means there is nothing to save; a duplicate has already shown its message. A failed
    // GetList call is not caught here and goes up to the caller.
    if (lvShopInfo.itemCount() == 0 || IsGroupDuplicate()) return nullptr;
    // An edited group changes row_ itself, so fields not set below keep the values that were read.
    auto record = row_ ? row_ : lumo::Dictionary::create();
    const std::string code = vb::Trim(txtID.text()), name = vb::Trim(txtName.text()), note = vb::Trim(txtDesc.text());
    const long long id = static_cast<long long>(vb::Val(OldFlagValue()));
    record->setItem("FlagValue", Variant(OldFlagValue()));
    record->setItem("FItemID", Variant(OldFlagValue()));
    record->setItem("FNumber", Variant(code));
    record->setItem("FName", Variant(name));
    record->setItem("FBranchID", Variant(m_strBranchIDs));
    record->setItem("FNote", Variant(note));
    std::string batch;
    std::string idText;
    // With 7 as the highest stored id a new group gets 8, and in an empty table 1.
    if (id == 0) {
        // A new group takes its id inside the save's own transaction.
        batch = std::string("declare @FItemID int") + ShopGroupCrLf +
                "select @FItemID = isnull(max(FItemID),0)+1 from T_Branch_Group_Info" + ShopGroupCrLf;
        idText = "@FItemID";
    } else {
        idText = std::to_string(id);
        // The rows of the branches the list shows are written again. A branch
        // disabled since it joined, which the list leaves out, stays in the
        // group as it stands, under the group's code, name and note.
        batch = "Delete from T_Branch_Group_Info where FItemID=" + idText +
                " and FBranchID in (select FItemID from t_Stock where FDeleted=0 And LEN(FNumber)=2)" + ShopGroupCrLf +
                "Update T_Branch_Group_Info set FGroupID=" + SqlString(code) + ",FGroupName=" + SqlString(name) +
                ",FNote=" + SqlString(note) + " where FItemID=" + idText + ShopGroupCrLf;
    }
    // The inserts follow the delete, which would otherwise take them away again. They name no
    // columns, so the values have to stand in the table's column order. The branch id goes in
    // unquoted and is turned into a number first; the texts go through SqlString.
    for (int i = 1; i <= lvShopInfo.itemCount(); ++i) {
        auto& row = lvShopInfo.item(Variant(i));
        batch += "Insert Into T_Branch_Group_Info Values(" + idText + "," + SqlString(code) + "," +
                 std::to_string(static_cast<long long>(vb::Val(row.text()))) + "," + SqlString(row.subItem(2)) + "," +
                 SqlString(name) + "," + SqlString(note) + ",0,'0')" + ShopGroupCrLf;
    }
    record->setItem("UpdateSQL", Variant(batch));
    return record;
}

}  // namespace QelLSBaseData
