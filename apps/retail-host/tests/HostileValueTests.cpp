// Every box of every window that saves what was typed, tried as a hostile
// clerk would: characters GBK lacks (😀, 𠀀), 3,000 characters, a text one
// byte past its column, amounts of three decimals, figures beyond what money
// counts exactly, NaN and Infinity, a day the calendar lacks, 0000-00-00,
// words where a figure or a date belongs. Each is refused
// in Chinese naming its field, at the box or at the save, or stored exactly
// as the box shows it. The boxes are those the windows bind to the columns
// they write (host/TextColumns.h), found by opening each window of the table
// below: a box a window binds later is walked without a change here. And
// every save of the table of saves (SaveCatalogue.h) whose clerk types a
// value, played with the hostile values in its place: a save the table gains
// is walked without a change here, or listed here with why it cannot be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "FormCatalogue.h"
#include "HostProgramTest.h"
#include "InProcessRun.h"
#include "SaveCatalogue.h"
#include "host/TextColumns.h"
#include "sqldb/Database.h"
#include "sqldb/Text.h"
#include "vb/ScaledDecimal.h"

namespace {

namespace fs = std::filesystem;
using Kind = host::ColumnBox::Kind;

// A window whose typed values are saved, and how a clerk saves them. "{key}"
// in fillIn stands for a key of the row no other save of the test uses,
// "{9999}", "{999}" and "{ab}" for one of four or three digits or of two
// letters, for the windows whose codes have that shape.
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
    // The daily limit stays below every monthly one a probe types, negative ones too.
    {"frmMemberConfig",
     "",
     "tab SSTabConfig 1\nset fltDailyAmtLimit -1\nset fltMothlyAmtLimit 1000000\n",
     "click cmdSave\nexpect dialog 已保存\nanswer OK\nclick cmdExit\n",
     "t_SystemProfile where FCategory = 'VIP' and FKey = '{setting}'",
     {{"txtCardNumProfix", "tab SSTabConfig 0"},
      {"txtCardNumSuffix", "tab SSTabConfig 0"},
      {"fltLeaveAmount", "tab SSTabConfig 1"},
      {"fltDailyAmtLimit", "tab SSTabConfig 1"},
      {"fltMaxFillAmount", "tab SSTabConfig 1"},
      {"fltMothlyAmtLimit", "tab SSTabConfig 1"},
      {"fltLimitAmount", "tab SSTabConfig 1\nset chkInputPSWOverLim 1"}}},
    {"frmMCTypeEdit", "", "set iptNumber {ab}\nset iptName 试{n}\nset chkContinue 0\n",
     "click cmdSave\nexpect form frmMCType\n", "T_Pos_VipType where FTypeId = '{ab}'"},
    {"frmCashierEdit", "", "set txtNumber {9999}\nset txtName 试{n}\nset txtPassWord 135790\nclick chkPowerType(0)\n",
     "click btnOk\nexpect form frmCashier\n", "T_Pos_cashier where FCashierNo = '{9999}'"},
    {"frmCounterEdit", "", "set txtID {9999}\nset txtName 试{n}\nclick itSup button\nanswer 1\n",
     "click btnOk\nexpect form frmCounter\n", "T_Pos_Counter where FNumber = '{9999}'"},
    {"frmShoppeFeeEdit", "", "set txtID {999}\nset txtName 试{n}\nfocus txtIItem\nkey {F7}\nanswer 2\nfocus txtDesc\n",
     "click btnOk\nexpect form frmShoppeFee\n", "T_Pos_CounterFeeInfo where FNumber = '{999}'"},
    {"frmShopEmployeerEdit", "", "set txtID {9999}\nset txtName 试{n}\n", "click btnOk\nexpect form frmShopEmployeer\n",
     "T_Pos_ShopMan where FSaleId = '{9999}'"},
    {"frmShopComposeEdit", "", "set txtID {999}\nset txtName 试{n}\nclick cmdAdd\nanswer 1\n",
     "click btnOk\nexpect form frmShopCompose\n", "T_Branch_Group_Info where FGroupID = '{999}'"},
    {"frmNonExchInComeEdit", "", "set txtID H{n}\nset txtName 试{n}\n", "click btnOk\nexpect form frmNonExchInCome\n",
     "T_Pos_PaymentType where FPayWay = 'H{n}'"},
};

// An amount of three decimals: a money box shows it rounded to the cent.
const std::string kThreeDecimals = "1.005";

