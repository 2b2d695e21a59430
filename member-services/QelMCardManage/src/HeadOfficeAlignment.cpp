#include "QelMCardManage/HeadOfficeAlignment.h"

#include <memory>
#include <optional>

#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "ado/Connection.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"

namespace QelMCardManage {

namespace {

// A card's figures, as the columns hold them (Null read as empty or 0).
struct CardFigures {
    sqldb::Value balance;  // the scrambled FResidualAmt
    sqldb::Value accumulated;
    sqldb::Value used;

    bool operator==(const CardFigures& other) const {
        return balance.toText() == other.balance.toText() && accumulated.toText() == other.accumulated.toText() &&
               used.toText() == other.used.toText();
    }
};

constexpr const char* kFigures = "isnull(FResidualAmt, ''), isnull(FAccNum, 0), isnull(FDecNum, 0)";
// The card's journal rows at the shop, and its changes waiting for head
// office (those whose journal rows carry a queued operation's identifier).
constexpr const char* kJournalRows =
    "(select count(*) from T_Pos_AddMoneyList where FCardId = ?) + (select count(*) from T_Pos_VipGiftList where "
    "FCardId = ?)";
constexpr const char* kNothingWaits =
    "not exists (select 1 from T_Pos_HeadOfficeQueue q where exists (select 1 from T_Pos_AddMoneyList j where "
    "j.FOperationID = q.FOperationID and j.FCardId = ?) or exists (select 1 from T_Pos_VipGiftList g where "
    "g.FOperationID = q.FOperationID and g.FCardId = ?))";

// The shop's copy of a card as it stands before the save.
struct ShopCard {
    CardFigures figures;
    sqldb::Value journalRows;
    bool changesWait = true;
};

std::optional<ShopCard> shopCard(ado::Connection& shop, const std::string& card) {
    const sqldb::Value id(card);
    auto read = host::runSql(shop,
                             std::string("select ") + kFigures + ", " + kJournalRows + ", case when " + kNothingWaits +
                                 " then 0 else 1 end from T_Pos_VipRecord where FCardId = ?",
                             {id, id, id, id, id});
    const auto* rows = read.lastResultSet();
    if (!rows || rows->rowCount() != 1) return std::nullopt;
    return ShopCard{{rows->at(0, 0), rows->at(0, 1), rows->at(0, 2)}, rows->at(0, 3), rows->at(0, 4).toInteger() != 0};
}

std::optional<CardFigures> headOfficeCard(ado::Connection& headOffice, const std::string& card) {
    auto read = host::runSql(headOffice, std::string("select ") + kFigures + " from T_Pos_VipRecord where FCardId = ?",
                             {sqldb::Value(card)});
    const auto* rows = read.lastResultSet();
    if (!rows || rows->rowCount() != 1) return std::nullopt;
    return CardFigures{rows->at(0, 0), rows->at(0, 1), rows->at(0, 2)};
}

}  // namespace

HeadOfficeAlignment HeadOfficeAlignment::of(const std::vector<std::string>& cards) {
    HeadOfficeAlignment align;
    if (cards.empty() || !SharesCardsWithHeadOffice()) return align;
    // The shop first: a card found with no change waiting has all the shop's
    // changes at head office, so head office, read after, has them too.
    auto shop = host::AccountSet::open(GetPropsString());
    std::vector<std::pair<std::string, ShopCard>> waitingFor;
    for (const auto& card : cards) {
        auto found = shopCard(*shop, card);
        if (found && !found->changesWait) waitingFor.emplace_back(card, *found);
    }
    if (waitingFor.empty()) return align;
    auto headOffice = OpenHeadOfficeConnection();
    if (!headOffice) return align;
    for (const auto& [card, own] : waitingFor) {
        std::optional<CardFigures> figures;
        try {
            figures = headOfficeCard(*headOffice, card);
        } catch (...) {
            // Head office went away while it was read: the shop's figures stay.
            automation::TrapError();
            return HeadOfficeAlignment{};
        }
        if (!figures || *figures == own.figures) continue;
        const sqldb::Value id(card);
        align.statements +=
            "update T_Pos_VipRecord set FResidualAmt = ?, FAccNum = ?, FDecNum = ? where FCardId = ? "
            "and isnull(FResidualAmt, '') = ? and isnull(FAccNum, 0) = ? and isnull(FDecNum, 0) = ? "
            "and " +
            std::string(kJournalRows) + " = ? and " + kNothingWaits + " ";
        align.parameters.insert(align.parameters.end(),
                                {figures->balance, figures->accumulated, figures->used, id, own.figures.balance,
                                 own.figures.accumulated, own.figures.used, id, id, own.journalRows, id, id});
    }
    try {
        headOffice->close();
    } catch (...) {
        automation::TrapError();
    }
    return align;
}

}  // namespace QelMCardManage
