#include "HeadOfficeSync.h"

#include <string>

#include "HostText.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeSender.h"

namespace retailhost {
namespace {

// One line each for what went and what waits; nothing when nothing waited.
void tell(std::ostream& out, const QelMCardManage::HeadOfficeSendResult& sent) {
    if (sent.sent > 0) out << tr("已把 {} 笔操作发送到总部。", {std::to_string(sent.sent)}) << '\n';
    if (sent.waiting > 0)
        out << tr("还有 {} 笔操作等待发送到总部: {}", {std::to_string(sent.waiting), sent.failure}) << '\n';
}

}  // namespace

void HeadOfficeSync::afterLogin(std::ostream& out) {
    if (!QelMCardManage::SharesCardsWithHeadOffice()) return;
    tell(out, QelMCardManage::SendHeadOfficeQueue());
}

int HeadOfficeSync::command(std::ostream& out) {
    if (!QelMCardManage::SharesCardsWithHeadOffice()) {
        out << tr("这个门店不与总部共享会员卡，没有要发送到总部的操作。") << '\n';
        return 0;
    }
    const auto sent = QelMCardManage::SendHeadOfficeQueue();
    if (sent.sent == 0 && sent.waiting == 0) out << tr("没有等待发送到总部的操作。") << '\n';
    tell(out, sent);
    return sent.waiting == 0 ? 0 : 1;
}

}  // namespace retailhost
