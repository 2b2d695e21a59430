#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DemoCardTypes.h"
#include "DemoRandom.h"
#include "RowWriter.h"
#include "schema/DemoShop.h"

namespace sqldb {
class DbConnection;
}

namespace schema {

// The member cards of the demo shop: cards of every status, issued before
// the sales begin with opening top-ups and points (and some points deducted
// since), then used on POS tickets, which earn points by their type's rule
// and may be paid from the stored value. The cards are kept in memory while
// the sales are generated and written at the end, so that balances, points,
// journals and branch totals all agree with the tickets.
class DemoMembers {
public:
    // firstDay: the first day of sales; lastDay: the demo's today (canonical
    // date texts).
    DemoMembers(sqldb::DbConnection& db, const DemoShopOptions& options, DemoRandom& random, std::string firstDay,
                std::string lastDay);

    // Card types with their rules, and the gifts offered for points.
    void writeTypes(const std::vector<int>& categories, const std::vector<int>& items,
                    const std::vector<std::pair<int, std::string>>& branches);
    // The cards, with their opening top-ups, points and deductions.
    void issueCards(const std::vector<std::pair<int, std::string>>& branches, const std::vector<int>& salesmen);

    // A card in use for a ticket, or -1 for a customer without one.
    int pickCard();
    const std::string& cardId(int card) const { return cards_[static_cast<std::size_t>(card)].id; }
    // Books a ticket of the card at a branch: points, branch totals, the card
    // payment rows. True when the card's stored value paid for the ticket.
    bool recordTicket(int card, int branchId, const std::string& branchNumber, const std::string& flowNo,
                      const std::string& time, double total);

    // After the sales: some cards redeem a gift for points and some are
    // topped up at their branch, each after the card's last ticket and within
    // the sales period, so that journals stay in time order. Chosen by the
    // card's position, not drawn: the shop's other random rows stay the same.
    void redeemAndTopUp();
    // Writes the cards with their final balances and points, and the branch totals.
    void writeCards();

    int cardCount() const { return static_cast<int>(cards_.size()); }
    int cardTypeCount() const { return static_cast<int>(DemoCardTypes::all().size()); }
    int giftOffers() const { return giftOffers_; }
    int redemptions() const { return redemptions_; }
    int topUps() const { return topUps_; }
    int tickets() const { return tickets_; }

private:
    struct Card {
        std::string id;
        const DemoCardType* type = nullptr;
        std::string status;
        int branchId = 0;
        std::string branchNumber;
        std::string start;
        std::string end;
        int salesman = 0;
        bool disabled = false;
        double balance = 0;
        double openingPoints = 0;
        double deductedPoints = 0;
        double pointsEarned = 0;
        double spentStoredValue = 0;
        double spentTotal = 0;
        int uses = 0;
        std::string lastUse;
        bool issued() const { return status != "9"; }
    };
    struct BranchTotal {
        std::string branchNumber;
        double pointsGained = 0;
        double pointsLost = 0;
        int uses = 0;
        double amount = 0;
    };

    std::string pickStatus();
    std::string dayFromLast(int offsetDays) const;

    sqldb::DbConnection& db_;
    const DemoShopOptions& options_;
    DemoRandom& random_;
    std::string firstDay_;
    std::string lastDay_;
    std::vector<Card> cards_;
    std::vector<int> inUse_;                             // cards a ticket may carry: issued, normal status
    std::map<std::pair<int, int>, BranchTotal> totals_;  // (card, branch id)
    RowWriter cardPayments_;
    int giftOffers_ = 0;
    int tickets_ = 0;
    int redemptions_ = 0;
    int topUps_ = 0;
};

}  // namespace schema
