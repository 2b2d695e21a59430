/*
 * Builds the member cards in memory, lets sales tickets and counter visits change them, and writes
 * the finished state at the end. Card types come first, then issueCards fills cards_, recordTicket
 * books purchases, redeemAndTopUp adds top-ups and gifts, and writeCards must come last because it
 * stores the final balances and points. inUse_ holds positions in cards_, and totals_ is keyed by
 * such a position and a branch id, so cards_ must not be reordered in between. Every change of
 * points goes both to the card and to totals_, which keeps the two written tables in agreement.
 */
#include "DemoMembers.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include "DemoNumbers.h"

#include "sqldb/Database.h"
#include "sqldb/DateTime.h"
#include "sqldb/DbError.h"
#include "sqldb/Value.h"

namespace schema {
namespace {

using sqldb::Value;

// Written as the user of each card, top-up and gift row; the hooking bills carry the same number
// as their checker.
constexpr int kAdministrator = 16394;

const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴",
                                 "徐", "孙", "胡", "朱", "高", "林", "何", "郭", "马", "罗"};
const char* const kGivenNames[] = {"伟", "芳", "娜", "秀英", "敏", "静", "丽", "强", "磊",   "军",
                                   "洋", "勇", "艳", "杰",   "娟", "涛", "明", "超", "秀兰", "霞"};
const char* const kCompanies[] = {"", "", "西湖电子", "钱江建设", "东方商贸", "市第一医院", "实验中学"};

// Fills up with zeros on the left and never cuts: 7 at width 6 becomes "000007", while a longer
// number stays whole. The size is compared first, since the unsigned subtraction would wrap around
// otherwise.
std::string padded(long long n, int width) {
    std::string text = std::to_string(n);
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

// Turns a date into a running day number so that days can be added and compared as integers. Any
// time of day is dropped, and text that is no date throws instead of yielding a wrong day.
std::int64_t dayNumberOf(const std::string& text) {
    auto day = sqldb::parseDateTime(text);
    if (!day) throw sqldb::DbError(sqldb::ErrorCode::Conversion, "demo shop: not a date: " + text);
    return sqldb::dayNumber(day->year, day->month, day->day);
}

std::string dayText(std::int64_t dayNumber) { return sqldb::formatDateTime(sqldb::fromDayNumber(dayNumber)); }

// N is deduced from the array, so a list can grow without a separate count to maintain.
template <std::size_t N>
const char* pickFrom(DemoRandom& random, const char* const (&list)[N]) {
    return list[static_cast<std::size_t>(random.between(0, static_cast<int>(N) - 1))];
}

}  // namespace

// cardPayments_ is a member, unlike the other row writers, because recordTicket adds to it over
// many calls; writeCards flushes it.
DemoMembers::DemoMembers(sqldb::DbConnection& db, const DemoShopOptions& options, DemoRandom& random,
                         std::string firstDay, std::string lastDay)
    : db_(db),
      options_(options),
      random_(random),
      firstDay_(std::move(firstDay)),
      lastDay_(std::move(lastDay)),
      cardPayments_(db, "T_Pos_CardPaylist",
                    {"FFlowNo", "FCardId", "fcardtype", "FPayWay", "AMOUNT", "vip_acc", "FBranchID", "FOperDate"}) {}

// Negative offsets lie before the last day: -30 from 31 March gives 1 March.
std::string DemoMembers::dayFromLast(int offsetDays) const { return dayText(dayNumberOf(lastDay_) + offsetDays); }

void DemoMembers::writeTypes(const std::vector<int>& categories, const std::vector<int>& items,
                             const std::vector<std::pair<int, std::string>>& branches) {
    // The types start 1100 days before the first sales day, while cards start at most 1095 days
    // before it, so no card is older than its type. Widening the range in issueCards means moving
    // this date too.
    DemoCardTypes types(db_, kAdministrator, dayText(dayNumberOf(firstDay_) - 1100));
    types.write(categories, random_);
    giftOffers_ = types.writeGifts(items, branches, dayFromLast(-30), dayFromLast(335), random_);
}

// Mostly normal cards, some not issued yet, a few of every other status.
std::string DemoMembers::pickStatus() {
    // The limits are cumulative, so the shares are 68, 12, 6, 5, 5 and 4 percent. Only the first
    // group can reach inUse_.
    const int roll = random_.between(1, 100);
    if (roll <= 68) return "0";  // normal
    if (roll <= 80) return "9";  // not issued
    if (roll <= 86) return "1";  // lapsed
    if (roll <= 91) return "2";  // reported lost
    if (roll <= 96) return "3";  // void
    return "4";                  // blacklisted
}

void DemoMembers::issueCards(const std::vector<std::pair<int, std::string>>& branches,
                             const std::vector<int>& salesmen) {
    // Each card needs a home branch, and there is nothing to pick from in an empty list. An empty
    // list of salesmen is accepted and leaves the salesman at 0.
    if (branches.empty()) throw sqldb::DbError(sqldb::ErrorCode::Other, "demo shop: member cards need a branch");
    RowWriter topUps(db_, "T_Pos_AddMoneyList",
                     {"Fbranchid", "FBranchno", "FCardId", "other1", "FPlusAmt", "FPlusRealAmt", "FOldAmt",
                      "FResidualAmt", "fuserid", "FOperDate"});
    RowWriter points(db_, "T_Pos_VipGiftList",
                     {"Fbranchid", "FBranchno", "FCardId", "flag", "FItemNum", "FVipNum", "fuserid", "FOperDate",
                      "memo", "FComFlag"});
    const std::int64_t firstDay = dayNumberOf(firstDay_);
    cards_.reserve(static_cast<std::size_t>(options_.memberCards));
    for (int n = 1; n <= options_.memberCards; ++n) {
        Card card;
        card.id = "8800" + padded(n, 6);
        // The card keeps a pointer, so the picked type has to live at least as long as cards_.
        card.type = &DemoCardTypes::pick(random_);
        card.status = pickStatus();
        const auto& [branchId, branchNumber] = random_.pick(branches);
        card.branchId = branchId;
        card.branchNumber = branchNumber;
        // Issued before the sales begin; lapsed cards ran out before today.
        card.start = dayText(firstDay - random_.between(1, 1095));
        card.end = card.status == "1" ? dayFromLast(-random_.between(1, 60)) : dayFromLast(random_.between(30, 1460));
        card.salesman = card.issued() && !salesmen.empty() ? random_.pick(salesmen) : 0;
        card.disabled = random_.chance(0.02);

        // Void cards get no balance, which fits the plain "0" that writeCards stores for them. The
        // draw is in hundredths, 12345 giving 123.45, and the first top-up row explains the whole
        // balance, starting from 0.
        if (card.type->holdsStoredValue && card.issued() && card.status != "3") {
            card.balance = random_.between(0, 200000) / 100.0;
            if (card.balance > 0)
                topUps.insert({branchId, branchNumber, card.id, "初始金额", card.balance, card.balance, 0.0,
                               card.balance, kAdministrator, card.start});
        }
        // Taken before the push_back below, so it is the position this card is about to get;
        // totals_ and inUse_ both depend on that.
        const int index = static_cast<int>(cards_.size());
        if (card.type->collectsPoints && card.issued() && random_.chance(0.6)) {
            card.openingPoints = random_.between(1, 20000);
            points.insert({branchId, branchNumber, card.id, "3", 0.0, card.openingPoints, kAdministrator, card.start,
                           "初始积分", "0"});
            auto& total = totals_[{index, branchId}];
            total.branchNumber = branchNumber;
            total.pointsGained += card.openingPoints;
            if (random_.chance(0.3)) {
                // Drawn from no more than the opening points, so the remainder cannot go below
                // zero: a card with 500 loses between 1 and 500.
                card.deductedPoints = random_.between(1, static_cast<int>(card.openingPoints));
                points.insert({branchId, branchNumber, card.id, "1", 0.0, card.deductedPoints, kAdministrator,
                               card.start, "积分冲减", "1"});
                total.pointsLost += card.deductedPoints;
            }
        }
        // Unissued, lapsed, lost, void, blacklisted and disabled cards stay out, so they take part
        // in neither tickets nor counter visits.
        if (card.status == "0" && !card.disabled) inUse_.push_back(index);
        cards_.push_back(std::move(card));
    }
}

int DemoMembers::pickCard() {
    // Returns -1 for a ticket without a card, about four in five, and whenever no card is usable.
    // Callers must test for it, because recordTicket uses the index unchecked.
    if (inUse_.empty() || !random_.chance(0.2)) return -1;
    return random_.pick(inUse_);
}

bool DemoMembers::recordTicket(int index, int branchId, const std::string& branchNumber, const std::string& flowNo,
                               const std::string& time, double total) {
    // The index has to come from pickCard. The time simply replaces lastUse, so the tickets of a
    // card must arrive in time order for it to be the latest one. The result says whether the
    // stored value paid the ticket.
    auto& card = cards_[static_cast<std::size_t>(index)];
    ++tickets_;
    ++card.uses;
    card.spentTotal += total;
    card.lastUse = time;
    const double earned = card.type->pointsFor(total);
    card.pointsEarned += earned;
    // Keyed by the selling branch, not the card's home branch, so a card used in two shops gets
    // two rows in T_Pos_VipConsume.
    auto& branchTotal = totals_[{index, branchId}];
    branchTotal.branchNumber = branchNumber;
    branchTotal.pointsGained += earned;
    branchTotal.uses += 1;
    branchTotal.amount += total;
    cardPayments_.insert({flowNo, card.id, "1", Value(), total, earned, branchId, time});
    // The balance pays the whole ticket or nothing: with 120 left a ticket of 100 may leave 20,
    // while with 80 left it is not touched. That keeps the balance from going negative.
    const bool paysWithBalance = card.type->holdsStoredValue && card.balance >= total && random_.chance(0.4);
    if (paysWithBalance) {
        card.balance = round2(card.balance - total);
        card.spentStoredValue += total;
        cardPayments_.insert({flowNo, card.id, "3", "SAV", total, 0.0, branchId, time});
    }
    return paysWithBalance;
}

namespace {

// The moment `minutes` after `time`, or nothing when that falls on `lastDay` or later.
std::optional<std::string> minutesAfter(const std::string& time, int minutes, const std::string& lastDay) {
    auto t = sqldb::parseDateTime(time);
    if (!t) return std::nullopt;
    // Counts in seconds since day 0, so passing midnight needs no special case: 20:00 plus 615
    // minutes gives 06:15 on the next day.
    std::int64_t seconds = sqldb::dayNumber(t->year, t->month, t->day) * 86400 + t->hour * 3600 + t->minute * 60 +
                           t->second + minutes * 60;
    // Before the demo's today: nothing is dated later than the clock.
    if (seconds / 86400 >= dayNumberOf(lastDay)) return std::nullopt;
    sqldb::DateTime out = sqldb::fromDayNumber(seconds / 86400);
    out.hour = static_cast<int>(seconds % 86400 / 3600);
    out.minute = static_cast<int>(seconds % 3600 / 60);
    out.second = static_cast<int>(seconds % 60);
    return sqldb::formatDateTime(out);
}

// One row of T_Pos_VipGift: the points a card gives up for a number of pieces at one branch. The
// card type is a type id or "All".
struct GiftOffer {
    int itemId;
    std::string cardType;
    int branchId;
    double pieces;
    double points;
};

}  // namespace

// Runs after the tickets, since it needs each card's last use and earned points, and before
// writeCards. Choices follow from the card index and not from random draws. Top-ups take indexes
// 1, 7, 13 and so on, which are odd, and gifts take 2, 6, 10 and so on, which are even, so no card
// gets both.
void DemoMembers::redeemAndTopUp() {
    // The query sorts by points within a branch, so the first offer that fits a card is also the
    // cheapest one.
    std::vector<GiftOffer> offers;
    auto result = db_.execute(
        "select FItemID, FCardType, FBranchID, FItemNum, FVipNum from T_Pos_VipGift "
        "order by FBranchID, FVipNum, FItemID");
    if (const auto* rows = result.lastResultSet())
        for (std::size_t r = 0; r < rows->rowCount(); ++r)
            offers.push_back({static_cast<int>(rows->at(r, 0).toInteger()), rows->at(r, 1).toText(),
                              static_cast<int>(rows->at(r, 2).toInteger()), rows->at(r, 3).toReal(),
                              rows->at(r, 4).toReal()});
    RowWriter topUps(db_, "T_Pos_AddMoneyList",
                     {"Fbranchid", "FBranchno", "FCardId", "other1", "FPlusAmt", "FPlusRealAmt", "FOldAmt",
                      "FResidualAmt", "fuserid", "FOperDate", "FComFlag"});
    RowWriter gifts(db_, "T_Pos_VipGiftList",
                    {"Fbranchid", "FBranchno", "FCardId", "flag", "Fitemid", "FItemNum", "FVipNum", "fuserid",
                     "FOperDate", "memo", "FComFlag", "FFlag"});
    const std::int64_t firstDay = dayNumberOf(firstDay_);
    // Counts both end days, so the remainder taken below reaches each day of the range, and it is
    // at least 1 when the first and last day are the same.
    const std::int64_t days = dayNumberOf(lastDay_) - firstDay + 1;
    for (int index : inUse_) {
        auto& card = cards_[static_cast<std::size_t>(index)];
        // A card without tickets comes to the counter on a day of its own.
        const std::string after = card.lastUse.empty() ? dayText(firstDay + index % days) : card.lastUse;
        if (card.type->holdsStoredValue && index % 6 == 1) {
            if (auto when = minutesAfter(after, 10 * 60 + 15, lastDay_)) {
                // Index 1 tops up 150 and index 7 tops up 250.
                const double amount = 100.0 + 50.0 * (index % 4);
                const double paid = index % 3 == 0 ? amount - 10 : amount;
                topUps.insert({card.branchId, card.branchNumber, card.id, "充值", amount, paid, card.balance,
                               round2(card.balance + amount), kAdministrator, *when, "0"});
                // Must follow the insert, which records the balance before and after the top-up.
                card.balance = round2(card.balance + amount);
                ++topUps_;
            }
        }
        if (card.type->collectsPoints && index % 4 == 2) {
            // With 500 opening points, 120 earned and 200 deducted, 420 are available, so an offer
            // of 400 fits and one of 450 does not.
            const double available = card.openingPoints + card.pointsEarned - card.deductedPoints;
            const auto offer = std::find_if(offers.begin(), offers.end(), [&](const GiftOffer& o) {
                return o.branchId == card.branchId && (o.cardType == "All" || o.cardType == card.type->id) &&
                       o.points <= available;
            });
            auto when = minutesAfter(after, 10 * 60 + 45, lastDay_);
            // Leaves the card unchanged when no offer fits or the visit would fall on the last day
            // or later. A step added further down the loop would be skipped as well.
            if (offer == offers.end() || !when) continue;
            gifts.insert({card.branchId, card.branchNumber, card.id, "2", offer->itemId, offer->pieces, offer->points,
                          kAdministrator, *when, "礼品兑换", "1", 0});
            // The card and its branch total rise by the same points, as T_Pos_VipRecord and
            // T_Pos_VipConsume are written from one each.
            card.deductedPoints += offer->points;
            auto& total = totals_[{index, card.branchId}];
            total.branchNumber = card.branchNumber;
            total.pointsLost += offer->points;
            ++redemptions_;
        }
    }
}

void DemoMembers::writeCards() {
    RowWriter records(
        db_, "T_Pos_VipRecord",
        {"FCardId",   "FCardFlowno", "FCardType",  "FVipName",     "FVipStartDate", "FVipEndDate",     "FCardStatus",
         "FDeleted",  "forderid",    "FUseNum",    "FAccNum",      "FDecNum",       "FResidualAmt",    "FOperDate",
         "FSaleDate", "FModifyDate", "FVipSex",    "birthday",     "FBthFlag",      "mobile",          "company",
         "fuserid",   "Fbranchid",   "FConsumAmt", "FConsumCount", "FConsumVipAmt", "FConsumVipCount", "FVipSavAmt"});
    RowWriter consumption(db_, "T_Pos_VipConsume",
                          {"FCardId", "Fbranchid", "FBranchno", "FVipCurAccNum", "FVipAccNum", "FVipMinusTotalNum",
                           "FConsumVipCount", "FConsumVipAmt", "FComFlag"});
    const std::int64_t today = dayNumberOf(lastDay_);
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        const auto& card = cards_[i];
        const bool issued = card.issued();
        // Gives null for cards not issued yet. The argument is worked out in either case, so name,
        // sex, birthday and the rest use up the same random draws for each card.
        auto ifIssued = [&](Value value) { return issued ? value : Value(); };
        // A void card keeps the plain "0", the form a change of card leaves behind.
        const std::string balance =
            card.status == "3" ? std::string("0") : options_.encryptBalance(sqldb::formatReal(card.balance));
        // A type without a limit stores 0; with a limit of 10 and 3 uses, 7 are left.
        const int usesLeft = card.type->limitCount > 0 ? card.type->limitCount - card.uses : 0;
        std::string name = std::string(pickFrom(random_, kSurnames)) + pickFrom(random_, kGivenNames);
        const char* sex = random_.chance(0.5) ? "男" : "女";
        std::string birthday = dayText(today - random_.between(18 * 365, 70 * 365));
        // Always eleven digits for up to 99999999 cards, and unique, because the last eight are
        // the card's position plus one.
        std::string mobile = "13" + std::to_string(random_.between(0, 9)) + padded(static_cast<long long>(i) + 1, 8);
        std::string company = pickFrom(random_, kCompanies);
        // Values go by position and must keep the order of the column list. Points are stored as
        // gross gains and losses, not as the remainder.
        records.insert({card.id,
                        "F" + padded(static_cast<long long>(i) + 1, 7),
                        card.type->id,
                        ifIssued(name),
                        card.start,
                        card.end,
                        card.status,
                        card.disabled ? 1 : 0,
                        card.salesman,
                        usesLeft,
                        card.openingPoints + card.pointsEarned,
                        card.deductedPoints,
                        balance,
                        card.start,
                        ifIssued(card.start),
                        card.lastUse.empty() ? card.start : card.lastUse,
                        ifIssued(sex),
                        ifIssued(birthday),
                        ifIssued("公历"),
                        ifIssued(mobile),
                        company.empty() ? Value() : ifIssued(company),
                        kAdministrator,
                        card.branchId,
                        card.spentStoredValue,
                        card.uses,
                        round2(card.spentTotal),
                        card.uses,
                        0.0});
    }
    // Holds only pairs of card and branch that gained or lost points or had a ticket, so an
    // untouched card has no row here.
    for (const auto& [key, total] : totals_) {
        consumption.insert({cards_[static_cast<std::size_t>(key.first)].id, key.second, total.branchNumber,
                            total.pointsGained, total.pointsGained, total.pointsLost, total.uses, round2(total.amount),
                            "0"});
    }
    // The card payments of the tickets are all known now.
    cardPayments_.flush();
}

}  // namespace schema
