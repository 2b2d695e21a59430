/*
 * Lists the cards whose FDeleted is 1 and clears that flag on the ticked ones. Activation fills
 * the list, and the ticks decide whether the restore button is enabled. A successful restore
 * leaves its outcome text in restored_, which the click handler shows before it reloads the list
 * and marks the caller's return collection. The tag of the select-all button holds what its next
 * click does: "1" ticks, "0" clears.
 */
#include "frmDelete.h"

#include <algorithm>
#include <string>
#include <vector>

#include "FormValues.h"
#include "MemberCardList.h"
#include "ZarVBF/XWF.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "sqltext/SqlText.h"
#include "ui/FormLayout.h"

namespace QelMCBaseData {

frmDelete::frmDelete() : Form("frmDelete") {
    setCaption("数据禁用");
    lv.setView(3);
    lv.setCheckboxes(true);
    lv.addColumn("卡号");
    lv.addColumn("卡面卡号");
    btnSltAll.setCaption("全选(&A)");
    btnSltAll.setTag("1");
    btnOK.setCaption("取消禁用(&C)");
    btnCancel.setCaption("关闭(&X)");
    btnOK.setEnabled(false);
    ui::FormLayout().fill(lv).buttons({&btnSltAll, &btnOK, &btnCancel}).applyTo(*this);
    // Each activation reads the list again, which drops ticks not yet acted on.
    onActivate([this] { loadDisabledCards(); });
    btnCancel.onClick([this] { unload(); });
    btnSltAll.onClick([this] { selectAllClicked(); });
    btnOK.onClick([this] {
        if (!restoreCheckedCards()) return;
        // Told first, how many and which were restored; then they leave the list.
        ZarVBF::XWF::global().alert(restored_);
        loadDisabledCards();
        if (retCol_) retCol_->setReturnOK(true);
    });
    lv.onItemCheck([this](ui::ListItem& item) {
        bool any = item.checked();
        // One tick left anywhere keeps the button enabled: with two cards ticked and one cleared,
        // the other still turns it on.
        for (const auto& i : lv.items()) any = any || i->checked();
        btnOK.setEnabled(any);
    });
}

bool frmDelete::loadDisabledCards() {
    try {
        lv.clearItems();
        auto tier = memberCardTier();
        automation::Variant list = tier->call("GetList", "FDeleted = 1", "", false, 1);
        auto cards = list.isObject() ? std::dynamic_pointer_cast<ado::Recordset>(list.toObject()) : nullptr;
        // Caught below like a failed call: the error is reported, the list stays empty and the
        // caller gets false.
        if (!cards) automation::raise(5, "QelMCBaseData.frmDelete", "数据不存在!");
        for (; !cards->eof(); cards->moveNext()) {
            ui::ListItem& item = lv.addItem(cards->value("FCardId").textOrEmpty());
            item.setSubItem(1, cards->value("FCardFlowno").textOrEmpty());
        }
        if (ui::ListItem* selected = lv.selectedItem()) selected->ensureVisible();
        btnSltAll.setEnabled(lv.itemCount() > 0);
        // The cards listed afresh are none of them ticked: the buttons say so.
        btnSltAll.setCaption("全选(&A)");
        btnSltAll.setTag("1");
        btnOK.setEnabled(false);
        return true;
    } catch (...) {
        ZarVBF::XWF::global().handleError(automation::TrapError());
        return false;
    }
}

bool frmDelete::restoreCheckedCards() {
    const auto& items = lv.items();
    // Nothing ticked restores nothing, and no save is told.
    if (std::none_of(items.begin(), items.end(), [](const auto& item) { return item->checked(); })) return false;
    auto tier = memberCardTier();
    std::vector<std::string> cards;
    // Collected from the bottom row up; the outcome text is built from the same order.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->checked()) cards.push_back((*it)->text());
    std::string list;
    // The comma goes only between cards: A1 listed above A2 gives A2 first, then A1.
    for (const auto& card : cards) list += (list.empty() ? "" : ",") + sqltext::SqlString(card);
    // A refusal returns before restored_ is set, and the ticks stay as they are.
    if (!tier->call("SetItemDeleted", list, 0).toBool()) return false;
    restored_ = disabledFlagOutcome(*tier, cards, false);
    btnOK.setEnabled(false);
    return true;
}

void frmDelete::selectAllClicked() {
    // Read once up front, as the tag is flipped at the end.
    const bool tick = btnSltAll.tag() == "1";
    for (const auto& item : lv.items()) item->setChecked(tick);
    btnOK.setEnabled(tick && lv.itemCount() > 0);
    btnSltAll.setCaption(tick ? "全清(&U)" : "全选(&A)");
    btnSltAll.setTag(tick ? "0" : "1");
}

}  // namespace QelMCBaseData
