#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/AppProperties.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "CardChangeMark.h"
#include "CardRows.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "QelMCardManage/HeadOfficeSession.h"
#include "ado/Connection.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/FailureCauses.h"
#include "host/Language.h"
#include "host/ProfileValues.h"
#include "host/WriteTransaction.h"
#include "schema/CardChanges.h"
#include "sqldb/DbConnection.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelMCardManage {

namespace {

using Figures = HeadOfficeAlignment::Figures;

// The end of the validity as text to the second, the same on every kind of
// database, so that two copies of one date compare equal.
constexpr const char* kFigures =
    "isnull(FResidualAmt, ''), isnull(FAccNum, 0), isnull(FDecNum, 0), isnull(FCardStatus, ''), "
    "isnull(convert(varchar(19), FVipEndDate, 120), ''), isnull(password, '')";
constexpr size_t kFigureColumns = 6;

// What a copy takes: the end of the validity as the text kFigures reads.
constexpr const char* kTakeFigures =
    "FResidualAmt = ?, FAccNum = ?, FDecNum = ?, FCardStatus = ?, FVipEndDate = convert(datetime, nullif(?, ''), "
    "120), password = ?";

// The card's journal rows at the shop: with its figures, they tell whether
// the copy changed since it was read (two changes that cancel out leave the
// figures as they were, not the rows).
std::string journalRows(const std::string& card) {
    return "(select count(*) from T_Pos_AddMoneyList where FCardId = " + card +
           ") + (select count(*) from T_Pos_VipGiftList where FCardId = " + card + ")";
}

Figures figuresOf(const sqldb::ResultSet& rows, size_t row, size_t first) {
    return {rows.at(row, first),     rows.at(row, first + 1), rows.at(row, first + 2),
            rows.at(row, first + 3), rows.at(row, first + 4), rows.at(row, first + 5)};
}

std::vector<sqldb::Value> valuesOf(const Figures& figures) {
    return {figures.balance, figures.accumulated, figures.used, figures.status, figures.endDate, figures.password};
}

// The shop's copy of a card as it stands before head office is read.
struct ShopCard {
    Figures figures;
    sqldb::Value journalRows;
    bool changesWait = true;
};

// "?,?,?" with the cards as its values.
std::string placeholders(const std::vector<std::string>& cards, std::vector<sqldb::Value>& values) {
    std::string text;
    for (const auto& card : cards) {
        text += text.empty() ? "?" : ",?";
        values.emplace_back(card);
    }
    return text;
}

// The shop's copies of the cards (every card when `cards` is empty).
std::map<std::string, ShopCard> readShop(ado::Connection& shop, const std::vector<std::string>& cards) {
    std::vector<sqldb::Value> values;
    std::string sql = std::string("select r.FCardId, ") + kFigures + ", " + journalRows("r.FCardId") + ", case when " +
                      HeadOfficeQueue::nothingWaits("r.FCardId") + " then 0 else 1 end from T_Pos_VipRecord r";
    if (!cards.empty()) sql += " where r.FCardId in (" + placeholders(cards, values) + ")";
    auto read = host::runSql(shop, sql, values);
    std::map<std::string, ShopCard> copies;
    const auto* rows = read.lastResultSet();
    for (size_t r = 0; rows && r < rows->rowCount(); ++r)
        copies[rows->at(r, 0).toText()] = {figuresOf(*rows, r, 1), rows->at(r, 1 + kFigureColumns),
                                           rows->at(r, 2 + kFigureColumns).toInteger() != 0};
    return copies;
}

// What to align: per card, its guarded statement; or why head office could
// not be read (then nothing).
struct AlignmentPlan {
    std::vector<HeadOfficeAlignment> cards;
    std::string failure;
};

// Cards read together from the shop as `of` reads them: few enough for the
// statement's parameters, many enough that thousands of cards are a handful
// of reads.
constexpr size_t kCardsPerRead = 200;

// The guard of a copy as the shop held it when it was read: the same
// figures and journal rows, and no change of the card waiting.
std::string guardOf(const std::string& card, const ShopCard& own, std::vector<sqldb::Value>& parameters) {
    const sqldb::Value id(card);
    const auto read = valuesOf(own.figures);
    parameters.push_back(id);
    parameters.insert(parameters.end(), read.begin(), read.end());
    parameters.insert(parameters.end(), {id, id, own.journalRows, id, id, id});
    return std::string(
               " where FCardId = ? and isnull(FResidualAmt, '') = ? and isnull(FAccNum, 0) = ? and "
               "isnull(FDecNum, 0) = ? and isnull(FCardStatus, '') = ? and "
               "isnull(convert(varchar(19), FVipEndDate, 120), '') = ? and isnull(password, '') = ? and ") +
           journalRows("?") + " = ? and " + HeadOfficeQueue::nothingWaits("?") + " ";
}

void addGuarded(HeadOfficeAlignment& align, const std::string& card, const Figures& held, const ShopCard& own) {
    align.statements += std::string("update T_Pos_VipRecord set ") + kTakeFigures;
    const auto taken = valuesOf(held);
    align.parameters.insert(align.parameters.end(), taken.begin(), taken.end());
    align.statements += guardOf(card, own, align.parameters);
}

// The figures of the cards the save names that differ from head office's;
// or why head office could not be read (then nothing).
AlignmentPlan planFigures(const std::vector<std::string>& cards) {
    AlignmentPlan plan;
    auto shop = host::AccountSet::open(GetPropsString());
    std::shared_ptr<ado::Connection> headOffice;
    for (size_t from = 0; from < cards.size(); from += kCardsPerRead) {
        const std::vector<std::string> chunk(
            cards.begin() + static_cast<std::ptrdiff_t>(from),
            cards.begin() + static_cast<std::ptrdiff_t>(std::min(cards.size(), from + kCardsPerRead)));
        // The shop first: a card found with no change waiting has all the
        // shop's changes at head office, so head office, read after, has them
        // too.
        std::map<std::string, ShopCard> copies = readShop(*shop, chunk);
        std::vector<std::string> asked;
        for (auto it = copies.begin(); it != copies.end();) {
            if (it->second.changesWait) {
                it = copies.erase(it);
                continue;
            }
            asked.push_back(it->first);
            ++it;
        }
        if (copies.empty()) continue;
        if (!headOffice) headOffice = OpenHeadOfficeConnection();
        if (!headOffice) {
            plan.failure = HeadOfficeUnreachableText();
            plan.cards.clear();
            return plan;
        }
        HeadOfficeAlignment::CardFigures held;
        try {
            held = HeadOfficeAlignment::read(*headOffice, asked);
        } catch (...) {
            // Head office went away while it was read: the shop's figures
            // stay, every one of them.
            plan.failure = host::toldFailure(automation::TrapError());
            plan.cards.clear();
            return plan;
        }
        for (const auto& [card, own] : copies) {
            auto found = held.find(card);
            if (found == held.end() || found->second == own.figures) continue;
            HeadOfficeAlignment align;
            addGuarded(align, card, found->second, own);
            plan.cards.push_back(std::move(align));
        }
    }
    if (headOffice) headOffice->close();
    return plan;
}

// ---- the whole card ----------------------------------------------------------------

// What tells one card from another under the same number at the first
// alignment: the money (the balance, the points, the end of the validity)
// everywhere, and the member where the shop kept its own (a shop that never
// shared its cards): there a number held under another type, face number,
// name or mobile was another card.
constexpr const char* kMoney[] = {"FAccNum", "FDecNum", "FVipEndDate"};
constexpr const char* kIdentity[] = {"FCardType", "FCardFlowno", "FVipName", "mobile"};

constexpr const char* kAlignedSince = "CardsAlignedSince";
// Set when a branch that shared its cards under an earlier version is first
// opened by this one (schema/sql/account-set/07-operations.sql): that version
// kept the money of every copy in line with head office's and never the
// member's data, so a name, mobile or type that differs is head office's
// change, not another card.
constexpr const char* kFiguresAlignedBefore = "CardFiguresAlignedBefore";

// A card's whole row to write, and whether the shop's own is set aside first.
struct CardWrite {
    HeadOfficeAlignment align;
    bool setsAside = false;
    HeadOfficeAlignment::SetAside told;
    bool gone = false;   // head office no longer holds the card: it leaves the shop's cards
    bool named = false;  // gone, and issued or holding anything: told by name
};

std::string hundredthsText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string textIn(const CardRows::Row& row, const char* column) {
    const auto at = row.rows->findColumn(column);
    return at ? vb::RTrim(row.value(*at).toText()) : std::string();
}

double numberIn(const CardRows::Row& row, const char* column) {
    const auto at = row.rows->findColumn(column);
    return at ? row.value(*at).toReal() : 0;
}

// The stored value of a copy, "1462.10".
std::string balanceIn(const CardRows::Row& row) {
    const std::string stored = textIn(row, "FResidualAmt");
    return hundredthsText(stored.empty() ? 0.0 : vb::Val(MemberCardCodec::DecryptAmount(stored)));
}

// The points left on a copy, "12.00".
std::string pointsIn(const CardRows::Row& row) {
    return hundredthsText(numberIn(row, "FAccNum") - numberIn(row, "FDecNum"));
}

HeadOfficeAlignment::SetAside describedAside(const std::string& card, const CardRows::Row& own,
                                             const CardRows::Row& held) {
    return {card,
            textIn(own, "FVipName"),
            textIn(own, "FCardType"),
            textIn(own, "FCardFlowno"),
            balanceIn(own),
            pointsIn(own),
            textIn(held, "FVipName"),
            textIn(held, "FCardType"),
            balanceIn(held),
            pointsIn(held)};
}

// Head office's whole row over the shop's, guarded as `of` guards; the
// shop's row kept first where it is another card's.
// The shop's whole row of the card kept in T_Pos_VipRecordAside, guarded as
// `of` guards.
void keepAside(HeadOfficeAlignment& align, const std::string& card, const CardRows::Row& own, const ShopCard& copy) {
    // The face number as read: another card aligned before this one may have
    // taken it from the shop's copy since (CardRows::kFaceGivenUp).
    align.statements +=
        "insert into T_Pos_VipRecordAside (FCardId, FAsideDate, FCardFlowno, FCardType, FVipName, mobile, "
        "FCardStatus, FResidualAmt, FAccNum, FDecNum, FRecord) select FCardId, getdate(), nullif(?, ''), "
        "FCardType, FVipName, mobile, FCardStatus, FResidualAmt, FAccNum, FDecNum, ? from T_Pos_VipRecord";
    align.parameters.emplace_back(textIn(own, "FCardFlowno"));
    align.parameters.emplace_back(CardRows::recordText(own));
    align.statements += guardOf(card, copy, align.parameters);
}

CardWrite wholeRow(const std::string& card, const CardRows::Row& held, const CardRows::Row& own, const ShopCard& copy,
                   bool setsAside) {
    CardWrite write;
    auto& align = write.align;
    if (setsAside) {
        write.setsAside = true;
        write.told = describedAside(card, own, held);
        keepAside(align, card, own, copy);
        align.statements += "delete from T_Pos_OwnCard where FCardId = ? ";
        align.parameters.emplace_back(card);
    }
    if (const std::string face = textIn(held, "FCardFlowno"); !face.empty()) {
        align.statements +=
            CardRows::facesGivenUpSql(1) + " and FCardId <> ? and exists (select 1 from T_Pos_VipRecord";
        align.parameters.emplace_back(face);
        align.parameters.emplace_back(card);
        align.statements += guardOf(card, copy, align.parameters) + ") ";
    }
    std::string assignments;
    for (size_t c = 0; c < held.columns(); ++c) {
        const std::string& name = held.rows->columns()[c].name;
        if (vb::LCase(name) == "fcardid") continue;
        assignments += (assignments.empty() ? "" : ", ") + name + " = ?";
        align.parameters.push_back(held.value(c).value());
    }
    align.statements += "update T_Pos_VipRecord set " + assignments;
    align.statements += guardOf(card, copy, align.parameters);
    return write;
}

// A card head office no longer holds (deleted there): the shop's row kept
// aside, then the card leaves the shop's cards, guarded as `of` guards. Told
// by name where it was issued or holds anything; else only counted.
CardWrite goneRow(const std::string& card, const CardRows::Row& own, const ShopCard& copy) {
    CardWrite write;
    write.setsAside = true;
    write.told = describedAside(card, own, own);
    write.told.heldName = write.told.heldType = write.told.heldBalance = write.told.heldPoints = {};
    write.gone = true;
    write.named = textIn(own, "FCardStatus") != "9" || write.told.balance != "0.00" || write.told.points != "0.00";
    keepAside(write.align, card, own, copy);
    write.align.statements += "delete from T_Pos_VipRecord";
    write.align.statements += guardOf(card, copy, write.align.parameters);
    return write;
}

// Whether the shop's copy at the first alignment was another card than head
// office's under its number: its money differs, or, at a shop that kept its
// own member data, its member.
bool anotherCard(const CardRows::Row& own, const CardRows::Row& held, bool figuresKeptInLine) {
    if (balanceIn(own) != balanceIn(held)) return true;
    for (const char* column : kMoney)
        if (!CardRows::sameIn(own, held, column)) return true;
    if (figuresKeptInLine) return false;
    for (const char* column : kIdentity)
        if (!CardRows::sameIn(own, held, column)) return true;
    return false;
}

std::set<std::string> ownCards(ado::Connection& shop) {
    std::set<std::string> cards;
    auto read = host::runSql(shop, "select FCardId from T_Pos_OwnCard");
    const auto* rows = read.lastResultSet();
    for (size_t r = 0; rows && r < rows->rowCount(); ++r) cards.insert(vb::RTrim(rows->at(r, 0).toText()));
    return cards;
}

// What bringInLine writes: a card a transaction; or why head office could
// not be read (then nothing).
struct WholePlan {
    std::vector<CardWrite> cards;
    std::vector<std::string> onlyAtTheShop;  // the first alignment's numbers head office lacks
    bool first = false;
    bool figuresKeptInLine = false;  // an earlier version kept the money in line (kFiguresAlignedBefore)
    int32_t waiting = 0;
    int32_t compared = 0;
    std::string failure;
};

// The shop's cards and head office's, each read whole once; the cards that
// differ read again at the shop as `of` reads them.
// Head office's cards read at a time when every card is compared: the
// memory of a sync holds the shop's cards and one page of head office's.
constexpr size_t kHeadOfficePage = 10000;

// Which cards a whole alignment compares: those a window names, every card,
// or the cards changed since the last alignment (head office's changes and
// the shop's waiting ones).
enum class Scope { Named, Every, Changed };

void planWhole(ado::Connection& shop, ado::Connection& headOffice, const std::vector<std::string>& cards, Scope scope,
               bool mayBeSetAside, WholePlan& plan) {
    const auto columns = CardRows::commonColumns(shop, headOffice);
    const CardRows own(shop, columns, cards);
    plan.compared = static_cast<int32_t>(own.cards().size());
    host::ProfileValues settings(shop);
    plan.first = settings.value("VIP", kAlignedSince).empty();
    plan.figuresKeptInLine = plan.first && !settings.value("VIP", kFiguresAlignedBefore).empty();
    const std::set<std::string> owned = ownCards(shop);
    // The cards whose rows differ, and, at the first alignment, every number
    // head office holds.
    std::vector<std::string> differing;
    std::set<std::string> atHeadOffice;
    const auto compare = [&](const CardRows& held) {
        for (const auto& [card, theirs] : held.cards()) {
            if (scope != Scope::Named) atHeadOffice.insert(card);
            const auto mine = own.row(card);
            if (mine && !CardRows::same(*mine, theirs)) differing.push_back(card);
        }
    };
    std::optional<CardRows> held;
    try {
        if (scope == Scope::Every) CardRows::forEachPage(headOffice, columns, kHeadOfficePage, compare);
        else compare(CardRows(headOffice, columns, cards));
        // Only the cards that differ are kept whole, read again.
        if (!differing.empty()) held.emplace(headOffice, columns, differing);
    } catch (...) {
        plan.failure = host::toldFailure(automation::TrapError());
        return;
    }
    // The numbers only the shop holds: at the first alignment its own cards;
    // after it, cards head office deleted since, whose copies leave the shop
    // (its own cards aside).
    std::vector<std::string> gone;
    if (scope != Scope::Named && mayBeSetAside)
        for (const auto& [card, row] : own.cards())
            if (!atHeadOffice.contains(card)) {
                if (plan.first) plan.onlyAtTheShop.push_back(card);
                else if (!owned.contains(card)) gone.push_back(card);
            }
    for (size_t from = 0; from < gone.size(); from += kCardsPerRead) {
        const std::vector<std::string> chunk(
            gone.begin() + static_cast<std::ptrdiff_t>(from),
            gone.begin() + static_cast<std::ptrdiff_t>(std::min(gone.size(), from + kCardsPerRead)));
        for (const auto& [card, copy] : readShop(shop, chunk)) {
            if (copy.changesWait) {
                ++plan.waiting;
                continue;
            }
            if (const auto mine = own.row(card)) plan.cards.push_back(goneRow(card, *mine, copy));
        }
    }
    for (size_t from = 0; from < differing.size(); from += kCardsPerRead) {
        const std::vector<std::string> chunk(
            differing.begin() + static_cast<std::ptrdiff_t>(from),
            differing.begin() + static_cast<std::ptrdiff_t>(std::min(differing.size(), from + kCardsPerRead)));
        for (const auto& [card, copy] : readShop(shop, chunk)) {
            // A change of the card waits: the shop's copy is the card until
            // head office has it.
            if (copy.changesWait) {
                ++plan.waiting;
                continue;
            }
            const auto mine = own.row(card), theirs = held->row(card);
            if (!mine || !theirs) continue;
            const bool setsAside =
                owned.contains(card) || (plan.first && anotherCard(*mine, *theirs, plan.figuresKeptInLine));
            if (setsAside && !mayBeSetAside) continue;
            plan.cards.push_back(wholeRow(card, *theirs, *mine, copy, setsAside));
        }
    }
}

// ---- the cards changed since the last alignment ----------------------------------

// Where the shop's last alignment of every card got to in head office's
// record of changed cards: the record's source, its mark and the rows it
// held, "source mark held" (CardChangeMark.h).
constexpr const char* kChangesRead = "CardChangesRead";

// What head office says changed since the shop's mark, with its new mark.
// trusted: the mark is this record's and the record did not go back or lose
// rows since (head office restored, its record emptied or made again), every
// card was aligned once and compared whole within the last day: only `cards`
// (and the cards whose changes wait at the shop)
// can differ. Untrusted, every card is compared, and the new mark, taken
// before head office's cards are read, stands for that read.
struct ChangesSince {
    std::optional<schema::CardChanges> read;
    bool trusted = false;
    std::vector<std::string> cards;
};

// The cards a change waiting at the shop names.
std::vector<std::string> cardsWaiting(ado::Connection& shop) {
    auto read = host::runSql(shop,
                             "select FCardId from T_Pos_HeadOfficeQueue where FCardId is not null union select "
                             "j.FCardId from T_Pos_AddMoneyList j where j.FOperationID in (select FOperationID from "
                             "T_Pos_HeadOfficeQueue) union select g.FCardId from T_Pos_VipGiftList g where "
                             "g.FOperationID in (select FOperationID from T_Pos_HeadOfficeQueue)");
    std::vector<std::string> cards;
    const auto* rows = read.lastResultSet();
    for (size_t r = 0; rows && r < rows->rowCount(); ++r) cards.push_back(vb::RTrim(rows->at(r, 0).toText()));
    return cards;
}

ChangesSince changesSince(ado::Connection& shop, HeadOfficeSession& session) {
    const bool alignedOnce = !host::ProfileValues(shop).value("VIP", kAlignedSince).empty();
    const CardChangeMark kept(shop, kChangesRead, alignedOnce);
    ChangesSince since;
    since.read = kept.read(session);
    if (!since.read || !kept.trusted(*since.read)) return since;
    since.trusted = true;
    std::set<std::string> cards(since.read->cards.begin(), since.read->cards.end());
    for (auto& card : cardsWaiting(shop)) cards.insert(std::move(card));
    since.cards.assign(cards.begin(), cards.end());
    return since;
}

void keepMark(const std::shared_ptr<ado::Connection>& shop, const ChangesSince& since) {
    if (since.read) CardChangeMark::keep(shop, kChangesRead, *since.read, !since.trusted);
}

}  // namespace

