// Five clerks' processes work the card windows on the same few members at
// once, each as a clerk does: one redeems one-decimal gifts ticked together
// on the points window, one awards and deducts one-decimal points there, one
// tops up and deducts stored value typed to the half cent, one turns points
// into stored value, and one changes members' cards at the card desk, which
// moves their money and points to the new card. Every dialog is answered as
// a clerk would; a refusal (a shortfall, a card another desk holds) is
// counted, not a fault. Afterwards, counted in whole hundredths: every card
// holds its opening figures plus its journals, to the cent; every stored-value
// row carries its own before and after, in one unbroken chain per card; and
// each clerk's "已保存" are exactly the operations its journal rows make, with
// the amounts it typed; nothing lands on a card once it is changed for another.
//
// A short seeded run by default; MONEY_RUN_ROUNDS and MONEY_RUN_SEED make a
// longer or another one. The last test shows alone, window by window, what
// the run meets now and then: a card taken out of use between a clerk's
// search and save.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "DeskShop.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "PointShop.h"
#include "QelMCardManage/MCMaintain.h"
#include "automation/Registry.h"
#include "dlgChangeCard.h"
#include "frmMemCardManage.h"
#include "frmPointManage.h"
#include "frmStoreCardManage.h"
#include "host/ProxyGlobal.h"
#include "testsupport/ProcessRace.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Driver.h"
#include "ui/Script.h"
#include "ui/Session.h"
#include "ui/Types.h"

namespace {

// ---- the shop --------------------------------------------------------------------

constexpr int kMoneyFamilies = 4;
constexpr int kMoneyFirstClerk = 16401;
// The clerks, by what each does: Redemptions, Points, Top-ups, Conversions, the card Desk.
constexpr std::string_view kMoneyRoles = "RPTCD";
// The gifts offered to the members' card type, in tenths of a point.
constexpr std::array<int, 8> kMoneyGiftTenths = {1, 2, 3, 4, 5, 7, 11, 13};

// Each member's card in use, and the unissued card the desk changes it for.
std::string moneyCard(int family) { return "M" + std::to_string(family + 1); }
// A card only the redeemer works on: several gifts take its 3.1 points exactly.
constexpr const char* kMoneyRedeemersCard = "R1";
// A card only the converter works on, found by its own mobile: its points
// are there to convert whatever the other clerks did to the members' cards
// before the converter's first search.
constexpr const char* kMoneyConvertersCard = "C1";
constexpr const char* kMoneyConvertersMobile = "13600000099";
std::string moneyNewCard(int family) { return "N" + std::to_string(family + 1); }
std::string moneyMobile(int family) { return "1360000000" + std::to_string(family + 1); }

std::string moneyTenthsText(int tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10); }

// Card type 01 keeps stored value and points; its ladder turns each whole
// point into 0.70 and each 0.3 point left into 0.20. Negative top-ups are
// allowed. Four members of that type, each with a card in use and a mobile,
// and an unissued card for each; eight one-decimal gifts; five clerks.
std::string moneyRunRows() {
    std::string rows =
        "insert into T_Pos_VipType (FTypeId, type_name, FSavingFlag, FAccFlag) values ('01', '储值卡', '1', '1');\n"
        "insert into T_Pos_VipPointToAmt (FTypeId, FAccNum, FZhRate, saving_amt) values ('01', 1, 0, 0.7), "
        "('01', 0.3, 0, 0.2);\n"
        "update t_SystemProfile set FValue = '1' where FKey = 'AllowFillPlusAmt';\n"
        "insert into t_MeasureUnit (FMeasureUnitID, FNumber, FName) values (1, 'PCS', '个');\n"
        "insert into t_stock (FItemID, FNumber, FName) values (3, '01.01', '门店仓');\n";
    for (size_t i = 0; i < kMoneyGiftTenths.size(); ++i) {
        const std::string item = std::to_string(201 + i);
        rows += "insert into t_icitem (FItemID, FNumber, FName, FUnitID) values (" + item + ", 'G" + item +
                "', '礼品', 1);\n"
                "insert into T_Pos_VipGift (FItemID, FCardType, FBranchID, FBranchNo, FItemNum, FVipNum, FBeginDate, "
                "FEndDate) values (" +
                item + ", '01', 3, '01.01', 1, " + moneyTenthsText(kMoneyGiftTenths[i]) +
                ", '2023-01-01', '2026-12-31');\n";
    }
    const char* balances[kMoneyFamilies] = {"100.25", "55.5", "0.05", "7"};
    const char* points[kMoneyFamilies] = {"2.3, 0.5", "4.1, 1.2", "3, 0", "1.7, 0.3"};  // earned, used
    for (int f = 0; f < kMoneyFamilies; ++f)
        rows +=
            "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus, FDeleted, FResidualAmt, FAccNum, "
            "FDecNum, mobile, FVipStartDate, FVipEndDate) values ('" +
            moneyCard(f) + "', '01', '会员" + std::to_string(f + 1) + "', '0', 0, '" +
            MemberCardCodec::EncryptAmount(balances[f]) + "', " + points[f] + ", '" + moneyMobile(f) +
            "', '2023-01-01', '2026-12-31'), ('" + moneyNewCard(f) + "', '01', null, '9', 0, '" +
            MemberCardCodec::EncryptAmount("0") + "', 0, 0, null, '2023-01-01', '2026-12-31');\n";
    rows +=
        "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus, FDeleted, FResidualAmt, FAccNum, "
        "FDecNum, FVipStartDate, FVipEndDate) values ('" +
        std::string(kMoneyRedeemersCard) + "', '01', '会员R', '0', 0, '" + MemberCardCodec::EncryptAmount("0") +
        "', 3.1, 0, '2023-01-01', '2026-12-31');\n"
        "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus, FDeleted, FResidualAmt, FAccNum, "
        "FDecNum, mobile, FVipStartDate, FVipEndDate) values ('" +
        std::string(kMoneyConvertersCard) + "', '01', '会员C', '0', 0, '" + MemberCardCodec::EncryptAmount("0") +
        "', 2.3, 0, '" + kMoneyConvertersMobile + "', '2023-01-01', '2026-12-31');\n";
    for (size_t i = 0; i < kMoneyRoles.size(); ++i) {
        const std::string user = std::to_string(kMoneyFirstClerk + static_cast<int>(i));
        rows += "insert into t_User (FUserID, FName, FType, FGroupID, FForbidden) values (" + user + ", 'clerk" + user +
                "', 0, 1, 0);\ninsert into t_Group (FGroupID, FUserID) values (0, " + user + "), (1, " + user + ");\n";
    }
    return rows;
}

