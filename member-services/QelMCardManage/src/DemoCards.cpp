/*
 * Writes the demo member cards together with the opening top-up, points and totals rows that
 * account for their balances. For each card writeCards first draws a type and a status, and these
 * decide which of the later figures may be above zero and whether the holder's fields are filled.
 * The same balance and points figures then go to the card and to its history rows, so the tables
 * agree. The type ids come from demoCardTypes and match those writeCardTypes stores.
 */
#include "DemoCards.h"

#include <cstdio>
#include <string>
#include <vector>

#include "DemoCardTypes.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "automation/Convert.h"

namespace QelMCardManage::demo {

namespace {

constexpr const char* kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴",
                                     "徐", "孙", "胡", "朱", "高", "林", "何", "郭", "马", "罗"};
constexpr const char* kGivenNames[] = {"伟", "芳", "娜", "秀英", "敏", "静", "丽", "强", "磊", "军",
                                       "洋", "勇", "艳", "杰", "娟", "涛", "明", "超", "秀兰", "霞"};
constexpr const char* kCompanies[] = {"", "", "西湖电子", "钱江建设", "东方商贸", "市第一医院", "实验中学"};

// Fills up with zeros on the left: 42 at width 6 gives 000042. A number longer than the width is
// kept whole; the max with 0 stops the negative difference from becoming a huge size_t.
std::string padded(long long number, int width) {
    std::string text = std::to_string(number);
    return std::string(static_cast<size_t>(std::max(0, width - static_cast<int>(text.size()))), '0') + text;
}

// Status codes by share: mostly normal, some unused, a few of the others.
std::string pickStatus(DemoChoices& choices) {
    // The limits are running totals: of 100 rolls 68 give normal, 12 unused, 6 no longer valid, 5
    // reported lost, 5 void and 4 blacklisted. The codes are those that pendingEditsQuery in
    // CheckMaintain.cpp puts into words.
    const int roll = choices.between(1, 100);
    if (roll <= 68) return "0";
    if (roll <= 80) return "9";
    if (roll <= 86) return "1";
    if (roll <= 91) return "2";
    if (roll <= 96) return "3";
    return "4";
}

// Draws by weight, taking each weight off the roll until the rest fits. A roll of 60 passes type
// 10 with its 55, leaves 5, and 5 is within the 20 of type 11. The return after the loop serves
// only a roll above the total.
const DemoCardType& pickType(DemoChoices& choices) {
    const auto& types = demoCardTypes();
    int total = 0;
    for (const auto& type : types) total += type.weight;
    int roll = choices.between(1, total);
    for (const auto& type : types) {
        if (roll <= type.weight) return type;
        roll -= type.weight;
    }
    return types.front();
}

std::string amountText(long long cents) { return automation::formatDouble(static_cast<double>(cents) / 100.0); }

}  // namespace

