// The walk of every save of SaveCatalogue.h, window by window, in the
// real program on copies of the demo shop:
// - two clerks' processes at the terminal: the first reads the record and
//   types; the second saves over it; the first saves: refused as the table
//   says (or standing too, where nothing was read), what was typed still in
//   its window, which asks before it closes; a refused save writes nothing;
// - every journal and log row a save writes carries the login's user id, and
//   the rows the table names are written;
// - what the clerk is shown where the save asks to be confirmed (or at the
//   click) is what it wrote, and what the window shows after it is what is
//   stored;
// - the same window on a shop this user may not write: every save is told by
//   its cause, keeps what was typed and asks before the window closes;
// - each record a save names that the clerk chose, deleted or disabled by
//   another clerk before the save is confirmed, and the card of each money
//   and status write disabled, lost or deleted between the search and the
//   confirmation: refused, nothing written, what was typed kept.
// And the table itself: docs/saves.md is its rendering, and every write
// transaction of the tree belongs to an entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FormCatalogue.h"
#include "HostProgramTest.h"
#include "ProgramOnPipes.h"
#include "SaveCatalogue.h"
#include "sqldb/Database.h"
#include "ui/Script.h"

namespace {

namespace fs = std::filesystem;
using hosttest::SaveEntry;
using hosttest::SaveWindow;

constexpr const char* kPassword = "Pa55-w0rd!";

std::string withValue(std::string lines, const std::string& value) {
    for (size_t at = lines.find("{v}"); at != std::string::npos; at = lines.find("{v}", at + value.size()))
        lines.replace(at, 3, value);
    return lines;
}

// Script lines as a person types them at the terminal, which answers a
// dialog with a line and does not take "expect dialog" or "expect title":
// those become texts to find in what the program printed, in order.
struct TerminalLines {
    std::string typed;
    std::vector<std::string> shown;
};

TerminalLines forTheTerminal(const std::string& script) {
    TerminalLines t;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        const auto words = ui::ScriptInterpreter::tokenize(line);
        if (words.empty()) continue;
        if (words.size() >= 3 && words[0] == "expect" &&
            (words[1] == "dialog" || words[1] == "dialog-contains" || words[1] == "title")) {
            std::string shown = words[2];
            for (size_t i = 3; i < words.size(); ++i) shown += " " + words[i];
            t.shown.push_back(shown);
            continue;
        }
        t.typed += line + "\n";
    }
    return t;
}

// What went otherwise than `shown`, in order and with no failed command, in
// what a clerk's program printed; "" when all was so.
std::string faultOf(const std::string& printed, const std::vector<std::string>& shown) {
    std::string fault;
    if (printed.find("!!") != std::string::npos) fault += "a command failed; ";
    size_t at = 0;
    for (const auto& s : shown) {
        const size_t found = printed.find(s, at);
        if (found == std::string::npos) {
            fault += "\"" + s + "\" was not shown; ";
            continue;
        }
        at = found + s.size();
    }
    return fault;
}

// The lines that read the looks.
std::string readsOf(const std::vector<hosttest::Look>& looks) {
    std::string lines;
    for (const auto& look : looks) lines += "read " + look.read + "\n";
    return lines;
}

// The lines of a save with the looks read where it asks to be confirmed:
// before the answer to its first message, or, asking nothing, before its
// last click, the one that saves. "已保存" is the outcome, asked nothing.
std::string readAtTheQuestion(const std::string& save, const std::vector<hosttest::Look>& looks) {
    if (looks.empty()) return save;
    std::vector<std::string> lines;
    std::istringstream text(save);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    size_t at = lines.size();
    for (size_t i = 1; i < lines.size() && at == lines.size(); ++i)
        if (lines[i].rfind("answer ", 0) == 0 && lines[i - 1].rfind("expect dialog", 0) == 0 &&
            lines[i - 1] != "expect dialog 已保存")
            at = i;
    for (size_t i = lines.size(); i-- > 0 && at == lines.size();)
        if (lines[i].rfind("click ", 0) == 0) at = i;
    std::string read;
    for (size_t i = 0; i < lines.size(); ++i) read += (i == at ? readsOf(looks) : "") + lines[i] + "\n";
    return at == lines.size() ? readsOf(looks) + read : read;
}