// ---- figures in whole hundredths -------------------------------------------------------

// A figure as a window shows it ("0.30", "-1.01", "20") in whole hundredths;
// none when the text is no such figure.
std::optional<std::int64_t> moneyShown(const std::string& text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return std::nullopt;
    const bool negative = text[i] == '-';
    if (negative) ++i;
    std::int64_t whole = 0, fraction = 0;
    int digits = 0, decimals = -1;
    for (; i < text.size() && text[i] != ' '; ++i) {
        const char c = text[i];
        if (c == '.' && decimals < 0) {
            decimals = 0;
        } else if (c < '0' || c > '9') {
            return std::nullopt;
        } else if (decimals < 0) {
            whole = whole * 10 + (c - '0');
            ++digits;
        } else if (++decimals <= 2) {
            fraction = fraction * 10 + (c - '0');
        } else if (c != '0') {
            return std::nullopt;
        }
    }
    if (digits == 0 && decimals <= 0) return std::nullopt;
    if (decimals == 1) fraction *= 10;
    const std::int64_t hundredths = whole * 100 + fraction;
    return negative ? -hundredths : hundredths;
}

// A stored amount (a float column, a decrypted balance) in whole hundredths;
// none when it holds a fraction of a hundredth.
std::optional<std::int64_t> moneyStored(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') return std::nullopt;
    const long double hundredths = static_cast<long double>(value) * 100;
    const auto whole = std::llround(hundredths);
    if (std::fabs(hundredths - static_cast<long double>(whole)) > 1e-6) return std::nullopt;
    return whole;
}

// A typed amount in thousandths ("1.005") and the cents it stands for: a
// half cent goes away from zero.
std::string moneyThousandthsText(std::int64_t thousandths) {
    const std::int64_t size = std::llabs(thousandths);
    const std::string fraction = std::to_string(1000 + size % 1000).substr(1);
    return (thousandths < 0 ? "-" : "") + std::to_string(size / 1000) + "." + fraction;
}

std::int64_t moneyCentsOf(std::int64_t thousandths) {
    const std::int64_t cents = (std::llabs(thousandths) + 5) / 10;
    return thousandths < 0 ? -cents : cents;
}

// ---- what a clerk reports ---------------------------------------------------------------

struct MoneyTally {
    int rows = 0;
    std::int64_t sum = 0;  // hundredths: money in and out, points earned less points taken
};

struct MoneyReport {
    int saves = 0;     // "已保存", and the card desk's word that a card was changed
    int refusals = 0;  // operations the windows or the batches refused
    int wrong = 0;     // redemptions refused though the ticked gifts fit the points shown
    int whole = 0;     // saved redemptions whose several gifts took every point the card showed
    int own = 0;       // those on the card only the redeemer works on
    MoneyTally money, points;
    std::vector<std::string> notes;  // what the clerk saw go wrong

    std::string text() const {
        std::ostringstream out;
        out << "saves " << saves << "\nrefusals " << refusals << "\nwrong " << wrong << "\nwhole " << whole << "\nown "
            << own << "\nmoney " << money.rows << " " << money.sum << "\npoints " << points.rows << " " << points.sum
            << "\n";
        for (const auto& note : notes) out << "note " << note << "\n";
        return out.str();
    }

    static MoneyReport read(std::istream& in) {
        MoneyReport report;
        std::string key;
        while (in >> key) {
            if (key == "saves") in >> report.saves;
            else if (key == "refusals") in >> report.refusals;
            else if (key == "wrong") in >> report.wrong;
            else if (key == "whole") in >> report.whole;
            else if (key == "own") in >> report.own;
            else if (key == "money") in >> report.money.rows >> report.money.sum;
            else if (key == "points") in >> report.points.rows >> report.points.sum;
            if (key == "note") std::getline(in >> std::ws, report.notes.emplace_back());
        }
        return report;
    }
};

