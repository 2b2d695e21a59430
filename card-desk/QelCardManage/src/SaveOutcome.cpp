/*
 * Turns the result of a save, or of the query after it, into one notice for the clerk, sending
 * waiting changes to head office on the way at a branch that shares cards.
 */
#include "SaveOutcome.h"

#include "QelMCardManage/HeadOfficeReplay.h"
#include "ZarVBF/Language.h"
#include "automation/Variant.h"
#include "host/FailureCauses.h"
#include "host/NoticeGlobal.h"

namespace QelCardManage {

void TellSaveOutcome(QelMCardManage::MoneySaved saved, bool sharing) {
    auto notice = host::NoticeGlobal::instance();
    if (saved == QelMCardManage::MoneySaved::Before)
        notice->showNotice(ZarVBF::translate("连接中断前，本次操作已经保存，没有再次保存。"));
    // A change head office could not take is told by the replay, saying it is saved at the shop.
    const bool headOfficeHasIt = !sharing || QelMCardManage::ReplayWaitingChanges();
    if (saved == QelMCardManage::MoneySaved::Now && headOfficeHasIt) notice->showNotice(ZarVBF::translate("已保存"));
}

void TellSaved() { host::NoticeGlobal::instance()->showNotice(ZarVBF::translate("已保存")); }

void TellRequeryFailure(const automation::ErrorState& error) {
    host::NoticeGlobal::instance()->showError(
        automation::Variant(ZarVBF::translate("本次操作已保存，但重新查询时出错。") + "\n" + host::toldFailure(error)),
        automation::Variant());
}

void TellNothingToSave() { host::NoticeGlobal::instance()->showNotice(ZarVBF::translate("没有需要保存的数据！")); }

}  // namespace QelCardManage