// What each look read in a clerk's program, in order, where it printed
// "<read> = <value>" after its prompt; nothing for one it did not print.
std::vector<std::optional<std::string>> valuesRead(const std::string& printed,
                                                   const std::vector<const hosttest::Look*>& looks) {
    std::vector<std::optional<std::string>> values;
    size_t at = 0;
    for (const auto* look : looks) {
        std::optional<std::string> value;
        size_t first = std::string::npos, from = 0;
        for (const char* prompt : {"> ", "? "}) {
            const std::string mark = prompt + look->read + " = ";
            const size_t found = printed.find(mark, at);
            if (found < first) first = found, from = found + mark.size();
        }
        if (first != std::string::npos) {
            at = printed.find('\n', from);
            value = printed.substr(from, at - from);
        }
        values.push_back(value);
    }
    return values;
}

// A clerk at the terminal of `retail-host`, logged in as the demo user,
// who chose the window from the menu.
class Clerk {
public:
    // `runUnder`: the command the program runs under (as another user).
    Clerk(const SaveWindow& window, const fs::path& shop, const fs::path& settings,
          const std::vector<std::string>& runUnder = {})
        : program_({"--shop", shop.string(), "--user", "demo", "--terminal"}, settings.string(), kLimit, runUnder) {
        program_.type(kPassword);
        program_.type(window.run);
    }

    // Types the lines, then reads `control` and waits for its answer: what
    // the program printed meanwhile, its fault ("" none) in `fault`.
    std::string act(const std::string& script, const std::string& control, std::string& fault) {
        const TerminalLines t = forTheTerminal(script);
        const size_t from = program_.output().size();
        std::istringstream lines(t.typed);
        // The control's value is printed once for each look at it among the lines, and last for this read.
        int reads = 1;
        for (std::string line; std::getline(lines, line);) {
            program_.type(line);
            reads += line == "read " + control;
        }
        program_.type("read " + control);
        while (reads-- > 0)
            if (!program_.waitFor(control + " = ", 20)) {
                fault += "the program did not come back to " + control + "; ";
                break;
            }
        const std::string printed = program_.output().substr(from);
        fault += faultOf(printed, t.shown);
        return printed;
    }
    // Closes the window and leaves the program from its menu.
    int leave(const std::string& script, std::string& fault) {
        const TerminalLines t = forTheTerminal(script);
        const size_t from = program_.output().size();
        std::istringstream lines(t.typed);
        for (std::string line; std::getline(lines, line);) program_.type(line);
        program_.type("q");
        const int rc = program_.finish();
        fault += faultOf(program_.output().substr(from), t.shown);
        return rc;
    }
    const std::string& output() const { return program_.output(); }

private:
    // A whole window's walk; each step waits 20 s at most.
    static constexpr std::chrono::seconds kLimit{300};
    hosttest::ProgramOnPipes program_;
};

class SaveWalk : public hosttest::HostProgramTest, public testing::WithParamInterface<const SaveWindow*> {
protected:
    SaveWalk() : HostProgramTest("retail-host-savewalk") {}

    void SetUp() override {
        writeDemoSettings();
        copyDemoShop();
        {
            // One connection: a statement may leave a temporary table to the next.
            sqldb::Database db((shop / "data" / "retail.db").string());
            for (const std::string& sql : GetParam()->prepare) db.exec(sql);
        }
        demoUser_ = one("select FUserID from t_User where FName = 'demo'");
    }

    std::vector<const SaveEntry*> entries() const {
        std::vector<const SaveEntry*> of;
        for (const SaveEntry& e : hosttest::saveEntries())
            if (hosttest::saveWindowOf(e) == GetParam()) of.push_back(&e);
        return of;
    }

