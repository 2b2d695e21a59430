// Every box of every window that saves what was typed, tried as a hostile
// clerk would: characters GBK lacks (😀, 𠀀), 3,000 characters, an amount of
// three decimals, figures beyond what money counts exactly, a day the
// calendar lacks, words where a figure or a date belongs. Each is refused
// in Chinese naming its field, at the box or at the save, or stored exactly
// as the box shows it. The boxes are those the windows bind to the columns
// they write (host/TextColumns.h), found by opening each window of the table
// below: a box a window binds later is walked without a change here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "FormCatalogue.h"
#include "HostProgramTest.h"
#include "InProcessRun.h"
#include "host/TextColumns.h"
#include "sqldb/Database.h"
#include "sqldb/Text.h"
#include "vb/ScaledDecimal.h"

namespace {

namespace fs = std::filesystem;
using Kind = host::ColumnBox::Kind;

// A window whose typed values are saved, and how a clerk saves them. "{key}"
// in fillIn stands for a key of the row no other save of the test uses.
struct SavedWindow {
    const char* form;
    const char* before;  // run on the visit's first form before its steps
    const char* fillIn;  // the other fields a save needs
    const char* save;    // saves and closes
    const char* row;     // the saved row: "table where column = '{key}'"
    // A box out of sight until a command shows it (a page of tabs), and that command.
    std::initializer_list<std::pair<const char*, const char*>> showing = {};
};

constexpr SavedWindow kSavedWindows[] = {
    {"frmMCEdit", "pick tv K_01\n", "set InputTool(0) {key}\nset InputTool(1) {key}\nset chkContinue 0\n",
     "click cmdSave\nexpect form frmMemberCard\n", "T_Pos_VipRecord where FCardId = '{key}'"},
    {"frmBatchMakeCard", "",
     "click iptCard(1) button\nexpect form frmMCType\ndblclick Ldg 1\nexpect form frmBatchMakeCard\n"
     "set iptCard(6) {key}\n",
     "click cmdOK\nexpect dialog-contains 制卡成功\nanswer OK\n", "T_Pos_VipRecord where FCardId = '{key}'"},
    // Each setting is a row of its own, keyed by its box's name without the box's kind.
    {"frmMemberConfig",
     "",
     "tab SSTabConfig 1\nset fltDailyAmtLimit 0\nset fltMothlyAmtLimit 1000000\n",
     "click cmdSave\nclick cmdExit\n",
     "t_SystemProfile where FCategory = 'VIP' and FKey = '{setting}'",
     {{"txtCardNumProfix", "tab SSTabConfig 0"},
      {"txtCardNumSuffix", "tab SSTabConfig 0"},
      {"fltLeaveAmount", "tab SSTabConfig 1"},
      {"fltDailyAmtLimit", "tab SSTabConfig 1"},
      {"fltMaxFillAmount", "tab SSTabConfig 1"},
      {"fltMothlyAmtLimit", "tab SSTabConfig 1"},
      {"fltLimitAmount", "tab SSTabConfig 1\nset chkInputPSWOverLim 1"}}},
    {"frmMCTypeEdit", "", "set iptNumber H{n}\nset iptName 试{n}\nset chkContinue 0\n",
     "click cmdSave\nexpect form frmMCType\n", "T_Pos_VipType where FTypeId = 'H{n}'"},
    {"frmCashierEdit", "", "set txtNumber H{n}\nset txtName 试{n}\nclick chkPowerType(0)\n",
     "click btnOk\nexpect form frmCashier\n", "T_Pos_cashier where FCashierNo = 'H{n}'"},
    {"frmCounterEdit", "", "set txtID H{n}\nset txtName 试{n}\nclick itSup button\nanswer 1\n",
     "click btnOk\nexpect form frmCounter\n", "T_Pos_Counter where FNumber = 'H{n}'"},
    {"frmShoppeFeeEdit", "", "set txtID H{n}\nset txtName 试{n}\nfocus txtIItem\nkey {F7}\nanswer 2\nfocus txtDesc\n",
     "click btnOk\nexpect form frmShoppeFee\n", "T_Pos_CounterFeeInfo where FNumber = 'H{n}'"},
    {"frmShopEmployeerEdit", "", "set txtID H{n}\nset txtName 试{n}\n", "click btnOk\nexpect form frmShopEmployeer\n",
     "T_Pos_ShopMan where FSaleId = 'H{n}'"},
    {"frmShopComposeEdit", "", "set txtID H{n}\nset txtName 试{n}\nclick cmdAdd\nanswer 1\n",
     "click btnOk\nexpect form frmShopCompose\n", "T_Branch_Group_Info where FGroupID = 'H{n}'"},
    {"frmNonExchInComeEdit", "", "set txtID H{n}\nset txtName 试{n}\n", "click btnOk\nexpect form frmNonExchInCome\n",
     "T_Pos_PaymentType where FPayWay = 'H{n}'"},
};

// An amount of three decimals: a money box shows it rounded to the cent.
const std::string kThreeDecimals = "1.005";

// What a hostile clerk types into a box of each kind.
std::vector<std::string> hostileValues(Kind kind) {
    std::string long3000;
    for (int i = 0; i < 3000; ++i) long3000 += "中";
    switch (kind) {
        case Kind::Text: return {"😀", "𠀀", long3000};
        case Kind::Number: return {kThreeDecimals, "10000000000000", "12345678901234.56", "abc"};
        case Kind::Date: return {"2026-02-29", "abc"};
    }
    return {};
}

std::string replaced(std::string text, const std::string& mark, const std::string& by) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

class HostileValues : public hosttest::InProcessHostTest {
protected:
    HostileValues() : InProcessHostTest("retail-host-hostile") {}
};

struct Probe {
    const host::ColumnBox* box;
    std::string value;
};

// The script line of a failure the driver reports ("script line 12 (...)"); 0 for none.
int failedLine(const std::string& output) {
    const size_t at = output.find("script line ");
    return at == std::string::npos ? 0 : std::atoi(output.c_str() + at + 12);
}

TEST_F(HostileValues, EveryBoxOfASavedWindowRefusesWhatItsColumnCannotHoldOrStoresItAsShown) {
    // Each window once, for the boxes it binds.
    for (const auto& w : kSavedWindows) {
        const auto* visit = hosttest::visitEndingOn(w.form);
        ASSERT_NE(visit, nullptr) << w.form;
        std::string script = w.before;
        for (const char* step : visit->steps) script += std::string(step) + "\n";
        runHere(visit->start, script);
    }
    std::map<std::string, std::vector<host::ColumnBox>> boxesOf;
    for (const auto& b : host::boxesBoundToColumns()) boxesOf[b.form].push_back(b);

    int saves = 0;
    for (const auto& w : kSavedWindows) {
        SCOPED_TRACE(w.form);
        const auto* visit = hosttest::visitEndingOn(w.form);
        std::string opening = w.before;
        for (const char* step : visit->steps) opening += std::string(step) + "\n";
        std::map<std::string, std::string> showing(w.showing.begin(), w.showing.end());
        auto shown = [&](const Probe& p) {
            auto s = showing.find(p.box->box);
            return s == showing.end() ? std::string() : s->second + "\n";
        };
        // An amount of three decimals a box of money rounds to what it shows:
        // those are saved, every other value is refused at its box (a box of
        // whole numbers, for a column of whole numbers, refuses it too).
        std::map<const host::ColumnBox*, std::string> types;
        auto declared = [&](const host::ColumnBox& b) -> const std::string& {
            auto [at, added] = types.try_emplace(&b);
            if (!added) return at->second;
            sqldb::Database db((shop / "data" / "retail.db").string());
            const std::vector<sqldb::Value> names{b.table, b.column};
            const auto type = db.query("select type from pragma_table_info(?) where lower(name) = lower(?)", names);
            if (type.rowCount()) at->second = sqldb::toLowerAscii(type.at(0, 0).toText());
            return at->second;
        };
        auto whole = [&](const host::ColumnBox& b) { return declared(b).find("int") != std::string::npos; };
        std::vector<Probe> atBoxes, rounded;
        for (const auto& b : boxesOf[w.form])
            for (const auto& v : hostileValues(b.kind))
                (b.kind == Kind::Number && v == kThreeDecimals && !whole(b) ? rounded : atBoxes).push_back({&b, v});
        EXPECT_FALSE(atBoxes.empty()) << "the window binds no box";

        // Saves the probes in one row and looks at what each left: a refusal
        // in Chinese naming its field, or the value stored as the box shows it.
        auto saveAndLook = [&](const std::vector<Probe>& probes) {
            if (probes.empty()) return;
            ++saves;
            const std::string key = "77" + std::to_string(100000 + saves), n = std::to_string(saves);
            auto filled = [&](const std::string& text, const Probe& p) {
                return replaced(replaced(replaced(text, "{key}", key), "{n}", n), "{setting}", p.box->box.substr(3));
            };
            std::string save = opening + filled(w.fillIn, probes.front());
            for (const auto& p : probes)
                save += shown(p) + "set " + p.box->box + " " + hosttest::scriptWord(p.value) + "\n";
            save += w.save;
            runHere(visit->start, save);
            for (const auto& p : probes) {
                if (has("【" + p.box->field + "】")) continue;
                const std::string stored = one("select " + p.box->column + " from " + filled(w.row, p));
                if (p.box->kind == Kind::Number)
                    EXPECT_EQ(vb::scaledDecimal(stored, 6), vb::scaledDecimal(p.value, 2).value_or(0) * 10000)
                        << p.box->box << " stored " << stored << "\n"
                        << save << output;
                else EXPECT_EQ(stored, p.value) << p.box->box << "\n" << save << output;
                // A char or varchar column holds GBK: what it lacks is never stored.
                if (p.box->kind == Kind::Text && !declared(*p.box).starts_with("n"))
                    EXPECT_TRUE(p.value.find("😀") == std::string::npos && p.value.find("𠀀") == std::string::npos)
                        << p.box->box << " stored a character GBK lacks";
            }
        };
        saveAndLook(rounded);

        // The other probes in one run, each refused at its box; one its box
        // takes is saved on its own, and the run goes on after it. A box of
        // figures or dates refuses when it is left (Tab), or as soon as it is
        // set; a box the window keeps shut takes nothing typed.
        std::set<std::string> shut, refusesWhenSet;
        for (size_t first = 0; first < atBoxes.size();) {
            std::string script = opening;
            std::vector<size_t> probed;
            std::vector<int> setLine, leaveLine;
            auto lines = [](const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); };
            for (size_t i = first; i < atBoxes.size(); ++i) {
                const auto& p = atBoxes[i];
                if (shut.count(p.box->box)) continue;
                script += shown(p) + "set " + p.box->box + " " + hosttest::scriptWord(p.value) + "\n";
                probed.push_back(i);
                setLine.push_back(lines(script));
                if (p.box->kind != Kind::Text && !refusesWhenSet.count(p.box->box)) script += "key {TAB}\n";
                leaveLine.push_back(lines(script));
                script +=
                    "expect dialog-contains " + hosttest::scriptWord("【" + p.box->field + "】") + "\nanswer OK\n";
            }
            if (probed.empty()) break;
            // A run that ends with the window still open ended well: the
            // driver tells it stopped at the line that opened the window.
            const bool ended = runHere(visit->start, script) == 0 && !has("!!");
            const int failed = failedLine(output);
            if (ended || (has("输入已经结束") && failed < setLine.front())) break;
            size_t j = 0;
            while (j + 1 < probed.size() && setLine[j + 1] <= failed) ++j;
            ASSERT_TRUE(failed >= setLine[j]) << script << output;
            const Probe& p = atBoxes[probed[j]];
            if (has(p.box->box + " 不可用")) shut.insert(p.box->box);
            else if (failed == leaveLine[j] && failed != setLine[j] && has("【" + p.box->field + "】"))
                refusesWhenSet.insert(p.box->box);
            else saveAndLook({p});
            first = probed[j] + 1;
        }
    }
}

}  // namespace