// ---- the clerks ---------------------------------------------------------------------

// What a dialog tells the clerk, and so how it is answered.
enum class MoneyDialogKind { Saved, Confirm, KeepNothing, Refused, SaveFailed, CardGone, RefusedFitting, Notice };

struct MoneyDialog {
    const char* text;
    bool whole;  // the dialog's whole text, else a part of it
    MoneyDialogKind kind;
};

// In order: the first row that fits the dialog decides.
constexpr MoneyDialog kMoneyDialogs[] = {
    {"已保存", true, MoneyDialogKind::Saved},
    {"已更换成：", false, MoneyDialogKind::Saved},
    {"会员积分不足，不能进行兑换！", true, MoneyDialogKind::RefusedFitting},
    {"数据已经改变，是否保存？", true, MoneyDialogKind::KeepNothing},
    // The stored-value window's wording, asked at its close when a refused save left its figures typed.
    {"数据已经修改，是否保存？", true, MoneyDialogKind::KeepNothing},
    {"的积分进行礼品兑换？", false, MoneyDialogKind::Confirm},
    {"是否确定对列表中会员进行积分", false, MoneyDialogKind::Confirm},
    {"是否确认【", false, MoneyDialogKind::Confirm},
    {"充值金额小于实付金额，是否确认", false, MoneyDialogKind::Confirm},
    {"更换成【", false, MoneyDialogKind::Confirm},
    {"积分不足，不能进行兑换！", false, MoneyDialogKind::Refused},
    {"冲减积分超过剩余积分", false, MoneyDialogKind::Refused},
    {"扣减的充值金额不能大于卡余额", false, MoneyDialogKind::Refused},
    {"超过结余积分", false, MoneyDialogKind::Refused},
    {"有冲突", false, MoneyDialogKind::Refused},
    {"保存数据失败！", true, MoneyDialogKind::SaveFailed},
    {"不在正常使用", false, MoneyDialogKind::CardGone},
    {"已经作废！", false, MoneyDialogKind::Notice},
};

std::string moneyText(std::int64_t hundredths) {
    const std::string cents = std::to_string(100 + std::llabs(hundredths) % 100).substr(1);
    return (hundredths < 0 ? "-" : "") + std::to_string(std::llabs(hundredths) / 100) + "." + cents;
}

int moneyColumn(const ui::SpreadGrid& grid, const std::string& id) {
    for (int c = 1; c <= grid.maxCols(); ++c)
        if (grid.colId(c) == id) return c;
    throw ui::ScriptFailure("no column " + id);
}

// A clerk at one window, feeding it one command at a time. When no command
// is queued the clerk makes its next move: an operation's first commands
// (start), then each of its later phases decided from what the window shows
// (plan); dialogs are answered by their text. Operation n is on member n %
// kMoneyFamilies.
class MoneyClerk : public ui::Driver {
public:
    MoneyClerk(int operations, unsigned seed) : operations_(operations), random_(seed) {
        for (int f = 0; f < kMoneyFamilies; ++f) cards_[static_cast<size_t>(f)] = moneyCard(f);
    }

    bool step() override {
        if (const ui::DialogRecord* dialog = ui::app().openDialog()) {
            answer(*dialog);
            return true;
        }
        if (lines_.empty()) next();
        if (lines_.empty()) return false;
        const std::string line = lines_.front();
        lines_.pop_front();
        interpreter_.run(line);
        return true;
    }

    MoneyReport& report() { return report_; }

protected:
    // An operation's phases: its first commands go, the window has answered
    // the search, the clerk's values are in, the save is answered.
    enum Phase { Start, Found, Typed, Answered };

    // The operation's first commands; the window closes once every operation is done.
    virtual void start() = 0;
    // A later phase of the operation, from what the window shows.
    virtual void plan() = 0;

    void queue(std::string line) { lines_.push_back(std::move(line)); }
    // Looks `typed` (a card number, or the member's mobile) up on the window's page.
    void search(int page, const std::string& typed) {
        queue("set itNo(" + std::to_string(page) + ") " + typed);
        queue("click cmdSearch(" + std::to_string(page) + ")");
    }
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    int family() const { return operation_ % kMoneyFamilies; }
    int operation() const { return operation_; }
    // The run is `fifths` fifths through.
    bool runPast(int fifths) const { return operation_ >= fifths * operations_ / 5; }
    const std::string& card() const { return cards_[static_cast<size_t>(family())]; }
    void note(const std::string& text) { report_.notes.push_back(text); }
    bool saved() const { return saved_; }
    bool refusedFitting() const { return refusedFitting_; }

    // The operation is over: what it wrote, when saved, as the clerk counts
    // it; then the next one.
    void finish(MoneyTally money = {}, MoneyTally points = {}) {
        if (saved_) {
            ++report_.saves;
            report_.money.rows += money.rows;
            report_.money.sum += money.sum;
            report_.points.rows += points.rows;
            report_.points.sum += points.sum;
        } else if (refused_) {
            ++report_.refusals;
        }
        // The member changed cards at the desk: from now on the new one is shown.
        if (cardGone_) changedCard();
        phase_ = Start;
        next();
    }