    // The last row of each journal and log table, asked at once.
    std::map<std::string, long> journalMarks() {
        std::string sql;
        for (const auto& j : hosttest::journalColumns())
            sql +=
                std::string(sql.empty() ? "select " : ", ") + "(select coalesce(max(rowid), 0) from " + j.table + ")";
        const auto last = journals_->query(sql);
        std::map<std::string, long> marks;
        size_t column = 0;
        for (const auto& j : hosttest::journalColumns()) marks[j.table] = std::stol(last.at(0, column++).toText());
        return marks;
    }
    // The rows written since `marks`: each as "table: user id", or as
    // "table(what): user id" where the table says what the row records; the
    // console's rows of a function opening or closing left out unless asked for.
    std::vector<std::string> journalRowsSince(const std::map<std::string, long>& marks, bool openings = true) {
        std::string sql;
        for (const auto& j : hosttest::journalColumns())
            sql += std::string(sql.empty() ? "" : " union all ") + "select '" + j.table + "', " +
                   (j.what ? std::string(j.what) : "''") + ", " + j.user + " from " + j.table + " where rowid > " +
                   std::to_string(marks.at(j.table));
        std::vector<std::string> written;
        const auto added = journals_->query(sql);
        for (size_t i = 0; i < added.rowCount(); ++i) {
            const std::string table = added.at(i, 0).toText(), recorded = added.at(i, 1).toText(),
                              user = added.at(i, 2).isNull() ? "NULL" : added.at(i, 2).toText();
            if (!openings && hosttest::isOpeningLog(recorded)) continue;
            written.push_back(table + (recorded.empty() ? "" : "(" + recorded + ")") + ": " + user);
        }
        return written;
    }
    // What is wrong with the journal rows of a save that stood: each carries
    // the login's user id, and each table the entry names has one.
    std::string journalFault(const SaveEntry& e, const std::vector<std::string>& written) {
        std::string fault;
        for (const auto& row : written)
            if (row.substr(row.find(": ") + 2) != demoUser_) fault += row + " is not the login's (" + demoUser_ + "); ";
        std::istringstream named(e.journal);
        for (std::string table; named >> table;) {
            if (table.back() == ',') table.pop_back();
            const bool found = std::any_of(written.begin(), written.end(), [&](const std::string& row) {
                return row.rfind(table + ": ", 0) == 0 || row.rfind(table + "(", 0) == 0;
            });
            if (!found) fault += "no row in " + table + "; ";
        }
        return fault;
    }

    // What runs the program: as nobody on a read-only shop.
    std::vector<std::string> runningAs() const {
        std::vector<std::string> words;
        std::istringstream line(runUnder);
        for (std::string w; line >> w;) words.push_back(w);
        return words;
    }

    // What is wrong with what a save showed: each look read as it was
    // confirmed must be what the save wrote, each read after it what is stored.
    std::string lookFault(const SaveEntry& e, const std::string& printed, const std::string& value) {
        std::vector<const hosttest::Look*> looks;
        for (const auto& l : e.confirmed) looks.push_back(&l);
        for (const auto& l : e.shown) looks.push_back(&l);
        const auto read = valuesRead(printed, looks);
        std::string fault;
        for (size_t i = 0; i < looks.size(); ++i) {
            const bool confirmed = i < e.confirmed.size();
            const auto rows = journals_->query(withValue(looks[i]->stored, value));
            const std::string stored = rows.rowCount() == 0 || rows.at(0, 0).isNull() ? "" : rows.at(0, 0).toText();
            if (!read[i]) fault += looks[i]->read + " was not read; ";
            else if (*read[i] != stored)
                fault += std::string(confirmed ? "confirmed " : "shown after the save: ") + looks[i]->read + " \"" +
                         *read[i] + "\", " + (confirmed ? "written" : "stored") + " \"" + stored + "\"; ";
        }
        return fault;
    }

    std::string demoUser_;
    // The shop's journals as the two clerks write them, read on one connection.
    std::optional<sqldb::Database> journals_;
};

