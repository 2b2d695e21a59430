#include "HeadOfficeSync.h"

#include <algorithm>
#include <string>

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
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/OutOfUseLandings.h"
#include "QelMCardManage/PublicFunctions.h"
#include "ado/Connection.h"
#include "ado/ServerConnectionString.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/FailureCauses.h"
#include "sqldb/PgConnection.h"
#include "vb/Strings.h"

namespace retailhost {
namespace {

// One line each for what went and what waits; nothing when nothing waited.
// The reason is the link's text (a server's message over several lines),
// laid out as the dialogs lay it out.
void tell(std::ostream& out, const QelMCardManage::HeadOfficeSender::Result& sent) {
    if (sent.sent > 0) sayOnCommandLine(out, tr("已把 {} 笔操作发送到总部。", {std::to_string(sent.sent)}));
    if (!sent.counted) sayOnCommandLine(out, tr("等待发送到总部的操作读不出来: {}", {""}) + shownLines(sent.failure));
    else if (sent.waiting > 0)
        sayOnCommandLine(
            out, tr("还有 {} 笔操作等待发送到总部: {}", {std::to_string(sent.waiting), ""}) + shownLines(sent.failure));
}

// Every card whose copy differs from head office's, and none of whose
// changes waits, takes head office's figures and status. A failure to read
// or write the shop is told as a failure to align, like head office's.
QelMCardManage::HeadOfficeAlignment::InLine alignCards() {
    try {
        return QelMCardManage::HeadOfficeAlignment::bringInLine({});
    } catch (...) {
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
    for (const auto& card : inLine.setAside)
        sayOnCommandLine(out, QelMCardManage::HeadOfficeAlignment::describe(card));
    if (inLine.waiting > 0)
        sayOnCommandLine(out, tr("{} 张会员卡的变动还在等待发送到总部：这些卡的本店数据在发送后才与总部一致。",
                                 {std::to_string(inLine.waiting)}));
    if (!inLine.failure.empty())
        sayOnCommandLine(out, tr("没有使会员卡的本店数据与总部一致: {}", {""}) + shownLines(inLine.failure));
}

// The shop's own operations that head office holds and the shop lacks (the
// shop stopped, or its save failed, after head office's): copied in.
void tell(std::ostream& out, const QelMCardManage::HeadOfficeCopyIn::Result& copied) {
    if (copied.copied > 0) sayOnCommandLine(out, tr("已从总部补齐本店的 {} 笔操作。", {std::to_string(copied.copied)}));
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

// Head office knows the branch under its number, id and this installation's
// key before the branch sends (QelMCardManage::BranchInstallation), or, with
// takeOver, records this installation for the branch. False, told, when head
// office refuses it or it could not be asked: the branch then sends nothing,
// for the rest of the run. Head office away is left to the send to tell.
bool enrolled(std::ostream& out, bool takeOver = false) {
    try {
        auto headOffice = QelMCardManage::OpenHeadOfficeConnectionToEnrol();
        if (!headOffice) {
            const std::string refused = QelMCardManage::BranchInstallation::refusal();
            if (refused.empty()) return true;
            sayOnCommandLine(out, refused);
            return false;
        }
        QelMCardManage::CatchUpHeadOffice(*headOffice);
        if (takeOver) {
            QelMCardManage::BranchInstallation::takeOver(headOffice, headOfficeName());
            sayOnCommandLine(out, tr("总部已把本店记为分店 {} 的这一个安装：原来位置上的门店不再能向总部发送操作。",
                                     {QelMCardManage::GetBranchNum()}));
        }
        const std::string refused = QelMCardManage::BranchInstallation::confirm(headOffice, headOfficeName());
        headOffice->close();
        if (refused.empty()) return true;
        sayOnCommandLine(out, refused);
    } catch (...) {
        sayOnCommandLine(out, tr("没有能向总部确认本店的分店编号和 ID，本店没有向总部发送任何操作。") + "\n  " +
                                  shownLines(host::toldFailure(automation::TrapError())));
    }
    return false;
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
    if (!enrolled(out)) return;
    const auto sent = QelMCardManage::HeadOfficeSender::sendQueue();
    tell(out, sent);
    // Head office away: the windows say so when a clerk needs it.
    if (!QelMCardManage::TestHeadOfficeLink()) return;
    tell(out, QelMCardManage::HeadOfficeCards::bringIn());
    tell(out, QelMCardManage::HeadOfficeCopyIn::bringIn());
    tell(out, QelMCardManage::OutOfUseLandings::bringIn());
    tell(out, alignCards());
}

int HeadOfficeSync::command(std::ostream& out, bool takeOver) {
    if (!QelMCardManage::SharesCardsWithHeadOffice()) {
        sayOnCommandLine(out, tr("这个门店不与总部共享会员卡，没有要发送到总部的操作。"));
        return takeOver ? 1 : 0;
    }
    if (!enrolled(out, takeOver)) return 1;
    const auto sent = QelMCardManage::HeadOfficeSender::sendQueue();
    if (sent.counted && sent.sent == 0 && sent.waiting == 0) sayOnCommandLine(out, tr("没有等待发送到总部的操作。"));
    tell(out, sent);
    // What head office made comes first: the copies of what the shop lacked
    // are then aligned and copied into with the rest.
    const auto cards = QelMCardManage::HeadOfficeCards::bringIn();
    if (cards.types == 0 && cards.cards == 0 && cards.typesInLine == 0 && cards.failure.empty())
        sayOnCommandLine(out, tr("本店已有总部的每个会员卡类别和每张会员卡。"));
    tell(out, cards);
    const auto copied = QelMCardManage::HeadOfficeCopyIn::bringIn();
    tell(out, copied);
    const auto landed = QelMCardManage::OutOfUseLandings::bringIn();
    tell(out, landed);
    const auto inLine = alignCards();
    if (inLine.aligned == 0 && inLine.waiting == 0 && inLine.failure.empty())
        sayOnCommandLine(out, tr("每张会员卡的本店数据都与总部一致。"));
    tell(out, inLine);
    return sent.counted && sent.waiting == 0 && cards.failure.empty() && copied.failure.empty() &&
                   landed.failure.empty() && inLine.failure.empty()
               ? 0
               : 1;
}

}  // namespace retailhost
