#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/AppProperties.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeQueue.h"
#include "ado/Connection.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/FailureCauses.h"
#include "host/WriteTransaction.h"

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

void addGuarded(HeadOfficeAlignment& align, const std::string& card, const Figures& held, const ShopCard& own) {
    const sqldb::Value id(card);
    align.statements += std::string("update T_Pos_VipRecord set ") + kTakeFigures +
                        " where FCardId = ? and isnull(FResidualAmt, '') = ? and isnull(FAccNum, 0) = ? and "
                        "isnull(FDecNum, 0) = ? and isnull(FCardStatus, '') = ? and "
                        "isnull(convert(varchar(19), FVipEndDate, 120), '') = ? and isnull(password, '') = ? and " +
                        journalRows("?") + " = ? and " + HeadOfficeQueue::nothingWaits("?") + " ";
    const auto taken = valuesOf(held), read = valuesOf(own.figures);
    align.parameters.insert(align.parameters.end(), taken.begin(), taken.end());
    align.parameters.push_back(id);
    align.parameters.insert(align.parameters.end(), read.begin(), read.end());
    align.parameters.insert(align.parameters.end(), {id, id, own.journalRows, id, id, id});
}

// Each card's figures as one text, read the same way at the shop and at head
// office, to find the cards whose figures differ. The end of the validity is
// read as the column holds it: the text kFigures makes of it (convert with a
// style) costs head office's server a call of a function per card, which at
// tens of thousands of cards was most of a sync. Two copies equal here are
// equal in kFigures too; the cards that differ here are read with kFigures.
constexpr const char* kPlainFigures =
    "select FCardId, isnull(FResidualAmt, ''), isnull(FAccNum, 0), isnull(FDecNum, 0), isnull(FCardStatus, ''), "
    "FVipEndDate, isnull(password, '') from T_Pos_VipRecord";

std::map<std::string, std::string> plainFigures(ado::Connection& connection) {
    std::map<std::string, std::string> figures;
    auto read = host::runSql(connection, kPlainFigures);
    const auto* rows = read.lastResultSet();
    for (size_t r = 0; rows && r < rows->rowCount(); ++r) {
        std::string text;
        for (size_t c = 1; c < rows->columnCount(); ++c) {
            const auto value = rows->at(r, c);
            text += value.isNull() ? std::string("\x01") : value.toText();
            text += '\x02';
        }
        figures[rows->at(r, 0).toText()] = std::move(text);
    }
    return figures;
}

// Every card: the cards whose figures differ at the shop and at head office,
// from one plain read of each side's figures, so that a sync where nothing
// changed costs two plain reads. Only these are then read as planAlignment reads
// them (whether a change waits, the journal rows). Empty, with the failure,
// when head office could not be read.
std::vector<std::string> differingCards(ado::Connection& shop, std::shared_ptr<ado::Connection>& headOffice,
                                        AlignmentPlan& plan) {
    const auto own = plainFigures(shop);
    if (own.empty()) return {};
    headOffice = OpenHeadOfficeConnection();
    if (!headOffice) {
        // Head office is asked only for a card none of whose changes waits:
        // with a change waiting on every card there was nothing to ask.
        const auto copies = readShop(shop, {});
        for (const auto& [card, copy] : copies)
            if (!copy.changesWait) {
                plan.failure = HeadOfficeUnreachableText();
                break;
            }
        return {};
    }
    std::map<std::string, std::string> held;
    try {
        held = plainFigures(*headOffice);
    } catch (...) {
        plan.failure = host::toldFailure(automation::TrapError());
        return {};
    }
    std::vector<std::string> differing;
    for (const auto& [card, figures] : own) {
        auto found = held.find(card);
        if (found != held.end() && found->second != figures) differing.push_back(card);
    }
    return differing;
}

// Cards read together, from the shop and from head office: few enough for
// the statement's parameters, many enough that thousands of cards are a
// handful of reads.
constexpr size_t kCardsPerRead = 200;

AlignmentPlan planAlignment(const std::vector<std::string>& cards) {
    AlignmentPlan plan;
    auto shop = host::AccountSet::open(GetPropsString());
    std::shared_ptr<ado::Connection> headOffice;
    std::vector<std::string> toAsk = cards;
    if (cards.empty()) {
        toAsk = differingCards(*shop, headOffice, plan);
        if (toAsk.empty()) {
            if (headOffice) headOffice->close();
            return plan;
        }
    }
    for (size_t from = 0; from < toAsk.size(); from += kCardsPerRead) {
        const std::vector<std::string> chunk(
            toAsk.begin() + static_cast<std::ptrdiff_t>(from),
            toAsk.begin() + static_cast<std::ptrdiff_t>(std::min(toAsk.size(), from + kCardsPerRead)));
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
    for (auto& card : planAlignment(cards).cards) {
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

HeadOfficeAlignment::InLine HeadOfficeAlignment::bringInLine(const std::vector<std::string>& cards) {
    InLine inLine;
    if (!SharesCardsWithHeadOffice()) return inLine;
    AlignmentPlan plan = planAlignment(cards);
    inLine.failure = std::move(plan.failure);
    if (plan.cards.empty()) return inLine;
    auto shop = host::AccountSet::open(GetPropsString());
    for (const auto& card : plan.cards) {
        host::WriteTransaction unit(shop);
        const auto written = host::runSql(*shop, card.statements, card.parameters);
        unit.commit();
        if (written.recordsAffected() > 0) ++inLine.aligned;
    }
    return inLine;
}

}  // namespace QelMCardManage
