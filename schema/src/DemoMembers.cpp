#include "DemoMembers.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "sqldb/Database.h"
#include "sqldb/Value.h"

namespace schema {
namespace {

using sqldb::Value;

double round2(double v) { return std::round(v * 100.0) / 100.0; }

std::string padded(int n, int width) {
    std::string text = std::to_string(n);
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

struct CardType {
    const char* id;
    const char* name;
    const char* saleWay;
    double discount;
    bool points;
    bool storedValue;
};

const CardType kTypes[] = {
    {"01", "普通会员卡", "0", 100, true, false},
    {"02", "金卡", "0", 95, true, true},
    {"03", "储值卡", "0", 100, false, true},
};

const char* const kMemberNames[] = {"李娜", "王伟", "张敏", "刘洋", "陈杰", "杨静", "赵磊", "黄丽",
                                    "周强", "吴芳", "徐明", "孙燕", "马军", "朱红", "胡斌", "林晓"};

}  // namespace

DemoMembers::DemoMembers(sqldb::Database& db, const DemoShopOptions& options, DemoRandom& random,
                         std::string firstDay)
    : db_(db),
      options_(options),
      random_(random),
      firstDay_(std::move(firstDay)),
      cardPayments_(db, "T_Pos_CardPaylist",
                    {"FFlowNo", "FCardId", "fcardtype", "FPayWay", "AMOUNT", "vip_acc", "FBranchID", "FOperDate"}) {}

void DemoMembers::writeTypes(int categories) {
    RowWriter types(db_, "T_Pos_VipType",
                    {"FTypeId", "type_name", "FLimiteCount", "FSaleWay", "FPriceType", "discount", "FAccFlag",
                     "FSavingFlag", "FVipAccType", "fuserid", "FOperDate"});
    RowWriter discounts(db_, "T_Pos_VipTypeDisc", {"FTypeId", "item_cls", "discount", "memo"});
    RowWriter pointRules(db_, "T_Pos_VipSet", {"FTypeId", "item_cls", "FVipAmt", "FVipNum"});
    RowWriter ladder(db_, "T_Pos_VipPointToAmt", {"FTypeId", "FAccNum", "FZhRate", "saving_amt", "memo"});
    RowWriter settings(db_, "T_Pos_VipParam", {"FCardType", "FKey", "FValue"});
    for (const auto& type : kTypes) {
        types.insert({type.id, type.name, 0, type.saleWay, "1", type.discount, type.points ? "1" : "0",
                      type.storedValue ? "1" : "0", "0", 16394, firstDay_});
        for (int category = 1; category <= categories; ++category) {
            discounts.insert({type.id, category, type.discount, ""});
            if (type.points) pointRules.insert({type.id, category, 1.0, 1.0});
        }
        if (type.points && type.storedValue) {
            ladder.insert({type.id, 1000.0, 0.0, 10.0, "1000分换10元"});
            ladder.insert({type.id, 5000.0, 0.0, 60.0, "5000分换60元"});
        }
        settings.insert({type.id, "PointWay", type.points ? "0" : "2"});
        settings.insert({type.id, "PointTranValWay", "1"});
        settings.insert({type.id, "AccumPointPerBill", "0"});
        settings.insert({type.id, "BirthdayIncPoint", type.points ? "100" : "0"});
    }
}

void DemoMembers::issueCards(const std::vector<std::pair<int, std::string>>& branches) {
    const std::string& firstDay = firstDay_;
    RowWriter topUps(db_, "T_Pos_AddMoneyList",
                     {"Fbranchid", "FBranchno", "FCardId", "other1", "FPlusAmt", "fuserid", "FOperDate",
                      "FResidualAmt", "FPlusRealAmt", "FOldAmt", "FComFlag"});
    RowWriter points(db_, "T_Pos_VipGiftList",
                     {"Fbranchid", "FBranchno", "FCardId", "flag", "FVipNum", "fuserid", "FOperDate", "memo",
                      "FComFlag"});
    for (int i = 0; i < options_.memberCards; ++i) {
        const auto& type = kTypes[static_cast<std::size_t>(i) % std::size(kTypes)];
        const auto& [branchId, branchNumber] = random_.pick(branches);
        Card card;
        card.id = "8800" + padded(i + 1, 6);
        card.typeId = type.id;
        card.points = type.points;
        card.storedValue = type.storedValue;
        card.branchId = branchId;
        card.branchNumber = branchNumber;
        if (card.storedValue) {
            card.openingAmount = 100.0 * random_.between(2, 10);
            card.balance = card.openingAmount;
            topUps.insert({branchId, branchNumber, card.id, "初始金额", card.openingAmount, 16394, firstDay,
                           card.openingAmount, card.openingAmount, 0.0, "0"});
        }
        if (card.points && random_.chance(0.3)) {
            card.points0 = 100.0 * random_.between(1, 5);
            points.insert({branchId, branchNumber, card.id, "3", card.points0, 16394, firstDay, "初始积分", "0"});
            auto& total = totals_[{i, branchId}];
            total.branchNumber = branchNumber;
            total.points += card.points0;
        }
        cards_.push_back(card);
    }
}

int DemoMembers::pickCard() {
    if (cards_.empty() || !random_.chance(0.2)) return -1;
    return random_.between(0, static_cast<int>(cards_.size()) - 1);
}

bool DemoMembers::recordTicket(int index, int branchId, const std::string& branchNumber, const std::string& flowNo,
                               const std::string& time, double total) {
    auto& card = cards_[static_cast<std::size_t>(index)];
    ++tickets_;
    ++card.uses;
    card.spentTotal += total;
    card.lastUse = time;
    const double earned = card.points ? std::floor(total) : 0.0;
    card.pointsEarned += earned;
    auto& branchTotal = totals_[{index, branchId}];
    branchTotal.branchNumber = branchNumber;
    branchTotal.points += earned;
    branchTotal.uses += 1;
    branchTotal.amount += total;
    cardPayments_.insert({flowNo, card.id, "1", Value(), total, earned, branchId, time});
    const bool paysWithBalance = card.storedValue && card.balance >= total && random_.chance(0.4);
    if (paysWithBalance) {
        card.balance = round2(card.balance - total);
        card.spentStoredValue += total;
        cardPayments_.insert({flowNo, card.id, "3", "SAV", total, 0.0, branchId, time});
    }
    return paysWithBalance;
}

void DemoMembers::writeCards() {
    RowWriter records(db_, "T_Pos_VipRecord",
                      {"FCardId", "FCardFlowno", "FCardType", "FVipName", "FVipStartDate", "FVipEndDate",
                       "FCardStatus", "FUseNum", "FAccNum", "FDecNum", "FResidualAmt", "FOperDate", "FSaleDate",
                       "FModifyDate", "FVipSex", "birthday", "mobile", "fuserid", "Fbranchid", "FConsumAmt",
                       "FConsumVipAmt", "FConsumVipCount", "FVipSavAmt"});
    RowWriter consumption(db_, "T_Pos_VipConsume",
                          {"FCardId", "Fbranchid", "FBranchno", "FVipCurAccNum", "FVipAccNum", "FVipMinusTotalNum",
                           "FConsumVipCount", "FConsumVipAmt", "FComFlag"});
    const std::string validTo = std::to_string(std::stoi(firstDay_.substr(0, 4)) + 2) + firstDay_.substr(4);
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        const auto& card = cards_[i];
        const char* name = kMemberNames[i % std::size(kMemberNames)];
        char mobile[16];
        std::snprintf(mobile, sizeof mobile, "139%08d", static_cast<int>(10000000 + i * 7919 % 89999999));
        char birthday[32];
        std::snprintf(birthday, sizeof birthday, "%04d-%02d-%02d 00:00:00.000", 1960 + static_cast<int>(i % 40),
                      1 + static_cast<int>(i % 12), 1 + static_cast<int>(i % 28));
        records.insert({card.id, "NO" + padded(static_cast<int>(i) + 1, 6), card.typeId, name, firstDay_, validTo,
                        "0", 0, card.points0 + card.pointsEarned, 0.0,
                        options_.encryptBalance(sqldb::formatReal(card.balance)), firstDay_,
                        card.lastUse.empty() ? Value() : Value(card.lastUse), firstDay_, i % 2 ? "女" : "男",
                        std::string(birthday), std::string(mobile), 16394, card.branchId, card.spentStoredValue,
                        round2(card.spentTotal), card.uses, 0.0});
    }
    for (const auto& [key, total] : totals_) {
        consumption.insert({cards_[static_cast<std::size_t>(key.first)].id, key.second, total.branchNumber,
                            total.points, total.points, 0.0, total.uses, round2(total.amount), "0"});
    }
}

}  // namespace schema