// The declared length of a text column ("varchar(20)": 20), 0 for none.
int declaredLength(const std::string& declared) {
    const size_t open = declared.find('(');
    return open == std::string::npos ? 0 : std::atoi(declared.c_str() + open + 1);
}

// A text of exactly the length of a text column of that declared type
// (odd bytes start with a letter), and one a byte past it that ends in a
// Chinese character straddling the limit; none for a column of no length.
std::optional<std::pair<std::string, std::string>> textsAtTheLimit(const std::string& declared) {
    const int length = declaredLength(declared);
    if (length <= 0 || length > 3000) return std::nullopt;
    std::string exact, past;
    if (declared.starts_with("n")) {
        for (int i = 0; i < length; ++i) exact += "中";
        past = exact + "中";
    } else {
        exact = std::string(length % 2, 'a');
        for (int i = 0; i < length / 2; ++i) exact += "中";
        past = std::string(length - 1, 'a') + "中";
    }
    return std::pair{exact, past};
}

// What a hostile clerk types into a box of each kind; a text one byte past
// its column too. The text of exactly its column's length, which is saved on
// its own, is tried where RETAIL_HOSTILE_FULL is set.
std::vector<std::string> hostileValues(Kind kind, const std::string& declared) {
    std::string long3000;
    for (int i = 0; i < 3000; ++i) long3000 += "中";
    switch (kind) {
        case Kind::Text: {
            std::vector<std::string> values{"😀", "𠀀", long3000};
            if (auto limit = textsAtTheLimit(declared)) values.push_back(limit->second);
            return values;
        }
        case Kind::Number:
            return {"1.005", "-0.005", "10000000000000", "12345678901234.56", "1e20", "NaN", "Infinity", "abc"};
        case Kind::Date: return {"2026-02-29", "0000-00-00", "abc"};
    }
    return {};
}

// The boxes fillIn types the row's key into ("set txtID {999}" where the row
// is found by {999}): a probe there would move the row.
std::set<std::string> keyBoxes(const SavedWindow& w) {
    std::set<std::string> keys;
    std::istringstream lines(w.fillIn);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string verb, box, value;
        if (words >> verb >> box >> value && verb == "set" && value.find('{') != std::string::npos &&
            std::string(w.row).find(value) != std::string::npos)
            keys.insert(box);
    }
    return keys;
}

class HostileValues : public hosttest::SharedShopHostTest {
protected:
    HostileValues() : SharedShopHostTest("retail-host-hostile") {}

    // The declared type of a box's column, in lower case ("varchar(20)"); "" when the column is not there.
    const std::string& declared(const host::ColumnBox& b) {
        auto [at, added] = types_.try_emplace(b.table + "." + b.column);
        if (!added) return at->second;
        sqldb::Database db((shop / "data" / "retail.db").string());
        const std::vector<sqldb::Value> names{b.table, b.column};
        const auto type = db.query("select type from pragma_table_info(?) where lower(name) = lower(?)", names);
        if (type.rowCount()) at->second = sqldb::toLowerAscii(type.at(0, 0).toText());
        return at->second;
    }

    // What a probe left that its check refuses: a value stored otherwise than
    // the box showed it, or a character GBK lacks in a char or varchar column.
    // `stored` is what its column holds after the save.
    void expectStoredAsShown(const host::ColumnBox& box, const std::string& value, const std::string& stored,
                             const std::string& how) {
        if (box.kind == Kind::Number) {
            EXPECT_EQ(vb::scaledDecimal(stored, 6), vb::scaledDecimal(value, 2).value_or(0) * 10000)
                << box.box << " stored " << stored << "\n"
                << how;
        } else {
            EXPECT_EQ(stored, value) << box.box << "\n" << how;
        }
        // A char or varchar column holds GBK: what it lacks is never stored.
        if (box.kind == Kind::Text && !declared(box).starts_with("n")) {
            EXPECT_TRUE(value.find("😀") == std::string::npos && value.find("𠀀") == std::string::npos)
                << box.box << " stored a character GBK lacks";
        }
    }

    // Whether a message box of the run named the field: 【field】 as the
    // refusals by column say, or the window's own words naming it.
    bool toldNaming(const std::string& field) const {
        if (has("【" + field + "】")) return true;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if ((line.find("dialog") != std::string::npos || line.find("对话框") != std::string::npos) &&
                line.find(field) != std::string::npos)
                return true;
        return false;
    }

