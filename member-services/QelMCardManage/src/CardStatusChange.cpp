#include "QelMCardManage/CardStatusChange.h"

#include "CardStatusGuards.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/HeadOfficeCards.h"
#include "QelMCardManage/HeadOfficeDecision.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/OperationId.h"
#include "QelMCardManage/SqlText.h"
#include "ado/Connection.h"
#include "automation/Convert.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/DataSourceGlobal.h"
#include "host/ProxyGlobal.h"
#include "host/WriteTransaction.h"
#include "lumo/Dictionary.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace QelMCardManage {

namespace {

constexpr const char* kStatusChangeSource = "ZarMCardManage.MCMaintain.UpdateMCInfo";

std::string refusal(const std::string& condition, const std::string& message, const std::string& card) {
    return "if " + condition + " begin raiserror(" + SqlString(message) + ", 16, 1, " + card + ") return end\r\n";
}

// An end of validity as head office's check reads it: to the second, "" for none.
std::string endDateText(const automation::Variant& date) {
    if (date.isEmptyOrNull() || !vb::IsDate(date)) return {};
    return vb::Format(automation::Variant(date.toDate()), "yyyy-mm-dd hh:nn:ss");
}

// The statuses a guard allows, as an SQL list: '0','1'.
std::string allowedStatuses(const StatusGuard& guard) {
    std::string list;
    for (const char* c = guard.allowed; *c; ++c) list += (list.empty() ? "'" : ",'") + std::string(1, *c) + "'";
    return list;
}

// What the change writes into a copy of the card, as the tier writes it: an
// extension makes only a card in use or expired valid again.
std::string assignments(const CardStatusChange& change) {
    const lumo::Dictionary& update = *change.update;
    std::string text;
    auto add = [&](const std::string& assignment) { text += (text.empty() ? "" : ", ") + assignment; };
    if (update.lookup("FVipEndDate"))
        add("FVipEndDate=" + SqlString(automation::formatGeneralDate(update.item("FVipEndDate").value().toDate())));
    if (update.lookup("password")) add("password=" + SqlString(update.item("password").toString()));
    if (update.lookup("FCardStatus")) {
        const std::string status = SqlString(update.item("FCardStatus").toString());
        const StatusGuard* guard = statusGuardOf(change.operate);
        if (guard && !guard->refusal)
            add("FCardStatus=case when FCardStatus in (" + allowedStatuses(*guard) + ") then " + status +
                " else FCardStatus end");
        else add("FCardStatus=" + status);
    }
    return text;
}

std::string cardOf(const CardStatusChange& change) { return change.update->item("FCardId").toString(); }

// What head office runs where it answers: its row checked as its write sees
// it (there, not disabled, its status one the operation takes), then the change.
std::string decidedText(const CardStatusChange& change) {
    const std::string card = SqlString(cardOf(change));
    std::string b =
        "declare @Status varchar(10), @EndDate varchar(19), @Deleted int\r\n"
        "select @Status = isnull(FCardStatus, ''), @EndDate = isnull(convert(varchar(19), FVipEndDate, 120), ''), "
        "@Deleted = isnull(FDeleted, 0) from T_Pos_VipRecord where FCardId = " +
        card + "\r\n";
    b += refusal("@@rowcount <> 1", "会员卡 %s 不存在。", card);
    b += refusal("@Deleted <> 0", disabledCardRefusal(change.operate), card);
    const StatusGuard* guard = statusGuardOf(change.operate);
    if (guard && guard->refusal) {
        b += refusal("@Status not in (" + allowedStatuses(*guard) + ")", guard->refusal, card);
        if (!change.statusAsRead.empty())
            b += refusal("@Status <> " + SqlString(change.statusAsRead),
                         "会员卡 %s 的状态已经被其他操作改变，请重新查询。", card);
    }
    if (change.update->lookup("FVipEndDate"))
        b += refusal("@EndDate <> " + SqlString(endDateText(change.endDateAsRead)),
                     "会员卡 %s 的有效期已经被其他操作改变，请重新查询。", card);
    b += "UPDATE T_Pos_VipRecord SET " + assignments(change) + " WHERE FCardId=" + card;
    return b;
}

// What head office runs where it did not decide: the change as the shop made it.
std::string queuedText(const CardStatusChange& change) {
    return "UPDATE T_Pos_VipRecord SET " + assignments(change) + " WHERE FCardId=" + SqlString(cardOf(change));
}

}  // namespace

bool SaveCardStatusChange(const CardStatusChange& change) {
    if (!change.update) automation::raise(automation::err::ObjectNotSet, kStatusChangeSource);
    const std::string card = cardOf(change);
    std::unique_ptr<HeadOfficeDecision> decision;
    try {
        auto source = host::DataSourceGlobal::instance()->dataSource();
        if (!source) automation::raise(automation::err::ObjectNotSet, kStatusChangeSource);
        const bool sharing = SharesCardsWithHeadOffice();
        if (sharing) {
            HeadOfficeCards::takeIn({card});
            // What waited goes first: head office decides on a row that holds
            // every earlier change of the shop.
            HeadOfficeSender::sendQueue();
            decision = std::make_unique<HeadOfficeDecision>();
        }
        const std::string operationId = sharing ? OperationId::make() : std::string();
        auto connection = source->connection();
        host::WriteTransaction unit(connection);
        const bool decided =
            decision && decision->apply({decidedText(change), CardStatusOperation, operationId, {}, {card}});
        if (decision) {
            decision->raiseIfBusy(kStatusChangeSource);
            const auto align = decision->alignment();
            if (!align.empty()) host::runSql(*connection, align.statements, align.parameters);
        }
        auto tier = host::ProxyGlobal::instance()->create<MCMaintain>("QelMCardManage.MCMaintain");
        automation::Variant record(change.update);
        if (!tier->updateMCInfo(record, "4", change.operate)) {
            // The tier's refusal is what the clerk hears, not the end of a
            // transaction the tier's failure ended already.
            const auto refusal = automation::Err().save();
            unit.rollback();
            automation::Err().restore(refusal);
            return false;
        }
        // Head office commits first; a change whose outcome there is not
        // known is not the shop's: queued as the shop made it, it would go
        // unchecked over what another branch did meanwhile.
        if (sharing) OperationId::record(*connection, operationId);
        if (sharing && (!decided || decision->commitOrWait(false)))
            HeadOfficeQueue::add(*connection, queuedText(change), CardStatusOperation, operationId, card);
        unit.commit();
        return true;
    } catch (...) {
        auto error = automation::TrapError();
        if (decision) {
            decision->raiseIfRefused(error, kStatusChangeSource);
            if (decision->takeWhatHeadOfficeHolds()) return true;
        }
        automation::RaiseAgain(error, kStatusChangeSource);
    }
}

}  // namespace QelMCardManage