    void changedCard() { cards_[static_cast<size_t>(family())] = moneyNewCard(family()); }

    // A figure the window shows, in hundredths.
    std::int64_t shown(const std::string& what, const std::string& text) {
        if (auto hundredths = moneyShown(text)) return *hundredths;
        note(what + " shows \"" + text + "\", which is no figure");
        return 0;
    }

    template <class FormT>
    FormT& window() {
        auto* form = dynamic_cast<FormT*>(ui::app().activeForm());
        if (!form) throw ui::ScriptFailure("the clerk's window is not in front");
        return *form;
    }

    int phase_ = Start;

private:
    void next() {
        if (phase_ != Start) return plan();
        saved_ = refused_ = cardGone_ = refusedFitting_ = false;
        if (++operation_ < operations_) {
            start();
            phase_ = Found;
        } else if (!closing_) {
            closing_ = true;
            queue("click cmdCancel");
        } else {
            throw ui::ScriptFailure("the clerk's window did not close");
        }
    }

    void answer(const ui::DialogRecord& dialog) {
        const std::string& text = dialog.request.text;
        const std::string seen = text + " " + dialog.request.detail;
        const MoneyDialog* row = nullptr;
        for (const auto& candidate : kMoneyDialogs)
            if (candidate.whole ? text == candidate.text : seen.find(candidate.text) != std::string::npos) {
                row = &candidate;
                break;
            }
        const int buttons = dialog.request.style & 7;
        const bool question = buttons == ui::vbYesNo || buttons == ui::vbYesNoCancel || buttons == ui::vbOKCancel;
        if (!row) {
            note("unexpected dialog: " + seen);
            interpreter_.run(question ? "answer No" : "answer OK");
            return;
        }
        switch (row->kind) {
            case MoneyDialogKind::Saved: saved_ = true; break;
            case MoneyDialogKind::Refused: refused_ = true; break;
            case MoneyDialogKind::CardGone: refused_ = cardGone_ = true; break;
            case MoneyDialogKind::SaveFailed:
                // The window's word after a refusal it has told; alone it would hide why.
                if (!refused_) note("a save failed with no reason told");
                refused_ = true;
                break;
            case MoneyDialogKind::RefusedFitting:
                refused_ = refusedFitting_ = true;
                ++report_.wrong;
                break;
            default: break;
        }
        interpreter_.run(row->kind == MoneyDialogKind::Confirm       ? "answer Yes"
                         : row->kind == MoneyDialogKind::KeepNothing ? "answer No"
                                                                     : "answer OK");
    }

    std::deque<std::string> lines_;
    std::ostringstream transcript_;
    ui::ScriptInterpreter interpreter_{&transcript_};
    int operations_;
    int operation_ = -1;
    std::mt19937 random_;
    std::array<std::string, kMoneyFamilies> cards_;
    bool saved_ = false, refused_ = false, cardGone_ = false, refusedFitting_ = false, closing_ = false;
    MoneyReport report_;
};

// The points window's redemption page: ticks gifts that take exactly the
// points the card shows when several can, else one that does, else a few
// that fit. Its first redemption is on the card no other clerk works on.
class MoneyRedeemer : public MoneyClerk {
public:
    using MoneyClerk::MoneyClerk;

private:
    bool onOwnCard() const { return operation() == 0; }
    std::string searched() const { return onOwnCard() ? kMoneyRedeemersCard : card(); }

    void start() override { search(2, searched()); }

    void plan() override {
        auto& w = window<QelCardManage::frmPointManage>();
        if (phase_ == Found) {
            tick(w);
        } else if (phase_ == Typed) {
            if (shown("itLeavePoint(2)", w.itLeavePoint2.text()) != points_ - ticked_)
                note(searched() + ": gifts of " + moneyText(ticked_) + " ticked on " + moneyText(points_) + " leave " +
                     w.itLeavePoint2.text());
            queue("click cmdOk");
            phase_ = Answered;
        } else {
            if (refusedFitting())
                note(searched() + ": " + std::to_string(tickedRows_) + " gift(s) of " + moneyText(ticked_) +
                     " points refused on the " + moneyText(points_) + " the card shows");
            if (saved() && ticked_ == points_ && tickedRows_ > 1) {
                ++report().whole;
                if (onOwnCard()) ++report().own;
            }
            finish({}, {tickedRows_, -ticked_});
        }
    }

    void tick(QelCardManage::frmPointManage& w) {
        const ui::SpreadGrid& grid = w.vsDetail2;
        std::vector<std::int64_t> gifts;
        for (int r = 1; r <= std::min(grid.maxRows(), 10); ++r)
            gifts.push_back(shown("a gift's points", grid.getText(w.columnOf(2, "FVipNum"), r)));
        points_ = shown("itLeavePoint(2)", w.itLeavePoint2.text());
        const unsigned pick = pickGifts(gifts);
        if (pick == 0) return finish();  // the card refused, or too few points for any gift
        ticked_ = 0;
        tickedRows_ = 0;
        for (size_t r = 0; r < gifts.size(); ++r)
            if (pick >> r & 1u) {
                queue("check vsDetail(2) 1 " + std::to_string(r + 1));
                ticked_ += gifts[r];
                ++tickedRows_;
            }
        phase_ = Typed;
    }