    std::map<std::string, std::string> types_;  // declared(): by "table.column"
};

struct Probe {
    const host::ColumnBox* box;
    std::string value;
};

// The script line of a failure the driver reports ("脚本第 12 行“...”"); 0 for none.
int failedLine(const std::string& output) {
    const std::string mark = "脚本第 ";
    const size_t at = output.find(mark);
    return at == std::string::npos ? 0 : std::atoi(output.c_str() + at + mark.size());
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
        auto whole = [&](const host::ColumnBox& b) { return declared(b).find("int") != std::string::npos; };
        std::vector<Probe> atBoxes, rounded;
        const bool full = std::getenv("RETAIL_HOSTILE_FULL") != nullptr;
        const std::set<std::string> keys = keyBoxes(w);
        for (const auto& b : boxesOf[w.form]) {
            for (const auto& v : hostileValues(b.kind, declared(b)))
                (b.kind == Kind::Number && v == kThreeDecimals && !whole(b) ? rounded : atBoxes).push_back({&b, v});
            if (auto limit = textsAtTheLimit(declared(b)); full && b.kind == Kind::Text && limit && !keys.count(b.box))
                atBoxes.push_back({&b, limit->first});
        }
        EXPECT_FALSE(atBoxes.empty()) << "the window binds no box";

        // Saves the probes in one row and looks at what each left: a refusal
        // in Chinese naming its field, or the value stored as the box shows it.
        auto saveAndLook = [&](const std::vector<Probe>& probes) {
            if (probes.empty()) return;
            ++saves;
            const std::string key = "77" + std::to_string(100000 + saves), n = std::to_string(saves);
            const std::string letters{static_cast<char>('A' + saves / 26 % 26), static_cast<char>('A' + saves % 26)};
            auto filled = [&](std::string text, const Probe& p) {
                for (const auto& [mark, by] : {std::pair<std::string, std::string>{"{key}", key},
                                               {"{n}", n},
                                               {"{9999}", std::to_string(9000 + saves % 1000)},
                                               {"{999}", std::to_string(900 + saves % 100)},
                                               {"{ab}", letters},
                                               {"{setting}", p.box->box.substr(3)}})
                    text = hosttest::replaced(text, mark, by);
                return text;
            };
            std::string save = opening + filled(w.fillIn, probes.front());
            for (const auto& p : probes)
                save += shown(p) + "set " + p.box->box + " " + hosttest::scriptWord(p.value) + "\n";
            save += w.save;
            runHere(visit->start, save);
            for (const auto& p : probes) {
                if (toldNaming(p.box->field)) continue;
                expectStoredAsShown(*p.box, p.value, one("select " + p.box->column + " from " + filled(w.row, p)),
                                    save + output);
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
            if (has("“" + p.box->box + "”（" + p.box->field + "）不可用")) shut.insert(p.box->box);
            else if (failed == leaveLine[j] && failed != setLine[j] && has("【" + p.box->field + "】"))
                refusesWhenSet.insert(p.box->box);
            else saveAndLook({p});
            first = probed[j] + 1;
        }
    }
}

// The entries of the table of saves that type a value and are not walked
// here, each with why.
constexpr std::pair<const char*, const char*> kNotWalked[] = {
    {"20080209 edit", "the settlement account is picked from a list of accounts, not typed"},
    {"20080207 save", "a cell of the function keys' grid: no column of its own to find the value in"},
    {"base 48 save", "a time picker, which takes a time of day or nothing"},
    {"20080110 save", "a cell of the settings' grid: each row is a setting of its own kind"},
    {"item save", "a cell of the prices' grid: no column of its own to find the value in"},
    {"20100107 award", "a cell of the points' grid: no column of its own to find the value in"},
    {"20100107 deduct", "a cell of the points' grid: no column of its own to find the value in"},
    {"20100107 gifts", "a cell of the gifts' grid: no column of its own to find the value in"},
    {"20100108 top-up", "a cell of the top-ups' grid: no column of its own to find the value in"},
    {"20100108 points", "a cell of the conversions' grid: no column of its own to find the value in"},
    {"20110726 upgrade", "the new card type is picked from a list, not typed"},
    {"acctctl profile", "a parameter of the account-control catalogue, not of the account set the walk reads"},
};

const char* whyNotWalked(const std::string& key) {
    for (const auto& [entry, why] : kNotWalked)
        if (key == entry) return why;
    return nullptr;
}

