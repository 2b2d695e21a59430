/*
 * Shows the shop groups in an upper list and the branches of the selected group in a lower one.
 * SetOperationButton sets the buttons for the selected group and reloads the lower list on the
 * way, and CallFunction reloads it on request. Both go through LoadGroupBranches, which leaves the
 * fetched rows in moduleState().groupVector, and then through FillBranchList. The load has to come
 * before the fill.
 */
#include "frmShopCompose.h"

#include "BranchRows.h"
#include "FormProcedures.h"
#include "ModuleState.h"
#include "ZarVBF/XWF.h"
#include "automation/ErrorTrap.h"
#include "lumo/Vector.h"
#include "ui/FormLayout.h"
#include "ui/ListItem.h"
#include "vb/Strings.h"

namespace QelLSBaseData {

using automation::Variant;

namespace {
constexpr const char* AllShopsGroup = "001";
// Columns count from 1 in the order InitializeListView adds them, while subItem(1) is already the
// second column: 6 is read as subItem(5) and 4 as subItem(3). Adding a column before them shifts
// both.
constexpr int ShopGroupDownloadColumn = 6;  // "下载"
constexpr int ShopGroupIdColumn = 4;        // "内码"
}  // namespace

frmShopCompose::frmShopCompose() : StandardListWindow("frmShopCompose", "店组", "ZarLSPSBaseData.frmShopCompose") {
    moduleState().listKeyField = "FItemID";
    // Has to be set before InitializeListView runs, which takes it as the field of the fifth
    // column.
    moduleState().deletedField = "FDeleted";
    lvShopInfo.setFullRowSelect(true);
    cmdDisable.setCaption("禁用(&F)");
    // The groups above, the branches of the selected group below them.
    ui::FormLayout()
        .fill(lvInfo, 3000)
        .fill(lvShopInfo, 2400)
        .buttons({&cmdAdd, &cmdModify, &cmdDelete, &cmdDisable, &cmdRefresh, &cmdOK, &cmdCancel})
        .applyTo(*this, ListClientWidth);
    onLoad([this] { InitBranchColumns(lvShopInfo); });
    lvInfo.onGotFocus([] { moduleState().branchListFocus = false; });
    lvShopInfo.onGotFocus([this] {
        if (cmdOK.caption().find("确定") != std::string::npos) moduleState().branchListFocus = true;
    });
}

void frmShopCompose::InitializeListView() {
    const double w = width();
    lvInfo.addColumn("店组号", static_cast<int>(0.9 * w / 6), 0, "FNumber");
    lvInfo.addColumn("店组名", static_cast<int>(w / 4), 0, "FName");
    lvInfo.addColumn("备注", static_cast<int>(0.9 * w / 3), 0, "FNote");
    lvInfo.addColumn("内码", 1, 0, "FItemID");
    lvInfo.addColumn("状态", 1, 0, moduleState().deletedField);
    lvInfo.addColumn("下载", 1, 0, "FComFlag");
}

Variant frmShopCompose::CallFunction(const std::string&, std::span<Variant>) {
    lvShopInfo.clearItems();
    LoadGroupBranches();
    if (lvInfo.itemCount() > 0) FillBranchList(lvShopInfo, 0, "");
    return {};
}

void frmShopCompose::LoadGroupBranches() {
    if (lvInfo.itemCount() == 0) return;
    // The empty vector goes in before the lookup, so a missing selection or a failed call leaves
    // no branches of the group shown before.
    moduleState().groupVector = lumo::Vector::create();
    auto* item = lvInfo.selectedItem();
    if (!item) return;
    try {
        Variant id(item->subItem(ShopGroupIdColumn - 1));
        auto tier = automation::CreateObject("QelLSMBaseData.BaseDataMaintain");
        tier->let("BaseNumber", Variant("623"));
        if (auto branches = rowsOf(tier->call("GetBranchInShopCompose", id))) {
            SetPropertyNames(*branches);
            moduleState().groupVector = branches;
        }
    } catch (...) {
        auto error = automation::TrapError();
        ZarVBF::XWF::global().handleError(error);
    }
}

void frmShopCompose::showGroupBranches() {
    lvShopInfo.clearItems();
    LoadGroupBranches();
    FillBranchList(lvShopInfo, 0, "");
}

void frmShopCompose::SetOperationButton(bool blnInitialize) {
    cmdDelete.setEnabled(false);
    cmdModify.setEnabled(false);
    if (blnInitialize || selectedKey().empty()) return;
    auto* item = lvInfo.selectedItem();
    const bool red = selectedRowDisabled();
    // Anything but "0" counts as downloaded, an empty flag too.
    const bool downloaded = item->subItem(ShopGroupDownloadColumn - 1) != "0";
    cmdDelete.setEnabled(true);
    cmdModify.setEnabled(!downloaded && !red);
    showGroupBranches();
    // The all-shops group still lists its branches, since they were loaded above, but the three
    // buttons are switched off for it.
    if (vb::UCase(vb::Trim(item->text())) == AllShopsGroup) {
        cmdModify.setEnabled(false);
        cmdDelete.setEnabled(false);
        cmdDisable.setEnabled(false);
        return;
    }
    cmdModify.setEnabled(!downloaded && !red);
    cmdDelete.setEnabled(!downloaded && !red);
    cmdDisable.setEnabled(true);
    cmdDisable.setCaption(red ? "反禁用" : "禁用");
}

}  // namespace QelLSBaseData