    // The gifts to tick (bit r: row r + 1).
    unsigned pickGifts(const std::vector<std::int64_t>& gifts) {
        std::vector<unsigned> several, one, fitting;
        for (unsigned mask = 1; mask < (1u << gifts.size()); ++mask) {
            std::int64_t sum = 0;
            for (size_t r = 0; r < gifts.size(); ++r)
                if (mask >> r & 1u) sum += gifts[r];
            const int count = std::popcount(mask);
            if (sum == points_) (count > 1 ? several : one).push_back(mask);
            else if (sum < points_ && count <= 3) fitting.push_back(mask);
        }
        for (const auto* choice : {&several, &one, &fitting})
            if (!choice->empty())
                return (*choice)[static_cast<size_t>(number(0, static_cast<int>(choice->size()) - 1))];
        return 0;
    }

    std::int64_t points_ = 0, ticked_ = 0;
    int tickedRows_ = 0;
};

// The points window's first page: awards or deducts one-decimal points for
// the member found by mobile.
class MoneyPointsClerk : public MoneyClerk {
public:
    using MoneyClerk::MoneyClerk;

private:
    void start() override {
        award_ = number(1, 100) <= 65;
        tenths_ = number(1, award_ ? 30 : 15);
        queue(award_ ? "click optPoint(0)" : "click optPoint(1)");
        search(0, moneyMobile(family()));
    }

    void plan() override {
        auto& w = window<QelCardManage::frmPointManage>();
        if (phase_ == Found) {
            if (w.vsDetail0.maxRows() != 1) {
                note("member " + std::to_string(family() + 1) + "'s mobile lists " +
                     std::to_string(w.vsDetail0.maxRows()) + " cards");
                return finish();
            }
            queue("edit vsDetail(0) " + std::to_string(w.columnOf(0, "FVipNum")) + " 1 " + moneyTenthsText(tenths_));
            queue("click cmdOk");
            phase_ = Answered;
        } else {
            finish({}, {1, (award_ ? 10 : -10) * tenths_});
        }
    }

    bool award_ = true;
    int tenths_ = 0;
};

// A clerk at a page of the stored-value window, who finds the member by mobile.
class MoneyStoredValueClerk : public MoneyClerk {
public:
    MoneyStoredValueClerk(int operations, unsigned seed, int page) : MoneyClerk(operations, seed), page_(page) {}

protected:
    const ui::SpreadGrid& grid() { return window<QelCardManage::frmStoreCardManage>().vsDetail[page_]; }
    // The card's row: the cell of a column as shown, and what a clerk types into one.
    std::string cell(const std::string& column) { return grid().getText(moneyColumn(grid(), column), 1); }
    void type(const std::string& column, const std::string& text) {
        queue("edit vsDetail(" + std::to_string(page_) + ") " + std::to_string(moneyColumn(grid(), column)) + " 1 " +
              text);
    }

    // The mobile the operation looks the member up by.
    virtual std::string mobile() const { return moneyMobile(family()); }

private:
    void start() override { search(page_, mobile()); }

    int page_;
};

// The stored-value window's top-up page: tops up or deducts an amount typed
// to the half cent.
class MoneyTopUpClerk : public MoneyStoredValueClerk {
public:
    MoneyTopUpClerk(int operations, unsigned seed) : MoneyStoredValueClerk(operations, seed, 1) {}

private:
    void plan() override {
        if (phase_ == Found) {
            if (grid().maxRows() != 1) {
                note("member " + std::to_string(family() + 1) + "'s mobile lists " + std::to_string(grid().maxRows()) +
                     " cards to top up");
                return finish();
            }
            const std::int64_t thousandths =
                number(1, 100) <= 70 ? 10 * number(0, 9999) + 5 : -10 * number(0, 1999) - 5;
            typed_ = moneyThousandthsText(thousandths);
            cents_ = moneyCentsOf(thousandths);
            type("FChargeAmt", typed_);
            queue("cell vsDetail(1) " + std::to_string(moneyColumn(grid(), "FActualAmt")) + " 1");
            phase_ = Typed;
        } else if (phase_ == Typed) {
            const std::string amount = cell("FChargeAmt");
            if (shown("the top-up", amount) != cents_) note("typed " + typed_ + ", the top-up shows " + amount);
            queue("click cmdOk");
            phase_ = Answered;
        } else {
            finish({1, cents_});
        }
    }

    std::string typed_;
    std::int64_t cents_ = 0;
};

// The stored-value window's conversion page: turns some of the points the
// card shows into stored value by the ladder.
class MoneyConverter : public MoneyStoredValueClerk {
public:
    MoneyConverter(int operations, unsigned seed) : MoneyStoredValueClerk(operations, seed, 2) {}

private:
    // The first conversion is on the converter's own card.
    std::string mobile() const override {
        return operation() == 0 ? kMoneyConvertersMobile : MoneyStoredValueClerk::mobile();
    }

