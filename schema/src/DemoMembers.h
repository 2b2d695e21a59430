#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DemoRandom.h"
#include "RowWriter.h"
#include "schema/DemoShop.h"

namespace sqldb {
class Database;
}

namespace schema {

// Member card types, their rules and the member cards of the demo shop. The
// cards are kept in memory while the sales are generated and written at the
// end, with the balances and points their tickets left.
class DemoMembers {
public:
    // firstDay: the date the cards were issued (canonical date text).
    DemoMembers(sqldb::Database& db, const DemoShopOptions& options, DemoRandom& random, std::string firstDay);

    // Card types and rules, and the cards' opening top-ups and points.
    void writeTypes(int categories);
    void issueCards(const std::vector<std::pair<int, std::string>>& branches);

    // A card for a ticket, or -1 for a customer without one.
    int pickCard();
    const std::string& cardId(int card) const { return cards_[static_cast<std::size_t>(card)].id; }
    // Books a ticket of the card at a branch: points, branch totals, the card
    // payment rows. True when the card's stored value paid for the ticket.
    bool recordTicket(int card, int branchId, const std::string& branchNumber, const std::string& flowNo,
                      const std::string& time, double total);

    // Writes the cards with their final balances and points, and the branch totals.
    void writeCards();

    int cardCount() const { return static_cast<int>(cards_.size()); }
    int tickets() const { return tickets_; }

private:
    struct Card {
        std::string id;
        std::string typeId;
        bool points = false;
        bool storedValue = false;
        int branchId = 0;
        std::string branchNumber;
        double balance = 0;
        double openingAmount = 0;
        double points0 = 0;
        double pointsEarned = 0;
        double spentStoredValue = 0;
        double spentTotal = 0;
        int uses = 0;
        std::string lastUse;
    };
    struct BranchTotal {
        std::string branchNumber;
        double points = 0;
        int uses = 0;
        double amount = 0;
    };

    sqldb::Database& db_;
    const DemoShopOptions& options_;
    DemoRandom& random_;
    std::string firstDay_;
    std::vector<Card> cards_;
    std::map<std::pair<int, int>, BranchTotal> totals_;  // (card, branch id)
    RowWriter cardPayments_;
    int tickets_ = 0;
};

}  // namespace schema