TEST_P(SaveWalk, EveryEntryIsRefusedOverAnotherClerksSaveAndToldOnAReadOnlyShop) {
    const SaveWindow& window = *GetParam();
    const auto walked = entries();
    ASSERT_FALSE(walked.empty()) << window.run << " has no entry";

    // A window that closed at the end of an entry is opened again from the menu.
    const std::string again = window.reopens ? window.run + "\n" : "";

    // A shop this user may not write, as it was made ready: each save in turn.
    makeShopReadOnly();
    const std::string before = hosttest::fileText(shop / "data" / "retail.db");
    {
        Clerk clerk(window, shop, settingsFile(), runningAs());
        std::string fault;
        clerk.act("", window.home, fault);
        ASSERT_EQ(fault, "") << "the window did not open on a read-only shop\n" << clerk.output();
        for (const SaveEntry* e : walked) {
            SCOPED_TRACE(e->key);
            const std::string told = clerk.act(
                withValue(e->open + (e->readOnly.empty() ? e->save + hosttest::kReadOnlyTold + e->kept + e->close
                                                         : e->readOnly),
                          e->values[0]) +
                    again,
                window.home, fault);
            EXPECT_EQ(fault, "") << "on a read-only shop:\n" << told;
            if (!fault.empty()) break;
        }
        std::string left;
        EXPECT_EQ(clerk.leave(window.leave, left), 0) << clerk.output();
        EXPECT_EQ(left, "") << clerk.output();
    }
    EXPECT_EQ(hosttest::fileText(shop / "data" / "retail.db"), before);
    makeShopWritable();

    // Two clerks: the later save of each entry is A's.
    journals_.emplace((shop / "data" / "retail.db").string());
    // The account-control catalogue beside the account set, which the looks of its screen read.
    journals_->exec("attach database '" + (shop / "data" / "acctctl.db").string() + "' as acctctl");
    {
        Clerk a(window, shop, settingsFile()), b(window, shop, settingsFile());
        std::string fault;
        a.act("", window.home, fault);
        b.act("", window.home, fault);
        ASSERT_EQ(fault, "") << "the window did not open\n" << a.output() << b.output();
        for (const SaveEntry* e : walked) {
            SCOPED_TRACE(e->key);
            const std::string mine = e->values[0], theirs = e->values[1];
            std::string aRead, bSaved, aSaved;
            const std::string read = a.act(withValue(e->open, mine), e->control, aRead);
            EXPECT_EQ(aRead, "") << "clerk A could not read and type:\n" << read;
            auto marks = journalMarks();
            const std::string saved = b.act(withValue(e->open + readAtTheQuestion(e->save + e->confirm, e->confirmed) +
                                                          e->outcome + readsOf(e->shown) + e->saved,
                                                      theirs) +
                                                again,
                                            window.home, bSaved);
            EXPECT_EQ(bSaved, "") << "clerk B's save:\n" << saved;
            EXPECT_EQ(journalFault(*e, journalRowsSince(marks)), "") << saved;
            EXPECT_EQ(lookFault(*e, saved, theirs), "") << "what clerk B saw and what was saved:\n" << saved;
            marks = journalMarks();
            std::string later = e->save;
            if (e->refusal.empty()) later += e->confirm + e->outcome + e->saved;
            else {
                std::istringstream told(e->refusal);
                for (std::string message; std::getline(told, message);) {
                    // A window that tells it in a box of its own, not in a message.
                    if (message.rfind("expect ", 0) == 0) {
                        later += message + "\n";
                        continue;
                    }
                    const size_t answer = message.find(" => ");
                    const bool part = message.rfind("contains ", 0) == 0;
                    later += (part ? "expect dialog-" : "expect dialog ") + message.substr(0, answer) + "\nanswer " +
                             (answer == std::string::npos ? "OK" : message.substr(answer + 4)) + "\n";
                }
                later += e->kept + e->close;
            }
            const std::string refused = a.act(withValue(later, mine) + again, window.home, aSaved);
            EXPECT_EQ(aSaved, "") << "clerk A's later save:\n" << refused;
            if (!e->refusal.empty()) {
                EXPECT_EQ(journalRowsSince(marks, false), std::vector<std::string>{}) << "a refused save wrote";
            }
            // A clerk who went astray reads the next entry's lines as answers: the window stops here.
            if (!(aRead + bSaved + aSaved).empty()) break;
        }
        std::string aLeft, bLeft;
        EXPECT_EQ(a.leave(window.leave, aLeft), 0) << a.output();
        EXPECT_EQ(b.leave(window.leave, bLeft), 0) << b.output();
        EXPECT_EQ(aLeft + bLeft, "") << a.output() << b.output();
    }
}

// The script of an entry on a shop another process holds, from the first
// form: as on a read-only shop, told busy where that is told read-only.
std::string heldScript(const SaveEntry& e) {
    if (!e.busy.empty()) return e.busy;
    std::string lines =
        e.open + (e.readOnly.empty() ? e.save + hosttest::kReadOnlyTold + e.kept + e.close : e.readOnly);
    const std::string readOnly = "数据库只能读、不能写";
    for (size_t at = lines.find(readOnly); at != std::string::npos; at = lines.find(readOnly, at))
        lines.replace(at, readOnly.size(), hosttest::kBusyWords);
    return lines;
}