    void plan() override {
        if (phase_ == Found) {
            if (grid().maxRows() != 1) {
                note("mobile " + mobile() + " lists " + std::to_string(grid().maxRows()) + " cards to convert");
                return finish();
            }
            const std::int64_t tenthsShown = shown("cur_num", cell("cur_num")) / 10;
            // Below the ladder's first step: the other clerks took the points.
            if (tenthsShown < 3) return finish();
            const int tenths = number(3, static_cast<int>(std::min<std::int64_t>(tenthsShown, 40)));
            // 0.70 for each whole point, 0.20 for each 0.3 point left.
            used_ = tenths / 10 * 100 + tenths % 10 / 3 * 30;
            cents_ = tenths / 10 * 70 + tenths % 10 / 3 * 20;
            type("FPoint", moneyTenthsText(tenths));
            queue("cell vsDetail(2) 1 1");
            phase_ = Typed;
        } else if (phase_ == Typed) {
            const std::string points = cell("FPoint"), amount = cell("FAmt");
            if (shown("FPoint", points) != used_ || shown("FAmt", amount) != cents_)
                note("the ladder shows " + points + " points for " + amount + ", not " + moneyText(used_) + " for " +
                     moneyText(cents_));
            queue("click cmdOk");
            phase_ = Answered;
        } else {
            finish({1, cents_}, {1, -used_});
        }
    }

    std::int64_t used_ = 0, cents_ = 0;
};

// The card desk: looks the members' cards up, and changes member f's card
// for its unissued one from operation (f + 1) / 5 of the run on, until the
// change lands.
class MoneyDeskClerk : public MoneyClerk {
public:
    using MoneyClerk::MoneyClerk;

private:
    void start() override {
        queue("set itNumber " + card());
        queue("click cmdSearch");
    }

    void plan() override {
        if (phase_ == Answered && dynamic_cast<QelCardManage::dlgChangeCard*>(ui::app().activeForm())) {
            if (typed_) {
                note("the change dialog refused " + moneyNewCard(family()));
                return queue("click cmdCancel");
            }
            typed_ = true;
            queue("set InputTool(0) " + moneyNewCard(family()));
            return queue("click cmdOK");
        }
        window<QelCardManage::frmMemCardManage>();
        if (phase_ == Found && card() == moneyCard(family()) && runPast(family() + 1)) {
            typed_ = false;
            queue("click cmdStatus(3)");
            phase_ = Answered;
        } else {
            if (phase_ == Answered && saved()) changedCard();
            // A look-up writes nothing; a change takes the old card's money and
            // points off it in one row each and puts them on the new card in one each.
            finish({2, 0}, {2, 0});
        }
    }

    bool typed_ = false;
};

std::unique_ptr<MoneyClerk> moneyClerk(char role, int operations, unsigned seed) {
    switch (role) {
        case 'R': return std::make_unique<MoneyRedeemer>(operations, seed);
        case 'P': return std::make_unique<MoneyPointsClerk>(operations, seed);
        case 'T': return std::make_unique<MoneyTopUpClerk>(operations, seed);
        case 'C': return std::make_unique<MoneyConverter>(operations, seed);
        default: return std::make_unique<MoneyDeskClerk>(operations, seed);
    }
}

// The window of each clerk as the host opens it: its console number and page.
std::pair<int, int> moneyWindow(char role) {
    switch (role) {
        case 'R': return {4, 2};
        case 'P': return {4, 0};
        case 'T': return {5, 1};
        case 'C': return {5, 2};
        default: return {1, 0};
    }
}

int moneyRunRounds() {
    const char* rounds = std::getenv("MONEY_RUN_ROUNDS");
    return rounds ? std::max(1, std::atoi(rounds)) : 6;
}

unsigned moneyRunSeed() {
    const char* seed = std::getenv("MONEY_RUN_SEED");
    return seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 20240101u;
}

TEST(MoneyRunClerk, Run) {
    const char* role = std::getenv("MONEY_RUN_ROLE");
    if (!role) GTEST_SKIP() << "runs only as a clerk's process of the money run";
    const int clerk = std::atoi(std::getenv("MONEY_RUN_CLERK"));
    registerDeskClasses();
    DeskLogin login(std::getenv("MONEY_RUN_SET"), kMoneyFirstClerk + clerk, "clerk" + std::to_string(clerk));
    ui::Session session;
    auto driver = moneyClerk(role[0], moneyRunRounds() * kMoneyFamilies, moneyRunSeed() + static_cast<unsigned>(clerk));
    ui::app().setDriver(driver.get());
    testsupport::waitAtStartingGate();
    try {
        const auto [window, page] = moneyWindow(role[0]);
        automation::CreateObject("QelCardManage.Application")->call("ShowForm", window, page);
    } catch (const std::exception& e) {
        driver->report().notes.push_back(std::string("the clerk stopped: ") + e.what());
    }
    ui::app().setDriver(nullptr);
    std::ofstream(std::getenv("MONEY_RUN_OUT")) << driver->report().text();
}

// ---- what the journals say ---------------------------------------------------------------

// A card's figures in hundredths.
struct MoneyCard {
    std::int64_t balance = 0, earned = 0, used = 0;
};

// What the journal rows add up to, for a card or a clerk.
struct MoneyJournal {
    std::int64_t money = 0, earned = 0, used = 0;
    int moneyRows = 0, pointRows = 0;
    std::set<std::string> operations;
};

