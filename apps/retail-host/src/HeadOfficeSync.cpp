#include "HeadOfficeSync.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "FailureText.h"
#include "HostText.h"
#include "Prompter.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/BranchInstallation.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/HeadOfficeCards.h"
#include "QelMCardManage/HeadOfficeCopyIn.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/HeadOfficeSession.h"
#include "QelMCardManage/MemberDataConflicts.h"
#include "QelMCardManage/OperationId.h"
#include "QelMCardManage/OutOfUseLandings.h"
#include "QelMCardManage/PublicFunctions.h"
#include "ado/Connection.h"
#include "ado/ServerConnectionString.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/FailureCauses.h"
#include "host/WriteTransaction.h"
#include "sqldb/PgConnection.h"
#include "vb/Strings.h"

namespace retailhost {
namespace {

// One line each for what went and what waits; nothing when nothing waited.
// The reason is the link's text (a server's message over several lines),
// laid out as the dialogs lay it out.
void tell(std::ostream& out, const QelMCardManage::HeadOfficeSender::Result& sent) {
    if (sent.sent > 0) sayOnCommandLine(out, tr("已把 {} 笔操作发送到总部。", {std::to_string(sent.sent)}));
    if (sent.alreadyHeld > 0)
        sayOnCommandLine(out, tr("总部已经有 {} 笔等待发送的操作（由本机的另一个程序或接替本店的门店发送）："
                                 "已从等待发送的操作中去掉，没有再发送。",
                                 {std::to_string(sent.alreadyHeld)}));
    if (!sent.counted) sayOnCommandLine(out, tr("等待发送到总部的操作读不出来: {}", {""}) + shownLines(sent.failure));
    else if (sent.waiting > 0)
        sayOnCommandLine(
            out, tr("还有 {} 笔操作等待发送到总部: {}", {std::to_string(sent.waiting), ""}) +
                     shownLines(sent.failure.empty() && sent.othersSending ? tr("本机的另一个程序正在发送它们。")
                                                                           : sent.failure));
    if (sent.followsOwed > 0)
        sayOnCommandLine(out, tr("总部已经记下的 {} 笔操作，本店的记账还没有改成总部记在的卡上（换卡后的新卡），"
                                 "下次同步时再改: {}",
                                 {std::to_string(sent.followsOwed), ""}) +
                                  shownLines(sent.followFailure));
}

// Every card whose copy differs from head office's, and none of whose
// changes waits, takes head office's figures and status. A failure to read
// or write the shop is told as a failure to align, like head office's.
QelMCardManage::HeadOfficeAlignment::InLine alignCards(QelMCardManage::HeadOfficeSession& session) {
    try {
        return QelMCardManage::HeadOfficeAlignment::bringInLine(session);
    } catch (...) {
        session.failed();
        QelMCardManage::HeadOfficeAlignment::InLine failed;
        failed.failure = host::toldFailure(automation::TrapError());
        return failed;
    }
}

// What the copies became: aligned, a card's own data set aside (each
// named), left as the shop holds them while their changes wait.
void tell(std::ostream& out, const QelMCardManage::HeadOfficeAlignment::InLine& inLine) {
    if (inLine.aligned > 0)
        sayOnCommandLine(out, tr("已使 {} 张会员卡的本店数据与总部一致。", {std::to_string(inLine.aligned)}));
    for (const auto& card : inLine.setAside) sayOnCommandLine(out, QelMCardManage::HeadOfficeAlignment::describe(card));
    for (const auto& card : inLine.gone) sayOnCommandLine(out, QelMCardManage::HeadOfficeAlignment::describeGone(card));
    if (inLine.removed > 0)
        sayOnCommandLine(out, tr("总部没有的 {} 张未发的会员卡不再是本店的会员卡（另存在 T_Pos_VipRecordAside 中）。",
                                 {std::to_string(inLine.removed)}));
    if (inLine.waiting > 0)
        sayOnCommandLine(out, tr("{} 张会员卡的变动还在等待发送到总部：这些卡的本店数据在发送后才与总部一致。",
                                 {std::to_string(inLine.waiting)}));
    if (!inLine.failure.empty())
        sayOnCommandLine(out, tr("没有使会员卡的本店数据与总部一致: {}", {""}) + shownLines(inLine.failure));
}

// The shop's own operations that head office holds and the shop lacks (the
// shop stopped, or its save failed, after head office's; or the old place of
// a moved shop made them): copied in, each named.
void tell(std::ostream& out, const QelMCardManage::HeadOfficeCopyIn::Result& copied) {
    if (copied.copied > 0) {
        sayOnCommandLine(out, tr("已从总部补齐本店的 {} 笔操作：", {std::to_string(copied.copied)}));
        for (const auto& line : copied.described) out << "  " << line << '\n';
    }
    if (!copied.failure.empty())
        sayOnCommandLine(out, tr("没有从总部补齐本店的操作: {}", {""}) + shownLines(copied.failure));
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

// Each change the shop keeps waiting, a line each, under a heading.
void nameWaiting(std::ostream& out, const std::vector<QelMCardManage::HeadOfficeQueue::WaitingChange>& changes,
                 const std::string& heading) {
    if (changes.empty()) return;
    std::set<std::string> operations;
    for (const auto& change : changes) operations.insert(change.operationId);
    sayOnCommandLine(out, tr(heading, {std::to_string(operations.size())}));
    for (const auto& change : changes) out << "  " << QelMCardManage::HeadOfficeQueue::describe(change) << '\n';
}

std::vector<QelMCardManage::HeadOfficeQueue::WaitingChange> waitingChanges() {
    return QelMCardManage::HeadOfficeQueue::waitingChanges(*host::AccountSet::open(QelMCardManage::GetPropsString()));
}

// Refused by head office: the changes the shop keeps waiting that head
// office holds already (sent by the installation that took the branch over,
// whose folder held them too) leave the queue; each of the others is named
// with how to send it. Nothing is sent.
void nameWhatWaits(std::ostream& out, ado::Connection* headOffice) {
    try {
        auto shop = host::AccountSet::open(QelMCardManage::GetPropsString());
        bool takenOver = false;
        if (headOffice) {
            int held = 0;
            for (const auto& change : QelMCardManage::HeadOfficeQueue::waitingChanges(*shop)) {
                if (!QelMCardManage::OperationId::recorded(*headOffice, change.operationId)) continue;
                host::WriteTransaction unit(shop);
                held += static_cast<int>(host::runSql(*shop, "delete from T_Pos_HeadOfficeQueue where FOperationID = ?",
                                                      {sqldb::Value(change.operationId)})
                                             .recordsAffected());
                unit.commit();
            }
            if (held > 0)
                sayOnCommandLine(
                    out, tr("总部已经有本店等待发送的 {} 笔操作（由接替本店的门店发送）：已从等待发送的操作中去掉。",
                            {std::to_string(held)}));
            takenOver = QelMCardManage::BranchInstallation::takenOver(*headOffice);
        }
        const auto changes = QelMCardManage::HeadOfficeQueue::waitingChanges(*shop);
        if (changes.empty()) return;
        nameWaiting(out, changes, "本店还有 {} 笔操作没有发送到总部：");
        if (takenOver)
            sayOnCommandLine(out, tr("在这里以管理员登录执行 retail-host sync --hand-over，把它们交给总部；"
                                     "分店 {} 现在的安装在下次同步时把它们记入账中。",
                                     {QelMCardManage::GetBranchNum()}));
        else
            sayOnCommandLine(out, tr("总部认可这里之前，它们不会发送：若这里接替搬走的原门店，以管理员登录执行 "
                                     "retail-host sync --take-over；否则请在分店 {} 现在的安装上重新办理它们。",
                                     {QelMCardManage::GetBranchNum()}));
    } catch (...) {
        sayOnCommandLine(
            out, tr("等待发送到总部的操作读不出来: {}", {""}) + shownLines(host::toldFailure(automation::TrapError())));
    }
}

// Head office knows the branch under its number, id and this installation's
// key before the branch sends (QelMCardManage::BranchInstallation), or, with
// a take-over, records this installation for the branch. False, told, when
// head office refuses it or it could not be asked: the branch then sends
// nothing, for the rest of the run, and names what it keeps waiting. Head
// office away is left to the send to tell.
bool enrolled(std::ostream& out, HeadOfficeSync::Mode mode, const std::string& user) {
    try {
        auto headOffice = QelMCardManage::OpenHeadOfficeConnectionToEnrol();
        if (!headOffice && mode == HeadOfficeSync::Mode::TakeOver) {
            // Only head office records a take-over: without it nothing changed.
            sayOnCommandLine(out, tr("没有接替分店 {}: {}", {QelMCardManage::GetBranchNum(), ""}) +
                                      shownLines(QelMCardManage::HeadOfficeUnreachableText()));
            return false;
        }
        if (!headOffice) {
            const std::string refused = QelMCardManage::BranchInstallation::refusal();
            if (refused.empty()) return true;
            sayOnCommandLine(out, refused);
            nameWhatWaits(out, nullptr);
            return false;
        }
        QelMCardManage::CatchUpHeadOffice(*headOffice);
        if (mode == HeadOfficeSync::Mode::TakeOver) {
            // The installation head office knows now: what this take-over
            // replaces, unless another takes the branch over meanwhile.
            const std::string replacing = QelMCardManage::BranchInstallation::heldKey(*headOffice);
            QelMCardManage::BranchInstallation::takeOver(headOffice, headOfficeName(), replacing, user);
            headOffice->close();
            sayOnCommandLine(out, tr("总部已把本店记为分店 {} 的这一个安装：原来位置上的门店不再能向总部发送操作。",
                                     {QelMCardManage::GetBranchNum()}));
            return true;
        }
        const std::string refused = QelMCardManage::BranchInstallation::confirm(headOffice, headOfficeName());
        if (refused.empty()) {
            headOffice->close();
            return true;
        }
        sayOnCommandLine(out, refused);
        nameWhatWaits(out, headOffice.get());
        headOffice->close();
    } catch (...) {
        sayOnCommandLine(out, tr("没有能向总部确认本店的分店编号和 ID，本店没有向总部发送任何操作。") + "\n  " +
                                  shownLines(host::toldFailure(automation::TrapError())));
    }
    return false;
}

// At the old place of a moved shop: what it kept waiting goes to head
// office as the branch's, each named.
int handOver(std::ostream& out) {
    std::vector<QelMCardManage::HeadOfficeQueue::WaitingChange> before;
    try {
        before = waitingChanges();
    } catch (...) {
        sayOnCommandLine(
            out, tr("等待发送到总部的操作读不出来: {}", {""}) + shownLines(host::toldFailure(automation::TrapError())));
        return 1;
    }
    if (before.empty()) {
        sayOnCommandLine(out, tr("没有等待发送到总部的操作。"));
        return 0;
    }
    const auto sent = QelMCardManage::HeadOfficeSender::handOver();
    // What left the queue: handed over now, or held by head office already
    // (handed over by an earlier run that stopped before it took them out).
    std::vector<QelMCardManage::HeadOfficeQueue::WaitingChange> gone, held;
    try {
        const auto left = waitingChanges();
        std::set<std::string> waiting;
        for (const auto& change : left) waiting.insert(change.operationId);
        const std::set<std::string> heldBefore(sent.heldOperations.begin(), sent.heldOperations.end());
        for (const auto& change : before)
            if (!waiting.contains(change.operationId))
                (heldBefore.contains(change.operationId) ? held : gone).push_back(change);
    } catch (...) {
        automation::DropError(automation::Dropped::Probe);  // the count below says what is left
    }
    nameWaiting(out, held, "总部已经有 {} 笔等待交出的操作（之前已交给总部）：已从等待发送的操作中去掉，没有再交：");
    nameWaiting(out, gone, "已把 {} 笔操作交给总部：");
    if (!gone.empty())
        sayOnCommandLine(out, tr("分店 {} 现在的安装在下次同步时把它们记入账中。", {QelMCardManage::GetBranchNum()}));
    if (!sent.counted) sayOnCommandLine(out, tr("等待发送到总部的操作读不出来: {}", {""}) + shownLines(sent.failure));
    else if (sent.waiting > 0)
        sayOnCommandLine(
            out, tr("还有 {} 笔操作等待发送到总部: {}", {std::to_string(sent.waiting), ""}) + shownLines(sent.failure));
    return sent.counted && sent.waiting == 0 ? 0 : 1;
}

// The card types and cards head office made that the shop lacked.
void tell(std::ostream& out, const QelMCardManage::HeadOfficeCards::TakenIn& in) {
    if (in.types > 0 || in.cards > 0)
        sayOnCommandLine(out, tr("已从总部取来本店没有的 {} 个会员卡类别和 {} 张会员卡。",
                                 {std::to_string(in.types), std::to_string(in.cards)}));
    if (in.typesInLine > 0)
        sayOnCommandLine(
            out, tr("已使 {} 个与总部不同的会员卡类别（及其规则）与总部一致。", {std::to_string(in.typesInLine)}));
    if (!in.failure.empty())
        sayOnCommandLine(out, tr("没有从总部取来本店没有的会员卡: {}", {""}) + shownLines(in.failure));
}

// Top-ups and awards of the shop's that head office applied to a card out of
// use: each named, so that a clerk refunds or moves the money or points.
void tell(std::ostream& out, const QelMCardManage::OutOfUseLandings::Result& landed) {
    for (const auto& landing : landed.landings)
        sayOnCommandLine(out, QelMCardManage::OutOfUseLandings::describe(landing));
    if (!landed.landings.empty())
        sayOnCommandLine(out, tr("请为会员退款或转到在用的卡上；retail-host out-of-use 列出所有这样的操作。"));
    if (!landed.failure.empty())
        sayOnCommandLine(out, tr("没有能从总部取得落在停用卡上的操作: {}", {""}) + shownLines(landed.failure));
}

// Fields of a member's data a change of the shop's did not replace, head
// office having changed them since: each named once, as it comes in.
void tell(std::ostream& out, const QelMCardManage::MemberDataConflicts::Result& kept) {
    for (const auto& conflict : kept.conflicts)
        sayOnCommandLine(out, QelMCardManage::MemberDataConflicts::describe(conflict));
    if (!kept.failure.empty())
        sayOnCommandLine(out, tr("没有能从总部取得没有用上的会员资料修改: {}", {""}) + shownLines(kept.failure));
}

}  // namespace

void HeadOfficeSync::askPassword(Prompter& prompter) {
    try {
        if (!QelMCardManage::SharesCardsWithHeadOffice() || QelMCardManage::TestHeadOfficeLink()) return;
        if (!sqldb::asksForPassword(QelMCardManage::LastHeadOfficeLinkFailure())) return;
        auto server = ado::serverParametersOf(QelMCardManage::HeadOfficeConnectString());
        if (!server) return;
        auto password = prompter.secret(tr("总部数据库服务器 {} 上用户 {} 的密码: ", {headOfficeName(), server->user}));
        // None given: each use of head office says that it asks for one.
        if (!password || password->empty()) return;
        server->password = *password;
        try {
            sqldb::PgConnection tried(*server);
        } catch (const sqldb::DbError& e) {
            std::fill(password->begin(), password->end(), '\0');
            std::fill(server->password.begin(), server->password.end(), '\0');
            // The server's own words only as the detail, under the sentence.
            sayOnCommandLine(prompter.out(), tr("总部的数据库服务器没有接受这个密码。") + "\n  " +
                                                 tr("详细信息: {}", {""}) + shownLines(e.message()));
            return;
        }
        std::fill(server->password.begin(), server->password.end(), '\0');
        server->password.clear();
        ado::rememberServerPassword(*server, std::move(*password));
    } catch (...) {
        // The setting cannot be read: the uses of head office say why.
        automation::DropError(automation::Dropped::Probe);
    }
}

void HeadOfficeSync::afterLogin(std::ostream& out) {
    if (!QelMCardManage::SharesCardsWithHeadOffice()) return;
    if (!enrolled(out, Mode::Send, {})) return;
    const auto sent = QelMCardManage::HeadOfficeSender::sendQueue(true);
    tell(out, sent);
    // Head office away: the windows say so when a clerk needs it. Every
    // step after the send reads head office on one connection.
    QelMCardManage::HeadOfficeSession session;
    std::string unreachable;
    if (!session.open(unreachable)) return;
    tell(out, QelMCardManage::HeadOfficeCards::bringIn(session));
    tell(out, QelMCardManage::HeadOfficeCopyIn::bringIn(session));
    tell(out, QelMCardManage::OutOfUseLandings::bringIn(session));
    tell(out, QelMCardManage::MemberDataConflicts::bringIn(session));
    tell(out, alignCards(session));
}

int HeadOfficeSync::command(std::ostream& out, Mode mode, const std::string& user) {
    if (!QelMCardManage::SharesCardsWithHeadOffice()) {
        sayOnCommandLine(out, tr("这个门店不与总部共享会员卡，没有要发送到总部的操作。"));
        return mode == Mode::Send ? 0 : 1;
    }
    if (mode == Mode::HandOver) return handOver(out);
    // What this place hands head office at a take-over: named before it goes.
    std::vector<QelMCardManage::HeadOfficeQueue::WaitingChange> handed;
    if (mode == Mode::TakeOver) {
        try {
            handed = waitingChanges();
        } catch (...) {
            automation::DropError(automation::Dropped::Probe);  // the send says the queue cannot be read
        }
    }
    if (!enrolled(out, mode, user)) return 1;
    const auto sent = QelMCardManage::HeadOfficeSender::sendQueue(true);
    if (sent.counted && sent.sent == 0 && sent.alreadyHeld == 0 && sent.waiting == 0)
        sayOnCommandLine(out, tr("没有等待发送到总部的操作。"));
    if (sent.sent > 0 || sent.alreadyHeld > 0) nameWaiting(out, handed, "本店交给总部的 {} 笔操作：");
    tell(out, sent);
    // What head office made comes first: the copies of what the shop lacked
    // are then aligned and copied into with the rest. Every step reads head
    // office on one connection, opened anew after a step that failed.
    QelMCardManage::HeadOfficeSession session;
    const auto cards = QelMCardManage::HeadOfficeCards::bringIn(session);
    if (cards.types == 0 && cards.cards == 0 && cards.typesInLine == 0 && cards.failure.empty())
        sayOnCommandLine(out, tr("本店已有总部的每个会员卡类别和每张会员卡。"));
    tell(out, cards);
    const auto copied = QelMCardManage::HeadOfficeCopyIn::bringIn(session);
    tell(out, copied);
    const auto landed = QelMCardManage::OutOfUseLandings::bringIn(session);
    tell(out, landed);
    const auto kept = QelMCardManage::MemberDataConflicts::bringIn(session);
    tell(out, kept);
    const auto inLine = alignCards(session);
    if (inLine.aligned == 0 && inLine.waiting == 0 && inLine.gone.empty() && inLine.removed == 0 &&
        inLine.failure.empty())
        sayOnCommandLine(out, tr("每张会员卡的本店数据都与总部一致。"));
    tell(out, inLine);
    if (mode == Mode::TakeOver)
        sayOnCommandLine(out, tr("原来位置上的门店若还有没有发送到总部的操作，在那里以管理员登录执行 retail-host sync "
                                 "--hand-over；本店在下次同步时把它们记入账中。"));
    return sent.counted && sent.waiting == 0 && sent.followsOwed == 0 && cards.failure.empty() &&
                   copied.failure.empty() && landed.failure.empty() && kept.failure.empty() && inLine.failure.empty()
               ? 0
               : 1;
}

}  // namespace retailhost