bool HeadOfficeAlignment::Figures::operator==(const Figures& other) const {
    const auto mine = valuesOf(*this), theirs = valuesOf(other);
    for (size_t i = 0; i < mine.size(); ++i)
        if (mine[i].toText() != theirs[i].toText()) return false;
    return true;
}

HeadOfficeAlignment HeadOfficeAlignment::of(const std::vector<std::string>& cards) {
    HeadOfficeAlignment align;
    if (cards.empty() || !SharesCardsWithHeadOffice()) return align;
    for (auto& card : planFigures(cards).cards) {
        align.statements += card.statements;
        align.parameters.insert(align.parameters.end(), card.parameters.begin(), card.parameters.end());
    }
    return align;
}

HeadOfficeAlignment::CardFigures HeadOfficeAlignment::read(ado::Connection& headOffice,
                                                           const std::vector<std::string>& cards) {
    CardFigures held;
    auto take = [&](sqldb::BatchResult read) {
        const auto* rows = read.lastResultSet();
        for (size_t r = 0; rows && r < rows->rowCount(); ++r) held[rows->at(r, 0).toText()] = figuresOf(*rows, r, 1);
    };
    const std::string select = std::string("select FCardId, ") + kFigures + " from T_Pos_VipRecord";
    if (cards.empty()) take(host::runSql(headOffice, select));
    for (size_t from = 0; from < cards.size(); from += kCardsPerRead) {
        std::vector<sqldb::Value> values;
        const std::vector<std::string> chunk(
            cards.begin() + static_cast<std::ptrdiff_t>(from),
            cards.begin() + static_cast<std::ptrdiff_t>(std::min(cards.size(), from + kCardsPerRead)));
        take(host::runSql(headOffice, select + " where FCardId in (" + placeholders(chunk, values) + ")", values));
    }
    return held;
}