std::int64_t moneyHundredths(const std::string& text, const std::string& what) {
    if (auto hundredths = moneyStored(text)) return *hundredths;
    ADD_FAILURE() << what << " holds " << text << ", not a whole number of hundredths";
    return 0;
}

std::map<std::string, MoneyCard> moneyCards(DeskShop& shop) {
    std::map<std::string, MoneyCard> cards;
    for (const auto& row :
         rowsOf(shop, "select FCardId, FResidualAmt, isnull(FAccNum, 0), isnull(FDecNum, 0) from T_Pos_VipRecord"))
        cards[row[0]] = {moneyHundredths(MemberCardCodec::DecryptAmount(row[1]), row[0] + "'s balance"),
                         moneyHundredths(row[2], row[0] + "'s points earned"),
                         moneyHundredths(row[3], row[0] + "'s points used")};
    return cards;
}

// Adds up both journals by card and by clerk. Each stored-value row's before
// and after hold with its amount and follow the card's row before it, from
// the opening balance; a card changed for another takes nothing more; the
// money a conversion adds is the money its points journal says.
void moneyJournals(DeskShop& shop, const std::map<std::string, MoneyCard>& opening,
                   std::map<std::string, MoneyJournal>& byCard, std::map<int, MoneyJournal>& byClerk) {
    std::map<std::string, std::int64_t> balance, converted;
    for (const auto& [card, figures] : opening) balance[card] = figures.balance;
    std::set<std::string> changedAway;
    for (const auto& row : rowsOf(shop,
                                  "select FCardId, FOldAmt, FPlusAmt, FResidualAmt, fuserid, isnull(FOperationID, ''), "
                                  "isnull(other1, ''), FFlowID from T_Pos_AddMoneyList order by FFlowID")) {
        const std::string& card = row[0];
        const std::string where = "stored-value row " + row[7] + " of " + card;
        const std::int64_t before = moneyHundredths(row[1], where), amount = moneyHundredths(row[2], where),
                           after = moneyHundredths(row[3], where);
        EXPECT_EQ(before + amount, after) << where << ": its own before, amount and after";
        EXPECT_EQ(before, balance[card]) << where << ": the balance the card's row before it left";
        EXPECT_FALSE(changedAway.count(card)) << where << ": money landed on a card changed for another";
        balance[card] = after;
        if (row[6] == "换卡减值") changedAway.insert(card);
        if (row[6] == "积分转储值") converted[row[5]] += amount;
        for (MoneyJournal* j : {&byCard[card], &byClerk[std::atoi(row[4].c_str())]}) {
            j->money += amount;
            ++j->moneyRows;
            j->operations.insert(row[5]);
        }
    }
    changedAway.clear();
    for (const auto& row : rowsOf(shop,
                                  "select FCardId, flag, FVipNum, fuserid, isnull(FOperationID, ''), "
                                  "isnull(FVipPlusAmt, 0), FFlowID, isnull(memo, '') from T_Pos_VipGiftList "
                                  "order by FFlowID")) {
        const std::string where = "points row " + row[6] + " of " + row[0];
        const std::int64_t points = moneyHundredths(row[2], where);
        EXPECT_FALSE(changedAway.count(row[0])) << where << ": points landed on a card changed for another";
        if (row[7] == "换卡冲减积分") changedAway.insert(row[0]);
        if (row[1] == "4") {
            EXPECT_EQ(moneyHundredths(row[5], where), converted[row[4]]) << where << ": the money its points made";
        }
        for (MoneyJournal* j : {&byCard[row[0]], &byClerk[std::atoi(row[3].c_str())]}) {
            (row[1] == "3" ? j->earned : j->used) += points;
            ++j->pointRows;
            j->operations.insert(row[4]);
        }
    }
}

