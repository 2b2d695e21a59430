#include "QelMCardManage/HeadOfficeCards.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "CardChangeMark.h"
#include "CardRows.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeAlignment.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeSession.h"
#include "ado/Connection.h"
#include "automation/ErrorTrap.h"
#include "host/AccountSet.h"
#include "host/FailureCauses.h"
#include "host/WriteTransaction.h"
#include "sqldb/DbConnection.h"
#include "vb/Strings.h"

namespace QelMCardManage {

namespace {

// A card type's rules, by the column that names the type.
struct TypeRuleTable {
    const char* table;
    const char* typeColumn;
};
constexpr TypeRuleTable kTypeRules[] = {
    {"T_Pos_VipTypeDisc", "FTypeId"},   {"T_Pos_VipDiscount", "FTypeId"}, {"T_Pos_VipSet", "FTypeId"},
    {"T_Pos_VipPointToAmt", "FTypeId"}, {"T_Pos_VipParam", "FCardType"},
};

// Cards inserted in one transaction of the shop: few enough that a clerk's
// save waits little behind them, many enough that 3,000 cards are a handful
// of commits.
constexpr size_t kCardsPerTransaction = 250;

// Copies rows of head office's into the shop, column for column, over the
// columns both hold (a database made by another version may hold a column
// more or less).
class CardCopier {
public:
    CardCopier(ado::Connection& headOffice, ado::Connection& shop) : headOffice_(headOffice), shop_(shop) {}

    // Head office's rows of the table that meet the condition.
    sqldb::BatchResult read(const std::string& table, const std::string& condition,
                            const std::vector<sqldb::Value>& parameters) {
        return readFrom(headOffice_, table, condition, parameters);
    }
    // The shop's rows of the table that meet the condition, over the same columns.
    sqldb::BatchResult readShop(const std::string& table, const std::string& condition,
                                const std::vector<sqldb::Value>& parameters) {
        return readFrom(shop_, table, condition, parameters);
    }

    // Inserts row r of `rows` into the shop's table unless the shop holds a
    // row whose `key` column has `keyValue`; true when it was inserted.
    bool insert(const std::string& table, const sqldb::ResultSet& rows, size_t r, const std::string& key = {},
                const std::string& keyValue = {}) {
        std::string markers;
        std::vector<sqldb::Value> values;
        for (size_t c = 0; c < rows.columnCount(); ++c) {
            markers += c ? ", ?" : "?";
            values.emplace_back(rows.at(r, c));
        }
        std::string sql = "insert into " + table + " (" + columnsOf(table) + ") select " + markers;
        if (!key.empty()) {
            sql += " where not exists (select 1 from " + table + " where " + key + " = ?)";
            values.emplace_back(keyValue);
        }
        return host::runSql(shop_, sql, values).recordsAffected() > 0;
    }

private:
    sqldb::BatchResult readFrom(ado::Connection& connection, const std::string& table, const std::string& condition,
                                const std::vector<sqldb::Value>& parameters) {
        return host::runSql(connection,
                            "select " + columnsOf(table) + " from " + table +
                                (condition.empty() ? std::string() : " where " + condition),
                            parameters);
    }

    const std::string& columnsOf(const std::string& table) {
        auto found = columns_.find(table);
        if (found != columns_.end()) return found->second;
        return columns_[table] = CardRows::listOf(CardRows::commonColumns(shop_, headOffice_, table));
    }