// Another process's write transaction held open on each of the shop's
// database files while it lives.
class HeldShop {
public:
    explicit HeldShop(const fs::path& shop) {
        for (const char* file : {"retail.db", "acctctl.db"}) {
            holders_.emplace_back(std::make_unique<sqldb::Database>((shop / "data" / file).string()));
            holders_.back()->exec("BEGIN IMMEDIATE");
        }
    }
    ~HeldShop() {
        for (auto& holder : holders_) holder->exec("ROLLBACK");
    }

private:
    std::vector<std::unique_ptr<sqldb::Database>> holders_;
};

// The line the terminal shows while the program waits for another writer.
constexpr const char* kWaitingLine = "（正在等待数据库：其他用户可能正在使用它）";

// The most waits for another writer that the program told within one step
// of the clerk's (the lines after one prompt and before the next).
size_t mostWaitsInAStep(const std::string& printed) {
    size_t most = 0, here = 0;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        for (size_t at = line.find("> "); at != std::string::npos; at = line.find("> ", at + 2)) here = 0;
        if (line.find(kWaitingLine) != std::string::npos) most = std::max(most, ++here);
    }
    return most;
}

// The clerk's program waits for another writer one second at most.
void waitOneSecondForAnotherWriter(const fs::path& settings) {
    std::ofstream(settings, std::ios::app) << "[HKCU\\Software\\Tessary\\Retail\\Host]\n\"LockWaitSeconds\"=1\n";
}

// The same window while another process holds the shop's database: each
// save is told busy within the lock wait (a second here, where each step of
// the clerk's waits 20 s at most), keeps what was typed and writes nothing.
TEST_P(SaveWalk, EveryEntryIsToldBusyWhileAnotherProcessHoldsTheShop) {
    const SaveWindow& window = *GetParam();
    const auto walked = entries();
    ASSERT_FALSE(walked.empty()) << window.run << " has no entry";
    const std::string again = window.reopens ? window.run + "\n" : "";
    waitOneSecondForAnotherWriter(settingsFile());
    journals_.emplace((shop / "data" / "retail.db").string());
    const auto marks = journalMarks();
    {
        HeldShop held(shop);
        Clerk clerk(window, shop, settingsFile());
        std::string fault;
        clerk.act("", window.home, fault);
        ASSERT_EQ(fault, "") << "the window did not open on a shop another process holds\n" << clerk.output();
        for (const SaveEntry* e : walked) {
            SCOPED_TRACE(e->key);
            const std::string told = clerk.act(withValue(heldScript(*e), e->values[0]) + again, window.home, fault);
            EXPECT_EQ(fault, "") << "on a shop another process holds:\n" << told;
            EXPECT_LE(mostWaitsInAStep(told), 1u) << "a step waited twice for another writer:\n" << told;
            if (!fault.empty()) break;
        }
        std::string left;
        EXPECT_EQ(clerk.leave(window.leave, left), 0) << clerk.output();
        EXPECT_EQ(left, "") << clerk.output();
    }
    EXPECT_EQ(journalRowsSince(marks, false), std::vector<std::string>{}) << "a save on a held shop wrote";
}

class HeldShopReports : public hosttest::HostProgramTest {
protected:
    HeldShopReports() : HostProgramTest("retail-host-heldreports") {}
};