DemoCardsWritten writeCards(sqldb::Database& db, const DemoShopContext& shop, DemoChoices& choices, int count) {
    RowInsert cards(db, "T_Pos_VipRecord",
                    {"FCardId", "FCardFlowno", "FCardType", "FVipName", "FVipStartDate", "FVipEndDate", "FCardStatus",
                     "FDeleted", "forderid", "FUseNum", "FAccNum", "FDecNum", "FResidualAmt", "FOperDate", "FSaleDate",
                     "FModifyDate", "FVipSex", "birthday", "FBthFlag", "mobile", "company", "fuserid", "Fbranchid",
                     "FConsumAmt", "FConsumCount", "FConsumVipAmt", "FConsumVipCount", "FVipSavAmt"});
    RowInsert topUps(db, "T_Pos_AddMoneyList",
                     {"FCardId", "Fbranchid", "FBranchno", "other1", "FPlusAmt", "FPlusRealAmt", "FOldAmt",
                      "FResidualAmt", "FBalanceStyle", "fuserid", "FOperDate", "FComFlag"});
    RowInsert pointRows(db, "T_Pos_VipGiftList",
                        {"Fbranchid", "FBranchno", "FCardId", "flag", "FVipNum", "fuserid", "FOperDate", "memo",
                         "FComFlag"});
    RowInsert totals(db, "T_Pos_VipConsume",
                     {"FCardId", "Fbranchid", "FBranchno", "FVipCurAccNum", "FVipAccNum", "FVipMinusTotalNum",
                      "FConsumVipCount", "FConsumVipAmt", "FComFlag"});

    for (int n = 1; n <= count; ++n) {
        // Card 42 becomes 8900000042. Numbering starts at 1 on each call, so a second call
        // produces the same ids again.
        const std::string cardId = "8900" + padded(n, 6);
        const DemoCardType& type = pickType(choices);
        const std::string status = pickStatus(choices);
        const bool issued = status != "9";
        const auto& branch = choices.pick(shop.branches);
        const int startOffset = -choices.between(30, 1095);
        // Cards that lost their validity ran out before today.
        const int endOffset = status == "1" ? -choices.between(1, 60) : choices.between(30, 1460);
        const std::string start = dayText(shop.today, startOffset);

        // Money is drawn in whole cents, up to 2000.00, and divided only when written. A type
        // without stored value, an unused card and a void card stay at 0 and so get no top-up row
        // below.
        const long long balanceCents =
            type.holdsStoredValue && issued && status != "3" ? choices.between(0, 200000) : 0;
        const double accumulated = type.collectsPoints && issued ? choices.between(0, 20000) : 0;
        // Drawn no higher than the points collected, so the points left over cannot be negative.
        const double deducted = accumulated > 0 ? choices.between(0, static_cast<int>(accumulated)) : 0;
        const long long spentCents = issued ? choices.between(0, 5000000) : 0;
        const int visits = issued ? choices.between(0, 120) : 0;

        std::string name, sex, birthday, mobile, company;
        // An unused card has no holder: these strings stay empty, and orNull below stores them as
        // null.
        if (issued) {
            name = std::string(choices.pick(std::vector<const char*>(std::begin(kSurnames), std::end(kSurnames)))) +
                   choices.pick(std::vector<const char*>(std::begin(kGivenNames), std::end(kGivenNames)));
            sex = choices.chance(0.5) ? "男" : "女";
            birthday = dayText(shop.today, -choices.between(18 * 365, 70 * 365));
            // 13, one drawn digit and the card's number in eight digits make eleven in all. The
            // card's number keeps the phone numbers apart.
            mobile = "13" + padded(choices.between(0, 9), 1) + padded(n, 8);
            // Two of the seven entries are blank, so some holders have no company and get null
            // there.
            company = choices.pick(std::vector<const char*>(std::begin(kCompanies), std::end(kCompanies)));
        }
        // This is the null value in spite of its name. orNull returns it for an empty string, and
        // the unused cards take it directly for the sale date and the calendar label.
        const sqldb::Value text = sqldb::Value();
        auto orNull = [&](const std::string& value) { return value.empty() ? text : sqldb::Value(value); };

        // The values must follow the column list given to cards. Inside braces they are evaluated
        // from left to right, so the deleted flag is drawn before the salesclerk.
        cards.insert({cardId, "F" + padded(n, 7), type.id, orNull(name), start, dayText(shop.today, endOffset), status,
                      choices.chance(0.02) ? 1 : 0, issued ? choices.pick(shop.salesclerks) : 0, 999999, accumulated,
                      deducted,
                      // A void card keeps the plain "0", the form a change of card leaves behind.
                      status == "3" ? std::string("0") : MemberCardCodec::EncryptAmount(amountText(balanceCents)),
                      start, issued ? sqldb::Value(start) : text, start, orNull(sex), orNull(birthday),
                      issued ? sqldb::Value("公历") : text, orNull(mobile), orNull(company), shop.userId,
                      branch.stockId, static_cast<double>(spentCents) / 100.0, visits,
                      static_cast<double>(spentCents) / 100.0, visits, static_cast<double>(balanceCents) / 100.0});
        // A single top-up from 0 accounts for the balance: FOldAmt plus FPlusAmt equals
        // FResidualAmt here, and that equals FVipSavAmt on the card.
        if (balanceCents > 0) {
            const double amount = static_cast<double>(balanceCents) / 100.0;
            topUps.insert({cardId, branch.stockId, branch.number, "初始金额", amount, amount, 0.0, amount, 1,
                           shop.userId, start, "1"});
        }
        // A card with points gets one opening entry and one totals row that repeat the figures on
        // the card. A card with visits but no points gets neither.
        if (accumulated > 0) {
            pointRows.insert(
                {branch.stockId, branch.number, cardId, "3", accumulated, shop.userId, start, "初始积分", "1"});
            totals.insert({cardId, branch.stockId, branch.number, accumulated, accumulated, deducted, visits,
                           static_cast<double>(spentCents) / 100.0, "1"});
        }
    }
    // The first figure is the count asked for. The second adds up the rows of the three history
    // tables and leaves out the cards themselves.
    return {count, topUps.rows() + pointRows.rows() + totals.rows()};
}

}  // namespace QelMCardManage::demo