TEST(MoneyRun, EveryCardBalancesToTheCentAndEachClerksSavesAreItsOwnRows) {
    DeskShop shop(moneyRunRows());
    const auto opening = moneyCards(shop);
    const int rounds = moneyRunRounds();
    testsupport::ProcessRace race("MoneyRunClerk.Run");
    for (size_t i = 0; i < kMoneyRoles.size(); ++i)
        race.add({{"MONEY_RUN_ROLE", std::string(1, kMoneyRoles[i])},
                  {"MONEY_RUN_CLERK", std::to_string(i)},
                  {"MONEY_RUN_SET", "Provider=SQLite;Data Source=" + shop.shop().shop().path().string()},
                  {"MONEY_RUN_ROUNDS", std::to_string(rounds)},
                  {"MONEY_RUN_SEED", std::to_string(moneyRunSeed())},
                  {"MONEY_RUN_OUT", (shop.shop().dataFolder() / ("money-run-" + std::to_string(i))).string()}});
    EXPECT_EQ(race.run(std::chrono::seconds(120 + 5 * rounds)), std::vector<int>(kMoneyRoles.size(), 0))
        << "every clerk's process ends well";

    std::map<std::string, MoneyJournal> byCard;
    std::map<int, MoneyJournal> byClerk;
    moneyJournals(shop, opening, byCard, byClerk);
    const auto now = moneyCards(shop);
    for (const auto& [card, was] : opening) {
        const MoneyCard& is = now.at(card);
        const MoneyJournal& j = byCard[card];
        EXPECT_EQ(is.balance, was.balance + j.money) << card << ": the balance is the opening plus the journal";
        EXPECT_EQ(is.earned, was.earned + j.earned) << card << ": points earned";
        EXPECT_EQ(is.used, was.used + j.used) << card << ": points used";
        EXPECT_GE(is.balance, 0) << card;
        EXPECT_GE(is.earned, is.used) << card;
    }
    for (size_t i = 0; i < kMoneyRoles.size(); ++i) {
        std::ifstream in(shop.shop().dataFolder() / ("money-run-" + std::to_string(i)));
        const MoneyReport r = MoneyReport::read(in);
        const MoneyJournal& j = byClerk[kMoneyFirstClerk + static_cast<int>(i)];
        const char role = kMoneyRoles[i];
        std::string notes;
        for (const auto& note : r.notes) notes += "\n  " + note;
        EXPECT_EQ(notes, "") << role << ": what the clerk saw go wrong";
        EXPECT_EQ(r.wrong, 0) << role << ": redemptions refused though the gifts fit the points shown";
        EXPECT_GT(r.saves, 0) << role;
        EXPECT_EQ(j.operations.size(), static_cast<size_t>(r.saves)) << role << ": one operation per 已保存";
        EXPECT_EQ(j.moneyRows, r.money.rows) << role;
        EXPECT_EQ(j.money, r.money.sum) << role << ": the money typed";
        EXPECT_EQ(j.pointRows, r.points.rows) << role;
        EXPECT_EQ(j.earned - j.used, r.points.sum) << role << ": the points typed or ticked";
        std::cout << role << ": " << r.saves << " saved, " << r.refusals << " refused";
        if (role == 'R') {
            // The members' cards change under the redeemer as the others
            // work: whether it meets one whose points several gifts take
            // exactly, and saves before they move, is the run's timing, and
            // only told. Its own card's redemption is saved whatever the timing.
            EXPECT_EQ(r.own, 1) << "the redemption of every point on the card only the redeemer works on, with "
                                   "several gifts";
            std::cout << ", " << r.whole << " of them taking every point shown with several gifts";
        }
        std::cout << "\n";
    }
}

// ---- a card taken out of use since the search -------------------------------------------

// Another desk changes the member's card for a new one (which voids the old
// one) or reports it lost between a clerk's search and save: the save is
// refused inside its own write, and nothing lands on the old card.
TEST(MoneyRun, NothingLandsOnACardTakenOutOfUseSinceTheSearch) {
    const struct {
        const char* what;
        int window, page;
        const char* search;
        bool changed;       // the card changed for N1, else reported lost
        const char* save;   // up to the refusal
        const char* after;  // what the window says after the refusal
    } cases[] = {
        {"a top-up", 5, 1, "set itNo(1) 13600000001\nclick cmdSearch(1)", true,
         "edit vsDetail(1) 3 1 10\ncell vsDetail(1) 4 1\nclick cmdOk\nanswer Yes", ""},
        {"a conversion", 5, 2, "set itNo(2) 13600000001\nclick cmdSearch(2)", false,
         "edit vsDetail(2) 3 1 1\ncell vsDetail(2) 1 1\nclick cmdOk\nanswer Yes", ""},
        {"an award", 4, 0, "set itNo(0) 13600000001\nclick cmdSearch(0)", true,
         "edit vsDetail(0) 3 1 1.5\nclick cmdOk\nanswer Yes", "expect dialog 保存数据失败！\nanswer OK\n"},
        {"a redemption", 4, 2, "set itNo(2) M1\nclick cmdSearch(2)", false,
         "check vsDetail(2) 1 1\nclick cmdOk\nanswer Yes", "expect dialog 保存数据失败！\nanswer OK\n"},
    };
    for (const auto& c : cases) {
        DeskShop shop(moneyRunRows());
        ui::Session s;
        std::shared_ptr<ui::Form> window;
        if (c.window == 4) {
            auto points = ui::defaultInstance<QelCardManage::frmPointManage>();
            points->setStabIndex(static_cast<int16_t>(c.page));
            window = points;
        } else {
            auto stored = ui::defaultInstance<QelCardManage::frmStoreCardManage>();
            stored->setStabindex(static_cast<int16_t>(c.page));
            window = stored;
        }
        window->show(ui::vbModeless);
        s.run(c.search);
        if (c.changed) {
            ASSERT_EQ(host::ProxyGlobal::instance()
                          ->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain")
                          ->changeMemberCard(automation::Variant("M1"), "M1", "N1", "01"),
                      1)
                << c.what;
        } else {
            shop.run("update T_Pos_VipRecord set FCardStatus = '2' where FCardId = 'M1'");
        }
        const auto journalRows = [&] {
            return shop.value(
                "select (select count(*) from T_Pos_AddMoneyList) + (select count(*) from T_Pos_VipGiftList)");
        };
        const std::string before = journalRows();
        s.run(std::string(c.save) + "\nexpect dialog-contains 已不在正常使用状态\nanswer OK\n" + c.after);
        EXPECT_EQ(journalRows(), before) << c.what << ": nothing written";
    }
}

}  // namespace