// Every report of the catalogue, run from the menu of one clerk's program
// while another process holds the shop's database: each shows its rows
// without waiting for the other writer (its reading waits for no writer, its
// log row and its remembered filter are given up at once), and nothing is
// written.
TEST_F(HeldShopReports, EveryReportShowsItsRowsWithinTheLockWaitAndWritesNothing) {
    writeDemoSettings();
    copyDemoShop();
    waitOneSecondForAnotherWriter(settingsFile());
    sqldb::Database journal((shop / "data" / "retail.db").string());
    const auto lastLog = journal.query("select coalesce(max(rowid), 0) from t_HostLog").at(0, 0).toText();
    {
        HeldShop held(shop);
        hosttest::ProgramOnPipes clerk({"--shop", shop.string(), "--user", "demo", "--terminal"},
                                       settingsFile().string(), std::chrono::seconds(300));
        clerk.type(kPassword);
        for (const auto& visit : hosttest::reportVisits()) {
            const std::string report = std::string(visit.start).substr(std::string("run ").size());
            SCOPED_TRACE(report);
            const size_t from = clerk.output().size();
            clerk.type(report);
            for (const char* step : visit.steps) clerk.type(step);
            clerk.type("read lblName");
            // Each step waits 20 s at most: far beyond the lock wait, far short of a wait without one.
            ASSERT_TRUE(clerk.waitFor("lblName = ", 20)) << clerk.output().substr(from);
            const std::string shown = clerk.output().substr(from);
            EXPECT_EQ(shown.find("!!"), std::string::npos) << shown;
            // Its log row and its remembered filter are records beside it: given up, not waited for.
            EXPECT_EQ(shown.find(kWaitingLine), std::string::npos) << "the report waited for another writer:\n"
                                                                   << shown;
            clerk.type("click cmdClose");
        }
        clerk.type("q");
        EXPECT_EQ(clerk.finish(), 0) << clerk.output();
        // The shop's structure is current: opening it wrote nothing, so it waited for nobody.
        EXPECT_EQ(clerk.output().find("账套的结构没有能更新"), std::string::npos) << clerk.output();
    }
    EXPECT_EQ(journal.query("select coalesce(max(rowid), 0) from t_HostLog").at(0, 0).toText(), lastLog);
}

// Each record a save's write names that the clerk chose, taken away by
// another clerk (deleted, or disabled) between the choice and the
// confirmation: the save is refused saying so, writes nothing and keeps what
// was typed.
TEST_P(SaveWalk, ARecordChosenAndTakenAwayBeforeTheSaveIsConfirmedIsRefused) {
    const SaveWindow& window = *GetParam();
    std::vector<const SaveEntry*> walked;
    for (const SaveEntry* e : entries())
        if (!e->references.empty()) walked.push_back(e);
    if (walked.empty()) GTEST_SKIP() << window.run << ": no save of its walk writes a record the clerk chooses";
    const std::string again = window.reopens ? window.run + "\n" : "";
    journals_.emplace((shop / "data" / "retail.db").string());
    journals_->exec("attach database '" + (shop / "data" / "acctctl.db").string() + "' as acctctl");
    Clerk a(window, shop, settingsFile());
    std::string fault;
    a.act("", window.home, fault);
    ASSERT_EQ(fault, "") << "the window did not open\n" << a.output();
    for (const SaveEntry* e : walked) {
        for (const hosttest::GoneReference& r : e->references) {
            SCOPED_TRACE(e->key + ": " + r.what + " " + r.how);
            std::string chose, refused;
            const std::string read =
                a.act(withValue(e->open + r.choose, e->values[0]), r.control.empty() ? e->control : r.control, chose);
            EXPECT_EQ(chose, "") << "clerk A could not choose:\n" << read;
            // Another clerk, between the choice and the confirmation.
            for (const std::string& sql : r.gone) journals_->exec(sql);
            const auto marks = journalMarks();
            const std::string told =
                a.act(withValue((r.save.empty() ? e->save : r.save) + "expect dialog-contains " + r.told +
                                    "\nanswer OK\n" + (r.after.empty() ? e->kept + e->close : r.after),
                                e->values[0]) +
                          again,
                      window.home, refused);
            EXPECT_EQ(refused, "") << "the save with " << r.what << " " << r.how << ":\n" << told;
            EXPECT_EQ(journalRowsSince(marks, false), std::vector<std::string>{}) << "a refused save wrote";
            for (const std::string& sql : r.back) journals_->exec(sql);
            if (!(chose + refused).empty()) break;
        }
    }
    std::string left;
    EXPECT_EQ(a.leave(window.leave, left), 0) << a.output();
    EXPECT_EQ(left, "") << a.output();
}

std::string windowName(const testing::TestParamInfo<const SaveWindow*>& info) {
    std::string name;
    for (char c : info.param->run)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Windows, SaveWalk, testing::ValuesIn([] {
                             std::vector<const SaveWindow*> windows;
                             for (const SaveWindow& w : hosttest::saveWindows()) windows.push_back(&w);
                             return windows;
                         }()),
                         windowName);

TEST(SaveTable, TheDocumentIsTheTableRendered) {
    const fs::path page = fs::path(RETAIL_TREE) / "docs" / "saves.md";
    const std::string rendered = hosttest::renderSaveTable();
    if (std::getenv("RETAIL_WRITE_SAVE_TABLE")) std::ofstream(page, std::ios::binary) << rendered;
    EXPECT_EQ(hosttest::fileText(page), rendered)
        << "docs/saves.md is not SaveCatalogue.cpp's table: run this test with RETAIL_WRITE_SAVE_TABLE=1 to write it";
}