HeadOfficeAlignment HeadOfficeAlignment::to(const CardFigures& figures) {
    HeadOfficeAlignment align;
    for (const auto& [card, held] : figures) {
        align.statements += std::string("update T_Pos_VipRecord set ") + kTakeFigures + " where FCardId = ? ";
        const auto taken = valuesOf(held);
        align.parameters.insert(align.parameters.end(), taken.begin(), taken.end());
        align.parameters.emplace_back(card);
    }
    return align;
}

HeadOfficeAlignment::InLine HeadOfficeAlignment::bringInLine(const std::vector<std::string>& cards, bool setsAside) {
    HeadOfficeSession session;
    return bringInLine(session, cards, setsAside);
}

HeadOfficeAlignment::InLine HeadOfficeAlignment::bringInLine(HeadOfficeSession& session) {
    return bringInLine(session, {}, true);
}

HeadOfficeAlignment::InLine HeadOfficeAlignment::bringInLine(HeadOfficeSession& session,
                                                             const std::vector<std::string>& cards, bool setsAside) {
    InLine inLine;
    if (!SharesCardsWithHeadOffice()) return inLine;
    auto shop = host::AccountSet::open(GetPropsString());
    WholePlan plan;
    std::string unreachable;
    auto headOffice = session.open(unreachable);
    if (!headOffice) {
        // Head office is asked only for a card none of whose changes waits:
        // with a change waiting on every card there was nothing to ask.
        for (const auto& [card, copy] : readShop(*shop, cards))
            if (!copy.changesWait) {
                inLine.failure = HeadOfficeUnreachableText();
                break;
            }
        return inLine;
    }
    // `sync` and the start compare only the cards changed since the last
    // alignment of every card, where head office can say which.
    const bool everyCard = cards.empty() && setsAside;
    ChangesSince since;
    if (everyCard) {
        try {
            since = changesSince(*shop, session);
        } catch (...) {
            session.failed();
            inLine.failure = host::toldFailure(automation::TrapError());
            return inLine;
        }
        if (since.trusted && since.cards.empty()) {
            keepMark(shop, since);
            return inLine;
        }
    }
    const Scope scope = !cards.empty() ? Scope::Named : since.trusted ? Scope::Changed : Scope::Every;
    planWhole(*shop, *headOffice, scope == Scope::Changed ? since.cards : cards, scope, setsAside, plan);
    inLine.waiting = plan.waiting;
    inLine.compared = plan.compared;
    inLine.failure = std::move(plan.failure);
    if (!inLine.failure.empty()) {
        session.failed();
        return inLine;
    }
    bool everyWriteTook = true;
    for (const auto& card : plan.cards) {
        host::WriteTransaction unit(shop);
        // Head office's row as it holds it: the records it names (a salesman,
        // a customer of head office's) and its face number were checked
        // where the card was written, and another copy may hold that face
        // number until its own turn comes.
        sqldb::DbConnection::CopiedAsHeld asHeadOfficeHoldsIt(shop->connection());
        const auto written = host::runSql(*shop, card.align.statements, card.align.parameters);
        unit.commit();
        if (written.recordsAffected() <= 0) {
            everyWriteTook = false;
            continue;
        }
        if (card.gone) {
            if (card.named) inLine.gone.push_back(card.told);
            else ++inLine.removed;
            continue;
        }
        ++inLine.aligned;
        if (card.setsAside) inLine.setAside.push_back(card.told);
    }
    // Every card aligned once: from now on a difference is head office's
    // change, but under a number only the shop held then. A card whose
    // change waited is looked at as a first time again, at the next sync.
    if (cards.empty() && plan.first && plan.waiting == 0) {
        host::WriteTransaction unit(shop);
        for (const auto& card : plan.onlyAtTheShop)
            host::runSql(*shop,
                         "insert into T_Pos_OwnCard (FCardId, FSince) select ?, getdate() where not exists (select 1 "
                         "from T_Pos_OwnCard where FCardId = ?)",
                         {sqldb::Value(card), sqldb::Value(card)});
        host::ProfileValues(*shop).set("VIP", kAlignedSince,
                                       vb::Format(automation::Variant(vb::Now()), "yyyy-mm-dd hh:nn:ss"));
        unit.commit();
    }
    // The mark moves on only past cards the shop now holds as head office
    // does: a card whose change waited, or whose copy changed under the
    // alignment, is compared again from the same mark.
    if (everyCard && plan.waiting == 0 && everyWriteTook) keepMark(shop, since);
    return inLine;
}

