#include "HeadOfficeSync.h"

#include <string>

#include "HostText.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "automation/ErrorTrap.h"

namespace retailhost {
namespace {

// One line each for what went and what waits; nothing when nothing waited.
// The reason is the link's text (a server's message over several lines),
// laid out as the dialogs lay it out.
void tell(std::ostream& out, const QelMCardManage::HeadOfficeSender::Result& sent) {
    if (sent.sent > 0) out << tr("已把 {} 笔操作发送到总部。", {std::to_string(sent.sent)}) << '\n';
    if (sent.waiting > 0)
        out << tr("还有 {} 笔操作等待发送到总部: {}", {std::to_string(sent.waiting), ""}) << shownLines(sent.failure)
            << '\n';
}

// Every card whose copy differs from head office's, and none of whose
// changes waits, takes head office's figures and status. A failure to read
// or write the shop is told as a failure to align, like head office's.
QelMCardManage::HeadOfficeAlignment::InLine alignCards() {
    try {
        return QelMCardManage::HeadOfficeAlignment::bringInLine({});
    } catch (...) {
        return {0, automation::TrapError().description};
    }
}

void tell(std::ostream& out, const QelMCardManage::HeadOfficeAlignment::InLine& inLine) {
    if (inLine.aligned > 0)
        out << tr("已使 {} 张会员卡的本店数据与总部一致。", {std::to_string(inLine.aligned)}) << '\n';
    if (!inLine.failure.empty())
        out << tr("没有使会员卡的本店数据与总部一致: {}", {""}) << shownLines(inLine.failure) << '\n';
}

}  // namespace

void HeadOfficeSync::afterLogin(std::ostream& out) {
    if (!QelMCardManage::SharesCardsWithHeadOffice()) return;
    const auto sent = QelMCardManage::HeadOfficeSender::sendQueue();
    tell(out, sent);
    // Head office away: the windows say so when a clerk needs it.
    if (!QelMCardManage::TestHeadOfficeLink()) return;
    tell(out, alignCards());
}

int HeadOfficeSync::command(std::ostream& out) {
    if (!QelMCardManage::SharesCardsWithHeadOffice()) {
        out << tr("这个门店不与总部共享会员卡，没有要发送到总部的操作。") << '\n';
        return 0;
    }
    const auto sent = QelMCardManage::HeadOfficeSender::sendQueue();
    if (sent.sent == 0 && sent.waiting == 0) out << tr("没有等待发送到总部的操作。") << '\n';
    tell(out, sent);
    const auto inLine = alignCards();
    if (inLine.aligned == 0 && inLine.failure.empty()) out << tr("每张会员卡的本店数据都与总部一致。") << '\n';
    tell(out, inLine);
    return sent.waiting == 0 && inLine.failure.empty() ? 0 : 1;
}

}  // namespace retailhost