// Each entry is walked in its window or names the tests that prove it; an
// entry with values names the box they are typed into.
TEST(SaveTable, EveryEntryIsProvedOnceAndNamedOnce) {
    std::set<std::string> keys;
    for (const SaveEntry& e : hosttest::saveEntries()) {
        EXPECT_TRUE(keys.insert(e.key).second) << e.key << " twice";
        EXPECT_TRUE(hosttest::saveWindowOf(e) || !e.provedBy.empty())
            << e.key << ": walked in no window, proved by no test";
        // The box another test types its own values into.
        EXPECT_EQ(e.values[0].empty(), hosttest::typedBox(e).empty()) << e.key << ": " << hosttest::typedBox(e);
        // What the clerk is shown of a walked save is compared with what it wrote, or it says why not.
        if (hosttest::saveWindowOf(e)) {
            EXPECT_NE(e.confirmed.empty() && e.shown.empty(), e.unseen.empty())
                << e.key << ": " << (e.unseen.empty() ? "no look" : "looks, and why there are none");
        }
    }
}

// The name of the function a line defines, as the tree's style writes a
// definition: at the start of the line (qualified, Class::member, or a free
// function ending with its opening brace), or in a class's body four blanks
// in, ending with its opening brace; "" for another line.
std::string definedFunction(const std::string& line, const std::string& inClass) {
    const bool member =
        !inClass.empty() && line.rfind("    ", 0) == 0 && std::isalpha(static_cast<unsigned char>(line[4]));
    if (!member && (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0])))) return {};
    const size_t open = line.find('(');
    if (open == std::string::npos || line.find(';') < open || line.find('=') < open) return {};
    size_t start = open;
    while (start > 0 && (std::isalnum(static_cast<unsigned char>(line[start - 1])) || line[start - 1] == '_' ||
                         line[start - 1] == ':' || line[start - 1] == '~'))
        --start;
    const std::string name = line.substr(start, open - start);
    if (member) return line.back() == '{' && !name.empty() ? inClass + "::" + name : std::string();
    if (name.find("::") != std::string::npos) return name;
    // A free function of a namespace: its return type before its name.
    return line.back() == '{' && start > 0 && line[start - 1] == ' ' ? name : std::string();
}

// The functions of the tree's sources that open a write transaction (a
// host::WriteTransaction or the member windows' WriteUnit), found where the
// source declares one: each is named by an entry.
TEST(SaveTable, EveryWriteTransactionOfTheTreeBelongsToAnEntry) {
    const std::regex transaction(R"(\b(host::WriteTransaction|WriteUnit)\s+\w+\s*[({;])");
    std::set<std::string> named;
    for (const SaveEntry& e : hosttest::saveEntries()) {
        std::istringstream words(e.writers);
        for (std::string w; words >> w;) named.insert(w.back() == ',' ? w.substr(0, w.size() - 1) : w);
    }
    std::set<std::string> found;
    const fs::path tree(RETAIL_TREE);
    for (auto it = fs::recursive_directory_iterator(tree); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name == "build" || name == "tests" || name == "benchmarks" || name[0] == '.')) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->path().extension() != ".cpp" || name == "WriteTransaction.cpp" || name == "WriteUnit.cpp") continue;
        std::ifstream in(it->path());
        std::string function, inClass;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("class ", 0) == 0) inClass = line.substr(6, line.find_first_of(" :{", 6) - 6);
            else if (line.rfind("};", 0) == 0) inClass.clear();
            else if (std::string f = definedFunction(line, inClass); !f.empty()) function = f;
            if ((line.find("WriteTransaction") != std::string::npos || line.find("WriteUnit") != std::string::npos) &&
                std::regex_search(line, transaction))
                found.insert(function.empty() ? it->path().string() : function);
        }
    }
    ASSERT_FALSE(found.empty());
    for (const auto& f : found) EXPECT_TRUE(named.count(f)) << f << " writes and no entry of the table names it";
    for (const auto& n : named) EXPECT_TRUE(found.count(n)) << n << " is named by an entry and holds no write";
}

}  // namespace
