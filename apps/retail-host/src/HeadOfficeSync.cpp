#include "HeadOfficeSync.h"

#include <string>

#include "BranchRegistry.h"
#include "FailureText.h"
#include "HostText.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/HeadOfficeCopyIn.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/OperationId.h"
#include "QelMCardManage/PublicFunctions.h"
#include "ado/Connection.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/FailureCauses.h"
#include "vb/Strings.h"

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

// The shop's own operations that head office holds and the shop lacks (the
// shop stopped, or its save failed, after head office's): copied in.
void tell(std::ostream& out, const QelMCardManage::HeadOfficeCopyIn::Result& copied) {
    if (copied.copied > 0) out << tr("已从总部补齐本店的 {} 笔操作。", {std::to_string(copied.copied)}) << '\n';
    if (!copied.failure.empty()) out << tr("没有从总部补齐本店的操作: {}", {""}) << shownLines(copied.failure) << '\n';
}

// The key the branch drew for itself, kept in its own settings; a branch
// made before it kept one draws it now.
std::string branchKey() {
    auto shop = host::AccountSet::open(QelMCardManage::GetPropsString());
    const std::string read = "select FValue from t_SystemProfile where FCategory = 'VIP' and FKey = 'BranchKey'";
    auto kept = host::firstValue(*shop, read);
    if (kept && !kept->isNull() && !kept->toText().empty()) return kept->toText();
    host::runSql(*shop,
                 "insert into t_SystemProfile (FCategory, FKey, FValue) select 'VIP', 'BranchKey', ? where not exists "
                 "(select 1 from t_SystemProfile where FCategory = 'VIP' and FKey = 'BranchKey')",
                 {sqldb::Value(QelMCardManage::OperationId::make())});
    return host::firstValue(*shop, read)->toText();
}

// "SERVER/CATALOG" of the branch's head office, as its setting names it.
std::string headOfficeName() {
    const auto parts = vb::Split(QelMCardManage::GetMCFieldValue("select IsNull(FValue,'') as FValue from "
                                                                 "t_systemprofile where FCategory='VIP' and "
                                                                 "FKey='PosSavingServerDb'",
                                                                 "FValue")
                                     .toString(),
                                 "/");
    return parts.size() >= 2 ? parts[0] + "/" + parts[1] : std::string();
}

// Head office knows the branch under its number, id and key before the
// branch sends (BranchRegistry::enrol). False, told, when head office
// refuses it or it could not be asked: the branch then sends nothing. Head
// office away is left to the send to tell.
bool enrolled(std::ostream& out) {
    try {
        auto headOffice = QelMCardManage::OpenHeadOfficeConnection();
        if (!headOffice) return true;
        QelMCardManage::CatchUpHeadOffice(*headOffice);
        BranchRegistry::enrol(headOffice->connection(), QelMCardManage::GetBranchNum(), QelMCardManage::GetBranchID(),
                              branchKey(), headOfficeName());
        headOffice->close();
        return true;
    } catch (const HostFailure& refused) {
        out << refused.what() << '\n';
    } catch (...) {
        out << tr("没有能向总部确认本店的分店编号和 ID，本店没有向总部发送任何操作。") << "\n  "
            << shownLines(host::toldFailure(automation::TrapError())) << '\n';
    }
    return false;
}

}  // namespace

void HeadOfficeSync::afterLogin(std::ostream& out) {
    if (!QelMCardManage::SharesCardsWithHeadOffice()) return;
    if (!enrolled(out)) return;
    const auto sent = QelMCardManage::HeadOfficeSender::sendQueue();
    tell(out, sent);
    // Head office away: the windows say so when a clerk needs it.
    if (!QelMCardManage::TestHeadOfficeLink()) return;
    tell(out, QelMCardManage::HeadOfficeCopyIn::bringIn());
    tell(out, alignCards());
}

int HeadOfficeSync::command(std::ostream& out) {
    if (!QelMCardManage::SharesCardsWithHeadOffice()) {
        out << tr("这个门店不与总部共享会员卡，没有要发送到总部的操作。") << '\n';
        return 0;
    }
    if (!enrolled(out)) return 1;
    const auto sent = QelMCardManage::HeadOfficeSender::sendQueue();
    if (sent.sent == 0 && sent.waiting == 0) out << tr("没有等待发送到总部的操作。") << '\n';
    tell(out, sent);
    const auto copied = QelMCardManage::HeadOfficeCopyIn::bringIn();
    tell(out, copied);
    const auto inLine = alignCards();
    if (inLine.aligned == 0 && inLine.failure.empty()) out << tr("每张会员卡的本店数据都与总部一致。") << '\n';
    tell(out, inLine);
    return sent.waiting == 0 && copied.failure.empty() && inLine.failure.empty() ? 0 : 1;
}

}  // namespace retailhost
