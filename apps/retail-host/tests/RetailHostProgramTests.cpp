// retail-host as a person runs it: making shops, logging in, the menu.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ClerkWords.h"
#include "ComponentRegistry.h"
#include "HostProgramTest.h"
#include "QelRetail/ConsoleFunctions.h"
#include "sqldb/Database.h"
#include "ui/Printing.h"

namespace {

namespace fs = std::filesystem;

using hosttest::fileText;

// Runs the host with a command line and typed input, then checks the exit code, the printed text
// and the files left in the shop folder. Tests that need only a working shop copy the demo; those
// about making shops go through init.
class RetailHost : public hosttest::HostProgramTest {
protected:
    RetailHost() : HostProgramTest("retail-host") {}

    void SetUp() override { writeDemoSettings("\"ShopName\"=\"测试门店\"\n"); }

    // Splits the output at newlines for the checks that look at single lines: a blank line stays
    // as an empty string, and the final newline adds no extra entry.
    std::vector<std::string> lines() const {
        std::vector<std::string> all;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }
};

// Makes a shop with init, then opens it without naming it and goes through login, help and quit in
// one run.
TEST_F(RetailHost, InitThenLoginListFromTheConsolesTableHelpAndQuit) {
    ASSERT_EQ(initDemo(), 0) << output;
    EXPECT_TRUE(has("测试门店"));
    EXPECT_TRUE(has("retail-host password administrator")) << "init tells how to give the administrator a password";
    EXPECT_TRUE(fs::exists(shop / "data" / "retail.db"));
    EXPECT_TRUE(fs::exists(shop / "data" / "acctctl.db"));

    ASSERT_EQ(run("", "demo\nPa55-w0rd!\nhelp\nq\n"), 0) << output;  // the shop made last opens
    EXPECT_TRUE(has("欢迎，demo")) << output;
    // Every function of the console's own table, with its own caption.
    for (const auto& f : QelRetail::consoleFunctions())
        EXPECT_TRUE(has(std::to_string(f.funcId) + "  " + f.caption)) << f.funcId << "\n" << output;
    EXPECT_TRUE(has("rpt报表号")) << "help at the menu";
    EXPECT_EQ(count("零售控制台的功能（"), 1u) << "the list is shown once, then on request";
    // Measured by ui::displayWidth and not by size(): a Chinese character takes three bytes in
    // UTF-8, so a byte count would refuse lines that fit in 80 columns.
    for (const auto& line : lines()) EXPECT_LE(ui::displayWidth(line), 80) << line;
    EXPECT_EQ(run("help", ""), 0);
    for (const auto& line : lines()) EXPECT_LE(ui::displayWidth(line), 80) << line;
    EXPECT_EQ(output.find("Pa55-w0rd!"), std::string::npos) << "the password is never shown";
    // Searches the raw bytes of the database file, so the check does not depend on which table or
    // column might hold the password.
    EXPECT_EQ(fileText(shop / "data" / "retail.db").find("Pa55-w0rd!"), std::string::npos) << "nor stored in the clear";
}

// Each command line of the usage has its own explanation under it; a part
// of a name that several functions hold lists them to choose from.
TEST_F(RetailHost, HelpExplainsEachCommandAndAnAmbiguousNameListsItsFunctions) {
    EXPECT_EQ(run("help", ""), 0);
    const auto all = lines();
    // Answers the line after the first one that contains the command, so the text passed in must
    // be specific enough to skip earlier mentions. An unknown command, or one on the last line,
    // gives an empty string, which then fails the comparison.
    auto explanationOf = [&](const std::string& command) {
        auto at = std::find_if(all.begin(), all.end(),
                               [&](const std::string& l) { return l.find(command) != std::string::npos; });
        // The end is tested first, because at + 1 must not be formed from all.end().
        return at == all.end() || at + 1 == all.end() ? std::string() : *(at + 1);
    };
    EXPECT_EQ(explanationOf("run item NUMBER --script"), "      登录后按脚本运行一个物料的条形码和价格窗体");
    EXPECT_EQ(explanationOf("run rptNNNNN --script"), "      登录后按脚本运行一张报表（筛选、翻页、钻取、打印、导出）");

    copyDemoShop();
    EXPECT_EQ(run(shopArgument(), "demo\nPa55-w0rd!\n会员\nq\n"), 0) << output;
    const size_t answer = output.find("个功能的名称含有“会员”");
    // Stops here when the heading is missing, since substr with npos would throw instead of
    // showing the output.
    ASSERT_NE(answer, std::string::npos) << output;
    // Only the text from the heading on is searched, so that captions printed earlier cannot
    // satisfy the checks below.
    const std::string listed = output.substr(answer);
    int matching = 0;
    const auto functions = QelRetail::consoleFunctions();
    for (size_t i = 0; i < functions.size(); ++i) {
        if (std::string(functions[i].caption).find("会员") == std::string::npos) continue;
        ++matching;
        // The number in front is the position in the whole table counted from 1, not among the
        // matches: a match at index 6 is listed as 7, followed by its function number and caption.
        EXPECT_NE(listed.find(std::to_string(i + 1) + "  " + std::to_string(functions[i].funcId) + "  " +
                              functions[i].caption),
                  std::string::npos)
            << functions[i].caption << "\n"
            << listed;
    }
    // Shows that the word really is ambiguous, and that the loop above checked something.
    EXPECT_GT(matching, 1);
}

// The six typed lines are three pairs of name and password. All three causes must give the same
// sentence, and the output must not reveal that the administrator has no password yet.
TEST_F(RetailHost, EveryFailedLoginGetsTheSameAnswerAndEndsNonZero) {
    copyDemoShop();
    // A wrong password, an unknown user, a user without a password.
    EXPECT_EQ(run(shopArgument(), "demo\nx\nnobody\ny\nadministrator\nz\n"), 1) << output;
    EXPECT_EQ(count("用户名或密码不正确。"), 3u) << output;
    EXPECT_FALSE(has("administrator 还没有")) << output;
    EXPECT_TRUE(has("登录失败"));

    EXPECT_EQ(run(shopArgument(), "demo\nx\n"), 1) << "the input ended after a failed try: " << output;
    // Input that ends before any attempt is an ordinary exit with 0, unlike the run above, where a
    // failed try came first.
    EXPECT_EQ(run(shopArgument(), ""), 0) << output;
    // With --user the first typed line is already the password; the input then ends at the menu,
    // which also counts as a normal end.
    EXPECT_EQ(run(shopArgument() + " --user demo", "Pa55-w0rd!\n"), 0) << output;
    EXPECT_TRUE(has("输入结束")) << output;
}

// Runs the same password command twice for the same user, with the group row deleted in between,
// so the membership alone decides between success and refusal.
TEST_F(RetailHost, TheDemoUserGivesTheAdministratorAPassword) {
    copyDemoShop();
    // The typed lines are the demo user's own password, then the new password and its repetition.
    EXPECT_EQ(run("password administrator " + shopArgument() + " --user demo", "Pa55-w0rd!\nnew-one\nnew-one\n"), 0)
        << output;
    EXPECT_EQ(run(shopArgument(), "administrator\nnew-one\nq\n"), 0) << output;
    EXPECT_TRUE(has("欢迎，administrator")) << output;
    // A user outside the administrators' groups sets no other user's password.
    sqldb::Database((shop / "data" / "retail.db").string())
        .exec("delete from t_Group where FUserID = 1001 and FGroupID = 1");
    EXPECT_EQ(run("password administrator " + shopArgument() + " --user demo", "Pa55-w0rd!\nx\nx\n"), 1) << output;
    EXPECT_TRUE(has("只有管理员组的用户")) << output;
    // Input that ends before the login sets nothing, and says so by its exit code.
    EXPECT_EQ(run("password administrator " + shopArgument() + " --user demo", ""), 1) << output;
    EXPECT_EQ(run("password administrator " + shopArgument(), ""), 1) << output;
}

TEST_F(RetailHost, InitAsksForTheAdministratorsPasswordWithoutTheDemo) {
    // The first pair of passwords differs and the second agrees, so init has to ask again after a
    // mismatch and still end with 0.
    EXPECT_EQ(run("init '" + shop.string() + "' --role head-office", "one\ntwo\nsecret\nsecret\n"), 0) << output;
    EXPECT_TRUE(has("两次输入的密码不一致"));
    // The head office role keeps its account set in hqretail.db, where the other shops here have
    // retail.db.
    EXPECT_TRUE(fs::exists(shop / "data" / "hqretail.db"));
    EXPECT_EQ(run(shopArgument(), "administrator\nsecret\nq\n"), 0) << output;
    EXPECT_TRUE(has("总部")) << output;
    EXPECT_TRUE(has("欢迎，administrator")) << output;

    EXPECT_EQ(run("init '" + shop.string() + "'", ""), 1) << "a shop is not made twice";
    EXPECT_TRUE(has("已经有门店")) << output;
}

// Makes two shops one after the other and then starts with an empty command line: the name in the
// output shows which of them was opened.
TEST_F(RetailHost, TheShopMadeLastOpensWithoutShop) {
    ASSERT_EQ(initDemo(), 0) << output;
    fs::path second = dir.path() / "second";
    ASSERT_EQ(run("init '" + second.string() + "' --demo --demo-settings '" + (dir.path() / "demo.settings").string() +
                      "' --name 第二家",
                  ""),
              0)
        << output;
    EXPECT_EQ(run("", "demo\nPa55-w0rd!\nq\n"), 0) << output;
    EXPECT_TRUE(has("门店“第二家”")) << output;
}

// Help is asked the same way after every command: the usage, and nothing done.
TEST_F(RetailHost, EveryCommandTakesHelp) {
    // Ten commands with two spellings make twenty runs. The empty command checks the bare options,
    // and the commands with an argument check that help wins over carrying them out.
    for (const char* command :
         {"", "init", "init DIR", "run", "run 20100102", "password", "sync", "functions", "acctctl-service", "help"})
        for (const char* asked : {"--help", "-h"}) {
            const std::string line = std::string(command) + " " + asked;
            EXPECT_EQ(run(line, ""), 0) << line << "\n" << output;
            EXPECT_TRUE(has("用法:") && has("retail-host init DIR")) << line << "\n" << output;
            EXPECT_FALSE(has("没有这个选项")) << line << "\n" << output;
        }
    // "init DIR" was run with DIR as a literal name, so a folder of that name would mean that
    // asking for help had made a shop.
    EXPECT_FALSE(fs::exists(dir.path() / "DIR"));
}

// A command line the program cannot take is refused quoting what was typed,
// so that the clerk's words are never read as the message's own.
TEST_F(RetailHost, AWrongCommandLineIsRefusedQuotingWhatWasTyped) {
    // Each command line is paired with the text that must quote the offending word: an extra
    // argument in the first, a function number that is no integer in the second.
    const std::pair<const char*, const char*> cases[] = {
        {"sync now", "多余的参数: “now”"},
        {"run abc --script x", "必须是整数: “abc”"},
    };
    for (const auto& [line, said] : cases) {
        EXPECT_EQ(run(line, ""), 2) << line << "\n" << output;
        EXPECT_TRUE(has(said)) << line << "\n" << output;
        // Only the first line, the refusal itself, goes to the wording check. Should the output
        // have no newline, find gives npos and substr keeps all of it.
        const std::string first = output.substr(0, output.find('\n'));
        EXPECT_EQ(hosttest::clerkWordsFault({ui::MessageRoad::CommandLine, "chs", "", first}), "") << first;
    }
}

TEST_F(RetailHost, InitChecksEverythingBeforeMakingAnything) {
    // Each case has one bad value, so the message can be tied to it. The branch number 1234567 is
    // one digit over the limit of six, the branch id 0 is just below the smallest positive
    // integer, and the last name holds a real line break.
    struct Case {
        std::string arguments;
        std::string said;
    } cases[] = {
        {"--role branch-shared --head-office '(local)/RETAIL'", "总部数据库不能是门店自己的账套"},
        {"--role branch-shared --head-office 'localhost/acctctl'", "总部数据库不能是门店自己的账套"},
        {"--role branch-shared --head-office 'HQ/X;Provider=SQLite'", "--head-office 的格式是"},
        {"--role branch-shared --head-office 'HQ/A/B'", "--head-office 的格式是"},
        {"--role branch --branch-number 'north'", "分店编号是 1 到 6 位数字"},
        {"--role branch-shared --branch-number 1234567", "分店编号是 1 到 6 位数字"},
        {"--role branch --branch-id 0", "分店 ID 是正整数"},
        {"--name 'two\nlines'", "门店名称不能含有换行"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(initDemo(c.arguments), 1) << c.arguments << "\n" << output;
        EXPECT_TRUE(has(c.said)) << c.arguments << "\n" << output;
        // The folder must be absent after each case; this also lets the next one start from the
        // same clean path.
        EXPECT_FALSE(fs::exists(shop)) << c.arguments;
    }
    // A damaged settings file of the user is found before the shop is made.
    std::ofstream(settingsFile()) << "[HKCU\\Software\\Tessary\\Retail\\Host]\n\"ShopFolder\"=\"unterminated\n";
    std::string damaged = fileText(settingsFile());
    EXPECT_EQ(initDemo(), 1) << output;
    EXPECT_TRUE(has("用户设置文件")) << output;
    EXPECT_FALSE(has("已建立门店")) << output;
    EXPECT_FALSE(fs::exists(shop));
    // Equal bytes show that the refused init neither repaired the file nor added an entry of its
    // own.
    EXPECT_EQ(fileText(settingsFile()), damaged);
    // Opening a shop with it names the file in the user's language, the parser's text as the detail.
    EXPECT_EQ(run("--user demo", "Pa55-w0rd!\n"), 1) << output;
    EXPECT_TRUE(has("设置文件 " + settingsFile().string() + " 已经损坏")) << output;
    EXPECT_TRUE(has("详细信息: 75 Settings file " + settingsFile().string() + " line 2")) << output;
    EXPECT_EQ(fileText(settingsFile()), damaged);
}

// A lock wait written as a fraction or as text is refused by what was
// written, said where the shop opens, and the program goes on waiting 30 s;
// the rest of the settings file stands.
TEST_F(RetailHost, ALockWaitThatIsNoWholeNumberIsSaidAndTheProgramGoesOn) {
    copyDemoShop();
    // One value is a number with a fraction, the other a text whose digits would be within the
    // range: both the type and the wholeness of the value are checked.
    for (const char* written : {"2.5", "\"5\""}) {
        SCOPED_TRACE(written);
        // Appended, so the second pass adds another section of the same name after the first, and
        // the message is expected to quote the later value.
        std::ofstream(settingsFile(), std::ios::app)
            << "[HKCU\\Software\\Tessary\\Retail\\Host]\n\"LockWaitSeconds\"=" << written << "\n";
        EXPECT_EQ(run(shopArgument(), "demo\nPa55-w0rd!\nq\n"), 0) << output;
        // The quotation marks belong to the settings syntax and not to the value, so the message
        // shows the text "5" as a plain 5.
        const std::string value = std::string(written) == "2.5" ? "2.5" : "5";
        EXPECT_TRUE(has("设置中等待其他用户的秒数“" + value + "”不是 1 到 3600 之间的整数，没有用它：最多等待 30 秒。"))
            << output;
        EXPECT_TRUE(has("欢迎，demo")) << output;
    }
}

// Three kinds of wrong content: an empty file, a text without the SQLite header, and a file that
// has the header but junk behind it. Each must be refused before the login and left byte for byte
// as it was.
TEST_F(RetailHost, AFileThatIsNoAccountSetIsRefusedUntouched) {
    copyDemoShop();
    fs::path file = shop / "data" / "retail.db";
    // The 15 characters and a zero byte form SQLite's 16-byte header string; with 4080 more the
    // file has 4096 bytes. The zero is added as a string of its own because a literal converted
    // from const char* would end at it.
    std::string malformed = "SQLite format 3" + std::string(1, '\0') + std::string(4080, 'x');
    for (const std::string& content : {std::string(), std::string("not a database"), malformed}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        EXPECT_EQ(run(shopArgument(), "demo\nPa55-w0rd!\nq\n"), 1) << output;
        EXPECT_TRUE(has("没有打开，也没有改动它")) << output;
        EXPECT_FALSE(has("用户名")) << "refused before the login: " << output;
        EXPECT_EQ(fileText(file), content);
    }
    // Checked after the loop because it concerns the last content, the one that carries a valid
    // header string.
    EXPECT_TRUE(has("详细信息: ")) << "the engine's error as detail: " << output;
}

TEST_F(RetailHost, AReadOnlyShopOpensToLook) {
    copyDemoShop();
    fs::path file = shop / "data" / "retail.db";
    // Read before the shop is made read-only and compared after the run, so any change to the file
    // would show.
    std::string before = fileText(file);
    makeShopReadOnly();
    // After the login, 4 opens the menu's fourth function, the next line answers its dialog, and q
    // leaves.
    EXPECT_EQ(run(shopArgument(), "demo\nPa55-w0rd!\n4\nanswer OK\nq\n"), 0) << output;
    EXPECT_TRUE(has("以只读方式打开")) << output;
    EXPECT_TRUE(has("欢迎，demo")) << output;
    EXPECT_TRUE(has("这次打开请求没有记录")) << "nothing can be written: " << output;
    EXPECT_EQ(fileText(file), before);
    // In write-ahead mode SQLite keeps its log beside the database under this name, so its absence
    // is a further sign that nothing was written.
    EXPECT_FALSE(fs::exists(shop / "data" / "retail.db-wal"));
    // The checks above are EXPECTs, which do not leave the test, so write access is given back
    // even when one of them fails.
    makeShopWritable();
}

TEST_F(RetailHost, EnglishByTheUsersSettingWithTheEnginesErrorsAsDetail) {
    copyDemoShop();
    std::ofstream(settingsFile(), std::ios::app) << "[HKCU\\Software\\Tessary\\Retail]\n\"Language\"=\"en\"\n";
    // The input ends inside the form: said once, in English.
    EXPECT_EQ(run(shopArgument(), "demo\nPa55-w0rd!\nhelp\n零售参数设置\nhelp\n"), 0) << output;
    EXPECT_TRUE(has("Welcome, demo.")) << output;
    for (const auto& line : lines()) EXPECT_LE(ui::displayWidth(line), 80) << line;
    EXPECT_TRUE(has("20100108  Stored value")) << output;
    EXPECT_TRUE(has("== frmRetailConfig")) << "found by its Chinese caption: " << output;
    EXPECT_TRUE(has("(Type ui commands to work the form; help lists them, q closes the form.)")) << output;
    EXPECT_TRUE(has("Commands:")) << output;
    EXPECT_TRUE(has("q closes the form.")) << output;
    // Equal first and last positions mean at most one occurrence; two npos would be equal too,
    // which is why the next line asks that the text is there at all.
    EXPECT_EQ(output.find("(end of input)"), output.rfind("(end of input)")) << output;
    EXPECT_TRUE(has("(end of input)")) << output;
    EXPECT_FALSE(has("输入结束")) << output;

    std::ofstream(shop / "data" / "retail.db", std::ios::binary | std::ios::trunc) << "";
    EXPECT_EQ(run(shopArgument(), ""), 1) << output;
    EXPECT_TRUE(has("is not an account set")) << output;
    // The emptied database still counts as a shop for init, which must refuse the folder and not
    // make a new shop over it.
    EXPECT_EQ(run("init '" + shop.string() + "'", ""), 1) << output;
    EXPECT_TRUE(has("There is a shop in")) << output;
    EXPECT_EQ(run("help", ""), 0);
    EXPECT_TRUE(has("Usage:")) << output;
    for (const auto& line : lines()) EXPECT_LE(ui::displayWidth(line), 80) << line;
}

// Makes a branch that shares stored-value cards, then compares the profile rows and the cards in
// the two databases. HQ/CENTRAL on the command line becomes the file hq/central.db in the shop's
// data folder.
TEST_F(RetailHost, ABranchSharingCardsGetsItsHeadOfficeDatabase) {
    ASSERT_EQ(initDemo("--role branch-shared --branch-number 02 --branch-id 12 --head-office HQ/CENTRAL"), 0) << output;
    EXPECT_TRUE(fs::exists(shop / "data" / "hq" / "central.db"));
    sqldb::Database db((shop / "data" / "retail.db").string());
    auto value = [&](const char* category, const char* key) {
        return db
            .query("select FValue from t_SystemProfile where FCategory = ? and FKey = ?",
                   std::vector<sqldb::Value>{category, key})
            .at(0, 0)
            .toText();
    };
    EXPECT_EQ(value("VIP", "PosSavingServerDb"), "HQ/CENTRAL/sa/");
    EXPECT_EQ(value("VIP", "SVCardShareType"), "1");
    // Kept as text: the leading zero of 02 would be lost in a number.
    EXPECT_EQ(value("IC", "g_branch_no"), "02");
    // Shared stored-value cards: head office holds the same cards with the same balances and points.
    auto cards = [](sqldb::Database& database) {
        // Sorted by card so that the two databases can be compared row by row, whatever order the
        // rows are stored in.
        const auto set =
            database.query("select FCardId, FResidualAmt, FAccNum, FDecNum from T_Pos_VipRecord order by FCardId");
        std::vector<std::string> rows;
        for (size_t i = 0; i < set.rowCount(); ++i)
            rows.push_back(set.at(i, 0).toText() + " " + set.at(i, 1).toText() + " " + set.at(i, 2).toText() + " " +
                           set.at(i, 3).toText());
        return rows;
    };
    sqldb::Database headOffice((shop / "data" / "hq" / "central.db").string());
    auto branchCards = cards(db);
    // Makes sure the comparison that follows is about a real set of cards and not two empty lists.
    EXPECT_GT(branchCards.size(), 1000u);
    EXPECT_EQ(branchCards, cards(headOffice));
    EXPECT_EQ(run(shopArgument(), "demo\nPa55-w0rd!\nq\n"), 0) << output;
    EXPECT_TRUE(has("与总部共享储值卡")) << output;
}

TEST_F(RetailHost, RunsOneFunctionDrivenByAScript) {
    copyDemoShop();
    // The script fails unless a dialog with this number appears, so exit code 0 means that the
    // function really ran.
    std::ofstream(dir.path() / "bill.script") << "expect dialog-contains 1070002\nanswer OK\n";
    int rc =
        run("run 20080104 --script '" + (dir.path() / "bill.script").string() + "' " + shopArgument() + " --user demo",
            "Pa55-w0rd!\n");
    // What the run can do depends on the components registered in the build: without QelRetail the
    // right result is exit code 3 and the name of the class that could not be had, with it a
    // completed script.
    const auto& built = retailhost::registeredComponents();
    if (std::find(built.begin(), built.end(), "QelRetail") == built.end()) {
        EXPECT_EQ(rc, 3) << output;
        EXPECT_TRUE(has("QelRetail.Application")) << output;
    } else {
        EXPECT_EQ(rc, 0) << output;
    }
    // The script exists and can be read, so the refusal with 2 is due to the function number
    // alone.
    EXPECT_EQ(run("run 99 --script '" + (dir.path() / "bill.script").string() + "'", ""), 2);
}

// A script that is a folder, or that is not there, runs nothing and says why:
// never a run of no commands that ends as if it had done its work.
TEST_F(RetailHost, AScriptThatIsAFolderOrMissingIsRefusedByItsCause) {
    copyDemoShop();
    const struct {
        std::string script;
        const char* cause;
    } cases[] = {
        {dir.path().string(), "它是一个文件夹，不是脚本文件。"},
        {(dir.path() / "no-such.script").string(), "详细信息: "},
    };
    // The password is typed as for a normal run; the absence of a welcome shows that the script is
    // checked before anyone is logged in.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(run("run 20100101 --script '" + c.script + "' " + shopArgument() + " --user demo", "Pa55-w0rd!\n"), 2)
            << output;
        EXPECT_TRUE(has("无法读取脚本: " + c.script)) << output;
        EXPECT_TRUE(has(c.cause)) << output;
        EXPECT_FALSE(has("欢迎")) << output;
    }
}

}  // namespace