std::string HeadOfficeAlignment::describeGone(const SetAside& card) {
    return host::translate(
        "总部没有会员卡【{}】（总部删除了它，或它不是总部建立的）：本店的这张卡（姓名 {}，卡类别 {}，卡面卡号 {}，"
        "余额 {} 元，积分 {}）另存在 T_Pos_VipRecordAside 中，不再是本店的会员卡。它若还有会员在用，请与总部核对。",
        {card.card, card.name, card.type, card.faceNumber, card.balance, card.points});
}

std::string HeadOfficeAlignment::describe(const SetAside& card) {
    // Head office's figures are the card's and stay spendable: the words
    // never send a clerk to pay out what head office holds.
    return host::translate(
        "会员卡【{}】在本店原来的资料（姓名 {}，卡类别 {}，卡面卡号 {}，余额 {} 元，积分 {}）与总部的这张卡"
        "（姓名 {}，卡类别 {}，余额 {} 元，积分 {}）不同：本店现在按总部的卡保存它，原来的资料另存在 "
        "T_Pos_VipRecordAside 中。总部卡上的余额和积分照常可用，不要为它们退款；请与总部核对本店原来的资料，"
        "确有不在总部卡上的余额或积分时再另行处理。",
        {card.card, card.name, card.type, card.faceNumber, card.balance, card.points, card.heldName, card.heldType,
         card.heldBalance, card.heldPoints});
}

}  // namespace QelMCardManage