    ado::Connection& headOffice_;
    ado::Connection& shop_;
    // Head office's rows as it holds them, while the copier lives: the
    // records they name were checked where they were written.
    sqldb::DbConnection::CopiedAsHeld asHeadOfficeHoldsThem_{shop_.connection()};
    std::map<std::string, std::string> columns_;
};

std::set<std::string> textsOfColumn(ado::Connection& connection, const std::string& sql,
                                    const std::vector<sqldb::Value>& parameters = {}) {
    std::set<std::string> texts;
    auto read = host::runSql(connection, sql, parameters);
    const auto* rows = read.lastResultSet();
    for (size_t r = 0; rows && r < rows->rowCount(); ++r) texts.insert(vb::RTrim(rows->at(r, 0).toText()));
    return texts;
}

size_t columnOf(const sqldb::ResultSet& rows, std::string_view name) { return rows.findColumn(name).value_or(0); }

// A type the shop lacks (or, `anew`, holds otherwise), with its rules, in one
// transaction: its rules at the shop (left by a type deleted there) give way
// to head office's.
using ShopConnection = std::shared_ptr<ado::Connection>;
using TakenIn = HeadOfficeCards::TakenIn;

bool takeInType(CardCopier& copier, const ShopConnection& shop, const sqldb::ResultSet& types, size_t r, bool anew) {
    const std::string type = types.at(r, columnOf(types, "FTypeId")).toText();
    host::WriteTransaction unit(shop);
    if (anew) host::runSql(*shop, "delete from T_Pos_VipType where FTypeId = ?", {sqldb::Value(type)});
    if (!copier.insert("T_Pos_VipType", types, r, "FTypeId", type)) return false;
    for (const auto& rules : kTypeRules) {
        const std::string where = std::string(rules.typeColumn) + " = ?";
        host::runSql(*shop, "delete from " + std::string(rules.table) + " where " + where, {sqldb::Value(type)});
        auto held = copier.read(rules.table, where, {sqldb::Value(type)});
        const auto* rows = held.lastResultSet();
        for (size_t i = 0; rows && i < rows->rowCount(); ++i) copier.insert(rules.table, *rows, i);
    }
    unit.commit();
    return true;
}

// A code (a type's, a face number) as both databases compare it: without
// trailing blanks and without regard to the case of its letters.
std::string codeKey(const sqldb::ValueRef& value) {
    std::string key = vb::RTrim(value.toText());
    for (auto& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// Each type's definition and rules on one side, as one comparable text per
// type: a table at a time, each read once, however many types there are.
std::map<std::string, std::string> typeDefinitions(CardCopier& copier, bool shop) {
    std::map<std::string, std::string> definitions;
    auto add = [&](const char* table, const char* typeColumn) {
        auto read = shop ? copier.readShop(table, "", {}) : copier.read(table, "", {});
        std::map<std::string, std::vector<std::string>> rowsOfType;
        if (const auto* set = read.lastResultSet()) {
            const size_t column = columnOf(*set, typeColumn);
            for (size_t r = 0; r < set->rowCount(); ++r) {
                std::string row;
                for (size_t c = 0; c < set->columnCount(); ++c) row += CardRows::comparable(set->at(r, c)) + '\x02';
                rowsOfType[codeKey(set->at(r, column))].push_back(std::move(row));
            }
        }
        for (auto& [type, rows] : rowsOfType) {
            std::sort(rows.begin(), rows.end());
            std::string& text = definitions[type];
            text += table;
            for (const auto& row : rows) text += '\x03' + row;
            text += '\x04';
        }
    };
    add("T_Pos_VipType", "FTypeId");
    for (const auto& rules : kTypeRules) add(rules.table, rules.typeColumn);
    return definitions;
}

// Whether the shop holds each type as head office does, with the same rules.
class TypeComparison {
public:
    explicit TypeComparison(CardCopier& copier) : copier_(copier) {}

    bool asHeadOfficeHolds(const sqldb::ValueRef& type) {
        if (!read_) {
            held_ = typeDefinitions(copier_, false);
            shops_ = typeDefinitions(copier_, true);
            read_ = true;
        }
        const std::string key = codeKey(type);
        auto held = held_.find(key), shops = shops_.find(key);
        const std::string none;
        return (held == held_.end() ? none : held->second) == (shops == shops_.end() ? none : shops->second);
    }

private:
    CardCopier& copier_;
    bool read_ = false;
    std::map<std::string, std::string> held_, shops_;
};

// Head office's types the shop lacks, or holds otherwise, taken in: all of
// them, or (`needed` not null) only those of its codes.
void takeInTypes(CardCopier& copier, const ShopConnection& shop, const std::set<std::string>* needed,
                 HeadOfficeCards::TakenIn& in) {
    const std::set<std::string> typesHad = textsOfColumn(*shop, "select FTypeId from T_Pos_VipType");
    auto typesRead = copier.read("T_Pos_VipType", "", {});
    const auto* types = typesRead.lastResultSet();
    if (!types) return;
    TypeComparison comparison(copier);
    const size_t idColumn = columnOf(*types, "FTypeId");
    for (size_t r = 0; r < types->rowCount(); ++r) {
        const std::string type = vb::RTrim(types->at(r, idColumn).toText());
        if (needed && !needed->contains(type)) continue;
        // A type the shop made under the same code before it shared cards
        // (or one head office changed since) takes head office's
        // definition: head office keeps the member data.
        if (typesHad.contains(type)) {
            if (!comparison.asHeadOfficeHolds(types->at(r, idColumn)) && takeInType(copier, shop, *types, r, true))
                ++in.typesInLine;
            continue;
        }
        if (takeInType(copier, shop, *types, r, false)) ++in.types;
    }
}

// Head office's rows of cards, and the numbers of those the shop lacks.
struct LackingCards {
    const sqldb::ResultSet& rows;
    const std::set<std::string>& numbers;
};

// The rows whose numbers the shop lacks, inserted into the shop in
// transactions of kCardsPerTransaction cards, counted once committed.
void insertLacking(CardCopier& copier, const ShopConnection& shop, const LackingCards& lacking, TakenIn& in) {
    const sqldb::ResultSet& cards = lacking.rows;
    const size_t cardColumn = columnOf(cards, "FCardId");
    const auto faceColumn = cards.findColumn("FCardFlowno");
    for (size_t r = 0; r < cards.rowCount();) {
        std::vector<size_t> taken;
        std::vector<sqldb::Value> faces;
        // A face number several of these cards hold at head office (rows an
        // earlier version let share one, which its upgrade named and kept):
        // the shop holds it on one card, the last of them, as it would after
        // head office moved it from one to the next.
        std::map<std::string, size_t> holders;
        std::set<size_t> sharing;
        for (; r < cards.rowCount() && taken.size() < kCardsPerTransaction; ++r) {
            if (!lacking.numbers.contains(vb::RTrim(cards.at(r, cardColumn).toText()))) continue;
            taken.push_back(r);
            const std::string face = faceColumn ? vb::Trim(cards.at(r, *faceColumn).toText()) : std::string();
            if (face.empty()) continue;
            if (const auto [held, first] = holders.try_emplace(codeKey(cards.at(r, *faceColumn)), r); !first) {
                sharing.insert(held->second);
                sharing.insert(r);
                held->second = r;
            } else {
                faces.emplace_back(face);
            }
        }
        host::WriteTransaction unit(shop);
        // The shop lacks these cards: a copy holding one of their face numbers is another card's.
        if (!faces.empty()) host::runSql(*shop, CardRows::facesGivenUpSql(faces.size()), faces);
        int inserted = 0;
        for (size_t row : taken) {
            const std::string card = vb::RTrim(cards.at(row, cardColumn).toText());
            if (sharing.contains(row))
                host::runSql(*shop, CardRows::facesGivenUpSql(1),
                             {sqldb::Value(vb::Trim(cards.at(row, *faceColumn).toText()))});
            if (copier.insert("T_Pos_VipRecord", cards, row, "FCardId", card)) ++inserted;
        }
        unit.commit();
        in.cards += inserted;
    }
}

// Head office's cards that meet the condition, and the types of those the
// shop lacks.
HeadOfficeCards::TakenIn takeInWhere(const std::string& condition, const std::vector<sqldb::Value>& parameters,
                                     std::set<std::string>* found = nullptr) {
    HeadOfficeCards::TakenIn in;
    try {
        auto headOffice = OpenSharedHeadOffice(in.failure);
        if (!headOffice) return in;
        auto shop = host::AccountSet::open(GetPropsString());
        CardCopier copier(*headOffice, *shop);
        auto cardsRead = copier.read("T_Pos_VipRecord", condition, parameters);
        const auto* cards = cardsRead.lastResultSet();
        if (!cards || cards->rowCount() == 0) {
            headOffice->close();
            return in;
        }
        const size_t cardColumn = columnOf(*cards, "FCardId");
        const size_t typeColumn = columnOf(*cards, "FCardType");
        if (found)
            for (size_t r = 0; r < cards->rowCount(); ++r) found->insert(vb::RTrim(cards->at(r, cardColumn).toText()));
        // Only what the shop lacks is written.
        std::set<std::string> lacking;
        const std::set<std::string> had = textsOfColumn(*shop, "select FCardId from T_Pos_VipRecord");
        for (size_t r = 0; r < cards->rowCount(); ++r) {
            const std::string card = vb::RTrim(cards->at(r, cardColumn).toText());
            if (!had.contains(card)) lacking.insert(card);
        }
        if (lacking.empty()) {
            headOffice->close();
            return in;
        }
        std::set<std::string> typesNeeded;
        for (size_t r = 0; r < cards->rowCount(); ++r)
            if (lacking.contains(vb::RTrim(cards->at(r, cardColumn).toText())))
                typesNeeded.insert(vb::RTrim(cards->at(r, typeColumn).toText()));
        takeInTypes(copier, shop, &typesNeeded, in);
        insertLacking(copier, shop, {*cards, lacking}, in);
        headOffice->close();
    } catch (...) {
        in.failure = host::toldFailure(automation::TrapError());
    }
    return in;
}

// The statement's markers ("?, ?, ...") for the card numbers [first, last),
// with the numbers added to `values`.
template <class It>
std::string markersFor(It first, It last, std::vector<sqldb::Value>& values) {
    std::string markers;
    for (; first != last; ++first) {
        markers += markers.empty() ? "?" : ", ?";
        values.emplace_back(*first);
    }
    return markers;
}

// Where the shop's last take-in of every card it lacked got to in head
// office's record of changed cards (CardChangeMark.h).
constexpr const char* kTakenInRead = "CardsTakenInRead";

// The numbers of those of `cards` the shop does not hold.
std::set<std::string> notAtTheShop(ado::Connection& shop, const std::vector<std::string>& cards) {
    std::set<std::string> lacking;
    for (size_t from = 0; from < cards.size(); from += kCardsPerTransaction) {
        const auto first = cards.begin() + from,
                   last = cards.begin() + std::min(cards.size(), from + kCardsPerTransaction);
        std::vector<sqldb::Value> numbers;
        const std::string markers = markersFor(first, last, numbers);
        const std::set<std::string> asked(first, last);
        const auto had =
            textsOfColumn(shop, "select FCardId from T_Pos_VipRecord where FCardId in (" + markers + ")", numbers);
        std::set_difference(asked.begin(), asked.end(), had.begin(), had.end(), std::inserter(lacking, lacking.end()));
    }
    return lacking;
}

// The numbers of head office's cards the shop lacks (with some head office
// deleted since, which the read of their rows leaves out). Where the shop's
// mark of its last take-in holds, only the cards head office's record says
// were made, changed, renumbered or deleted since are asked about: a card
// the shop lacked then was taken in, and one made since is in the record.
// Else every number head office holds is read, after the record's new mark,
// which then stands for that read.
std::set<std::string> lackingCards(HeadOfficeSession& session, ado::Connection& headOffice, ado::Connection& shop,
                                   std::optional<schema::CardChanges>& read, bool& whole) {
    const CardChangeMark kept(shop, kTakenInRead);
    read = kept.read(session);
    whole = !(read && kept.trusted(*read));
    if (!whole) {
        std::vector<std::string> changed;
        for (const auto& card : read->cards) changed.push_back(vb::RTrim(card));
        return notAtTheShop(shop, changed);
    }
    const std::set<std::string> held = textsOfColumn(headOffice, "select FCardId from T_Pos_VipRecord");
    std::set<std::string> lacking;
    if (held.empty()) return lacking;
    const std::set<std::string> had = textsOfColumn(shop, "select FCardId from T_Pos_VipRecord");
    std::set_difference(held.begin(), held.end(), had.begin(), had.end(), std::inserter(lacking, lacking.end()));
    return lacking;
}

// Every type head office holds that the shop lacks (or holds otherwise), and
// every card it lacks: the numbers first (lackingCards), then the whole rows
// of only the cards the shop lacks, a transaction's worth at a time, so that
// a start with nothing new reads no card. The mark of the take-in moves on
// once every card it lacked is in.
HeadOfficeCards::TakenIn takeInAll(HeadOfficeSession& session) {
    HeadOfficeCards::TakenIn in;
    try {
        auto headOffice = session.open(in.failure);
        if (!headOffice) return in;
        auto shop = host::AccountSet::open(GetPropsString());
        CardCopier copier(*headOffice, *shop);
        std::optional<schema::CardChanges> read;
        bool whole = true;
        const std::set<std::string> lacking = lackingCards(session, *headOffice, *shop, read, whole);
        takeInTypes(copier, shop, nullptr, in);
        for (auto next = lacking.begin(); next != lacking.end();) {
            const auto first = next;
            for (size_t n = 0; next != lacking.end() && n < kCardsPerTransaction; ++n) ++next;
            std::vector<sqldb::Value> numbers;
            const std::string markers = markersFor(first, next, numbers);
            auto cardsRead = copier.read("T_Pos_VipRecord", "FCardId in (" + markers + ")", numbers);
            if (const auto* cards = cardsRead.lastResultSet()) insertLacking(copier, shop, {*cards, lacking}, in);
        }
        if (read) CardChangeMark::keep(shop, kTakenInRead, *read, whole);
    } catch (...) {
        session.failed();
        in.failure = host::toldFailure(automation::TrapError());
    }
    return in;
}

}  // namespace

HeadOfficeCards::TakenIn HeadOfficeCards::bringIn() {
    HeadOfficeSession session;
    return takeInAll(session);
}

HeadOfficeCards::TakenIn HeadOfficeCards::bringIn(HeadOfficeSession& session) { return takeInAll(session); }

HeadOfficeCards::TakenIn HeadOfficeCards::takeIn(const std::vector<std::string>& cards) {
    HeadOfficeCards::TakenIn in;
    try {
        if (cards.empty() || !SharesCardsWithHeadOffice()) return in;
        // The shop first: a save of cards it holds asks head office nothing more.
        std::vector<sqldb::Value> values;
        const std::string markers = markersFor(cards.begin(), cards.end(), values);
        auto held = host::runSql(
            *host::AccountSet::open(GetPropsString()),
            "select count(distinct FCardId) from T_Pos_VipRecord where FCardId in (" + markers + ")", values);
        const std::set<std::string> distinct(cards.begin(), cards.end());
        if (held.lastResultSet()->at(0, 0).toInteger() == static_cast<int64_t>(distinct.size())) return in;
        return takeInWhere("FCardId in (" + markers + ")", values);
    } catch (...) {
        in.failure = host::toldFailure(automation::TrapError());
    }
    return in;
}

HeadOfficeCards::TakenIn HeadOfficeCards::takeInTyped(const std::string& typed) {
    HeadOfficeCards::TakenIn in;
    try {
        const std::string text = vb::Trim(typed);
        if (text.empty() || !SharesCardsWithHeadOffice()) return in;
        const std::string condition = "FCardId = ? or FCardFlowno = ? or mobile = ?";
        const std::vector<sqldb::Value> values{sqldb::Value(text), sqldb::Value(text), sqldb::Value(text)};
        std::set<std::string> cards;
        in = takeInWhere(condition, values, &cards);
        if (!in.failure.empty()) return in;
        // What the search finds at the shop is head office's card as it
        // holds it now (a member moved to another card, a name or type
        // changed there): the shop's cards under the text and head office's.
        const auto shop = textsOfColumn(*host::AccountSet::open(GetPropsString()),
                                        "select FCardId from T_Pos_VipRecord where " + condition, values);
        cards.insert(shop.begin(), shop.end());
        if (cards.empty()) return in;
        const auto inLine = HeadOfficeAlignment::bringInLine({cards.begin(), cards.end()}, false);
        in.aligned = inLine.aligned;
        in.failure = inLine.failure;
    } catch (...) {
        in.failure = host::toldFailure(automation::TrapError());
    }
    return in;
}

}  // namespace QelMCardManage