// The box an entry types its value into, as the window bound it to its
// column: on the form `open` last expects before the value, or on the
// window's first form; none for a box bound to no column.
std::optional<host::ColumnBox> boundBox(const hosttest::SaveEntry& e) {
    const std::string typed = hosttest::typedBox(e);
    std::string form;
    std::istringstream lines(e.open.substr(0, e.open.find("{v}")));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("expect form ", 0) == 0) form = line.substr(12);
    for (const auto& b : host::boxesBoundToColumns())
        if (b.box == typed && (form.empty() || b.form == form)) return b;
    return std::nullopt;
}

// Every entry of the table of saves whose clerk types a value: its walk
// played with each hostile value in place of the clerk's (one of them,
// a different one for each entry, unless RETAIL_HOSTILE_FULL is set).
TEST_F(HostileValues, EveryTypedSaveOfTheTableRefusesWhatItsColumnCannotHoldOrStoresItAsShown) {
    const bool full = std::getenv("RETAIL_HOSTILE_FULL") != nullptr;
    std::set<std::string> prepared;
    size_t walked = 0;
    for (const hosttest::SaveEntry& e : hosttest::saveEntries()) {
        const hosttest::SaveWindow* window = hosttest::saveWindowOf(e);
        if (!window || hosttest::typedBox(e).empty()) continue;
        SCOPED_TRACE(e.key);
        const std::string run = "run " + window->run;
        // Where every value is tried, a listed entry is opened too: once its
        // box is bound to a column, it is walked, and the list says so.
        if (const char* why = whyNotWalked(e.key)) {
            if (!full) continue;
            runHere(run, hosttest::replaced(e.open, "{v}", hosttest::scriptWord(e.values[0])));
            const auto box = boundBox(e);
            EXPECT_FALSE(box) << "listed as not walked (" << why << "), and its box " << box->box << " is bound to "
                              << box->table << "." << box->column;
            continue;
        }
        if (prepared.insert(window->run).second) {
            sqldb::Database db((shop / "data" / "retail.db").string());
            for (const std::string& sql : window->prepare) db.exec(sql);
        }
        // A box the window has not bound yet in this process is bound as it
        // opens: opened with the clerk's own value, which it does not save.
        auto box = boundBox(e);
        if (!box) {
            runHere(run, hosttest::replaced(e.open, "{v}", hosttest::scriptWord(e.values[0])));
            box = boundBox(e);
        }
        if (!box) {
            ADD_FAILURE() << "its box " << hosttest::typedBox(e)
                          << " is bound to no column: walk it, or list it as not walked with why\n"
                          << output;
            continue;
        }
        std::vector<std::string> values = hostileValues(box->kind, declared(*box));
        if (!full) values = {values[walked % values.size()]};
        else if (auto limit = textsAtTheLimit(declared(*box)); limit && box->kind == Kind::Text) {
            // Of another text than the walk of windows above saves: a window refuses a name already taken.
            std::string exact = limit->first;
            if (const size_t at = exact.find("中"); at != std::string::npos) exact.replace(at, 3, "文");
            values.push_back(exact);
        }
        ++walked;
        for (const std::string& value : values) {
            // The box's table as it was, put back after each value: the
            // next one meets the record (and the code) the walk expects.
            exec("drop table if exists hostile_kept");
            exec("create table hostile_kept as select * from " + box->table);
            exec("drop table if exists hostile_column");
            exec("create table hostile_column as select rowid as r, " + box->column + " as c from " + box->table);
            const std::string script =
                hosttest::replaced(e.open + e.save + e.confirm, "{v}", hosttest::scriptWord(value));
            runHere(run, script);
            if (!toldNaming(box->field)) {
                // What the save wrote to the column: the rows whose value is new or changed.
                const auto written = rows("select " + box->column + " from " + box->table +
                                          " where rowid in (select rowid from (select rowid, " + box->column +
                                          " from " + box->table + " except select r, c from hostile_column))");
                if (written.empty())
                    ADD_FAILURE() << box->box << ": " << value.substr(0, 40) << " was neither refused naming 【"
                                  << box->field << "】 nor stored\n"
                                  << script << output;
                else expectStoredAsShown(*box, value, written.front(), script + output);
            }
            exec("delete from " + box->table);
            exec("insert into " + box->table + " select * from hostile_kept");
            exec("drop table hostile_kept");
            exec("drop table hostile_column");
        }
    }
    EXPECT_GT(walked, 0u);
}

}  // namespace
