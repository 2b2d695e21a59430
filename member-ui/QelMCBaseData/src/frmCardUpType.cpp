/*
 * Asks for the card type that cards are to be upgraded to and leaves the answer in a per-thread
 * target that outlives the dialog. Loading resets that target, then fills two parallel lists,
 * names on view and ids hidden, so one index serves both. OK stores the id and name at that index
 * and closes; Cancel closes and leaves the target as the load reset it.
 */
#include "frmCardUpType.h"

#include "QelMCBaseData/ModuleProcedures.h"
#include "UpgradeTarget.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "host/DataSourceGlobal.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "vb/Strings.h"

namespace QelMCBaseData {

UpgradeTarget& upgradeTarget() {
    thread_local UpgradeTarget target;
    return target;
}

frmCardUpType::frmCardUpType() : Form("frmCardUpType") {
    setCaption("升级");
    lblTarget.setCaption("升级后卡类别");
    lblHint.setCaption("提示：升级前后卡类别对是否积分和储值设置要相同");
    cmbCardType.setStyle(2);
    lstCardType.setVisible(false);
    cmdOK.setCaption("确定");
    cmdOK.setDefault(true);
    cmdCancel.setCaption("取消");
    cmdCancel.setCancel(true);
    ui::FormLayout().field(lblTarget, cmbCardType).field(lblHint, 5400).buttons({&cmdOK, &cmdCancel}).applyTo(*this);
    onLoad([this] { formLoad(); });
    cmdOK.onClick([this] { accept(); });
    cmdCancel.onClick([this] { unload(); });
}

void frmCardUpType::formLoad() {
    // Cleared before the query, so a cancel or a failed read leaves no earlier choice behind.
    upgradeTarget() = {};
    auto source = host::DataSourceGlobal::instance()->dataSource();
    source->setDsn(GetPropsString());
    source->setAbort();
    auto rs = source->connection()->execute("Select FTypeId,type_name from T_Pos_VipType");
    source->setComplete();
    for (; !rs->eof(); rs->moveNext()) {
        automation::Variant name = rs->value("type_name"), id = rs->value("FTypeId");
        cmbCardType.addItem(vb::Trim(name.textOrEmpty()));
        lstCardType.addItem(id.textOrEmpty());
    }
    if (cmbCardType.listCount() > 0) cmbCardType.setListIndex(0);
    rs->close();
}

void frmCardUpType::accept() {
    int chosen = cmbCardType.listIndex();
    // Reached with -1 when no type is selected: No keeps the dialog open, Yes goes on to store an
    // empty id.
    if (chosen < 0 &&
        ui::MsgBox("没有会员卡需要升级到的目标类别，是否确认退出", ui::vbYesNo + ui::vbInformation) == ui::vbNo)
        return;
    upgradeTarget().typeId = chosen < 0 ? std::string() : lstCardType.list(chosen);
    upgradeTarget().typeName = vb::Trim(cmbCardType.text());
    unload();
}

}  // namespace QelMCBaseData
