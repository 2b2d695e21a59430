// The console's entry: reading the host's parameters, what a failing
// function shows, the busy guard, the period text and the right checks the
// host may call directly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ConsoleStandIns.h"
#include "OutsideProgram.h"
#include "QelRetail/Application.h"
#include "QelRetail/ICData.h"
#include "automation/Registry.h"
#include "host/ReportCatalogue.h"
#include "system/ProgramLauncher.h"
#include "system/TemporarySettings.h"
#include "testsupport/FileArrival.h"
#include "ui/Session.h"
#include "ui/Terminal.h"

using automation::Variant;
using consoletest::ConsoleHost;
using consoletest::Recorder;

namespace {

// Turns a braced list of names and values into the dictionary callFunc() reads; an empty list
// gives an empty dictionary.
std::shared_ptr<lumo::Dictionary> params(std::initializer_list<std::pair<const char*, Variant>> entries) {
    auto d = lumo::Dictionary::create();
    for (const auto& [k, v] : entries) d->setItem(k, v);
    return d;
}

// Members are built from top to bottom and destroyed in reverse, so the settings and the scripted
// session exist before the host and the console and outlast them.
class CallFunc : public ::testing::Test {
protected:
    // The busy check after each call means that every test using this helper also tests that the
    // guard was released. When callFunc() throws, the check is not reached.
    void call(std::initializer_list<std::pair<const char*, Variant>> entries) {
        console_->callFunc(params(entries), host_.mainApp);
        EXPECT_FALSE(console_->busy());
    }

    sys::TemporarySettings settings_;
    ui::Session session_;
    ConsoleHost host_;
    std::shared_ptr<QelRetail::Application> console_ = std::make_shared<QelRetail::Application>();
};

// Covers a number that can't be parsed, a Null, a missing entry and a parameter that is no
// dictionary. Neither the host's journal nor the dialogs may show anything.
TEST_F(CallFunc, UnreadableParametersEndQuietly) {
    call({{"FUNCID", "abc"}});
    call({{"FUNCID", Variant::null()}});
    call({});
    console_->callFunc(Variant(42), host_.mainApp);  // no dictionary at all
    EXPECT_TRUE(host_.take().empty());
    EXPECT_TRUE(session_.dialogs().empty());
}

TEST_F(CallFunc, FunctionNumberIsTrimmed) {
    // The blanks around 20080104 must not matter: it still opens the bill of class type 1070002.
    call({{"FUNCID", " 20080104 "}});
    EXPECT_EQ(host_.take(), (std::vector<std::string>{"bill 1070002 mode 1 parent 0"}));
}

// Each text starts with "rpt" in some case but gives no id above 0. The FUNCID beside it would
// open a bill by itself, so an empty journal shows that it was not used.
TEST_F(CallFunc, AReportRequestIgnoresTheFunctionNumber) {
    host_.registry().add("QelReport.rpt", [this] {
        // Journalled so that merely creating the catalogue would already fail the check below.
        host_.journal.push_back("create QelReport.rpt");
        return std::make_shared<host::ReportCatalogue>();
    });
    for (const char* other : {"RPT0", "rpt", "Rptabc", "RPT-5"}) {
        call({{"OTHERPARAM", other}, {"FUNCID", "20080104"}});
        EXPECT_TRUE(host_.take().empty()) << other;
    }
}

// The right is checked before the component is created, so its line appears although the function
// fails. One scripted answer and one dialog mean the error is shown exactly once.
TEST_F(CallFunc, AComponentNotBuiltYetShowsItsErrorAndReturns) {
    session_.script("answer OK");
    call({{"FUNCID", "20100108"}});
    EXPECT_EQ(host_.take(), (std::vector<std::string>{"right 3819/120/32/QelRetail.DoOperate"}));
    ASSERT_EQ(session_.dialogs().size(), 1u);
    EXPECT_TRUE(session_.finished());
    // The console is usable again.
    call({{"FUNCID", "20080104"}});
    EXPECT_EQ(host_.take(), (std::vector<std::string>{"bill 1070002 mode 1 parent 0"}));
}

TEST_F(CallFunc, AFailingEntryCallIsShownAndTheComponentReleased) {
    // A weak pointer watches the component without holding it, so expired() below shows whether
    // the console let go of it after the error.
    std::weak_ptr<automation::Object> created;
    host_.registry().add("QelCardManage.Application", [&] {
        auto o = std::make_shared<Recorder>("QelCardManage.Application", host_.journal);
        o->memberFn("ShowForm", [](std::span<Variant>) -> Variant {
            automation::raise(0x80044048, "QelCardManage.Application.ShowForm", "已有业务发生或已被使用，不能删除！");
        });
        created = o;
        return o;
    });
    // The script expects the raised description word for word, then closes the dialog.
    session_.script("expect dialog 已有业务发生或已被使用，不能删除！\nanswer OK");
    call({{"FUNCID", "20100103"}});
    EXPECT_TRUE(session_.finished());
    EXPECT_TRUE(created.expired());
}

// std::out_of_range is not an AutomationError and has no error number, yet inside a running
// function it must still end in a dialog and not leave callFunc().
TEST_F(CallFunc, AFailureWithoutANumberIsShownToo) {
    host_.registry().add("QelCardManage.Application", [&] {
        auto o = std::make_shared<Recorder>("QelCardManage.Application", host_.journal);
        o->memberFn("ShowForm", [](std::span<Variant>) -> Variant { throw std::out_of_range("row 7 of 6"); });
        return o;
    });
    session_.script("answer OK");
    call({{"FUNCID", "20100104"}});
    EXPECT_TRUE(session_.finished());
    ASSERT_EQ(session_.dialogs().size(), 1u);
}

// ScriptFailure has to pass through the console's error handling. If it were shown as one more
// error, a broken test script could go unnoticed.
TEST_F(CallFunc, AScriptThatStopsIsNotSwallowed) {
    session_.script("click cmdNothing");  // no form is shown: the script fails inside the error dialog's wait
    EXPECT_THROW(call({{"FUNCID", "20100108"}}), ui::ScriptFailure);
}

TEST_F(CallFunc, TheEndOfTheTerminalsInputPassesTheConsole) {
    std::weak_ptr<automation::Object> created;
    host_.registry().add("QelCardManage.Application", [&] {
        auto o = std::make_shared<Recorder>("QelCardManage.Application", host_.journal);
        o->memberFn("ShowForm", [](std::span<Variant>) -> Variant {
            ui::MsgBox("请刷卡");  // waits for the person at the terminal
            return {};
        });
        created = o;
        return o;
    });
    // An empty stream is at its end on the first read, so the message box finds no answer waiting.
    std::istringstream closed;
    std::ostringstream shown;
    // Calls callFunc() directly, since the terminal run takes a function to execute; the busy
    // check is therefore repeated below.
    ui::runTerminal(closed, shown, [&] { console_->callFunc(params({{"FUNCID", "20100103"}}), host_.mainApp); });
    const std::string text = shown.str();
    EXPECT_NE(text.find("请刷卡"), std::string::npos) << text;
    EXPECT_NE(text.find("（输入结束，消息框关闭）"), std::string::npos) << text;
    // The first and the last match being the same place means one message box was printed, so
    // ending the input did not raise a second one.
    EXPECT_EQ(text.find("** message box"), text.rfind("** message box")) << "the stop was shown as an error: " << text;
    EXPECT_FALSE(console_->busy());
    EXPECT_TRUE(created.expired());
}

// The fault arises while a report is fetched, not inside a console function. Here a plain C++
// exception leaves callFunc(), whereas the one thrown from ShowForm above is shown in a dialog.
TEST_F(CallFunc, AFaultOutsideAFunctionIsNotDroppedAsAnError) {
    host_.registry().add("QelReport.rpt", [] {
        auto o = std::make_shared<automation::DynamicObject>("Rpt");
        o->property("NoFilter");
        o->on("GetRptByID", [](std::span<Variant>) -> Variant { throw std::out_of_range("report 5 of 4"); });
        return o;
    });
    EXPECT_THROW(call({{"OTHERPARAM", "RPT5"}}), std::out_of_range);
}

// Fails at the same place as the test before, but with an AutomationError, which is shown with its
// description and does not reach the caller.
TEST_F(CallFunc, AReportThatCannotBeOpenedSaysWhy) {
    host_.registry().add("QelReport.rpt", [] {
        auto o = std::make_shared<automation::DynamicObject>("Rpt");
        o->property("NoFilter");
        o->on("GetRptByID", [](std::span<Variant>) -> Variant {
            automation::raise(0x80044051, "QelReport.rpt.GetRptByID", "报表的定义读不出来。");
        });
        return o;
    });
    session_.script("expect dialog 报表的定义读不出来。\nanswer OK");
    call({{"OTHERPARAM", "RPT5"}});
    EXPECT_TRUE(session_.finished());
    ASSERT_EQ(session_.dialogs().size(), 1u);
}

// The counterpart of the failing case: after a call that succeeds, the console must not keep the
// component either.
TEST_F(CallFunc, ComponentsAreReleasedAfterTheirCall) {
    std::weak_ptr<automation::Object> created;
    host_.registry().add("QelMCBaseData.Application", [&] {
        auto o = std::make_shared<Recorder>("QelMCBaseData.Application", host_.journal);
        o->member("ShowBaseData");
        created = o;
        return o;
    });
    call({{"FUNCID", "20100101"}});
    EXPECT_TRUE(created.expired());
}

// The form calls the console again while its own call is still running, as a host menu could. The
// inner call must be dropped and not queued, so no bill line appears in the journal, either during
// the form or after it.
TEST_F(CallFunc, ASecondCallFromInsideARunningFormIsIgnored) {
    host_.registry().add("QelCardManage.Application", [&] {
        auto o = std::make_shared<Recorder>("QelCardManage.Application", host_.journal);
        o->memberFn("ShowForm", [&](std::span<Variant>) {
            EXPECT_TRUE(console_->busy());
            console_->callFunc(params({{"FUNCID", "20080104"}}), host_.mainApp);  // no bill opens
            return Variant();
        });
        return o;
    });
    call({{"FUNCID", "20100108"}});
    EXPECT_EQ(host_.take(), (std::vector<std::string>{"right 3819/120/32/QelRetail.DoOperate",
                                                      "QelCardManage.Application.ShowForm(5, 0)"}));
    // Another console object is not held up by this one.
    call({{"FUNCID", "20080104"}});
    EXPECT_EQ(host_.take().size(), 1u);
}

// The log raises error 429 on each write, and the function must go on as if nothing had happened.
TEST_F(CallFunc, AFailingTransactionLogDoesNotStopTheFunction) {
    host_.registry().add("QelMSystem.TransLog", [] {
        auto o = std::make_shared<automation::DynamicObject>("TransLog");
        o->on("WriteLog", [](std::span<Variant>) -> Variant { automation::raise(429, "TransLog", "not there"); });
        return o;
    });
    call({{"FUNCID", "20080101"}});
    auto lines = host_.take();
    // This TransLog journals nothing, so the right check and the program start are what remains.
    ASSERT_EQ(lines.size(), 2u);
    // rfind with position 0 can match at the start alone, which makes it a prefix test.
    EXPECT_EQ(lines[1].rfind("program ", 0), 0u);
    EXPECT_TRUE(session_.dialogs().empty());
}

// Goes through the registry and member names alone, as a late-bound host does, so a wrong program
// id or method name fails here.
TEST_F(CallFunc, LateBoundFromTheRegistry) {
    automation::ObjectPtr console = automation::CreateObject("QelRetail.Application");
    EXPECT_EQ(console->call("SubID").toString(), "super");
    console->call("OneTimeAlert");
    // The function number is passed as a number here, not as text; both forms must be accepted.
    console->call("CallFunc", params({{"FUNCID", 20080119}}), host_.mainApp);
    EXPECT_EQ(host_.take(), (std::vector<std::string>{"bill 1070012 mode 1 parent 0"}));
}

// The same question is asked twice with the service's answer switched in between. Two journal
// lines show that the second result was asked for again and not remembered.
TEST_F(CallFunc, AccessCheckHandsTheLoginAndShowFlagToTheService) {
    std::string props = host_.propsString;
    EXPECT_TRUE(console_->accessCheck(props, 16, 600, 2, "ZarRetail.DoOperate"));
    host_.grant = false;
    EXPECT_FALSE(console_->accessCheck(props, 16, 600, 2, "ZarRetail.DoOperate"));
    EXPECT_EQ(host_.take(),
              (std::vector<std::string>{"right 16/600/2/ZarRetail.DoOperate", "right 16/600/2/ZarRetail.DoOperate"}));
}

TEST_F(CallFunc, ReportRightsComeFromThePublicReportData) {
    host::registerReportCatalogue();
    std::string props = host_.propsString;
    // A variable and not a literal, because the check changes the text it is given.
    std::string rptId = "Rpt10801";
    int32_t access = 1;
    EXPECT_TRUE(console_->rptAccessCheck(props, rptId, access, "QelRetail.Rpt"));
    EXPECT_EQ(rptId, "10801");  // the caller's text loses its prefix
    // The number left after the prefix is cut, 10801, is what the right service is asked about,
    // under subsystem 3819.
    EXPECT_EQ(host_.take(), (std::vector<std::string>{"right 3819/10801/1/QelRetail.Rpt"}));
    std::string unknown = "Rpt99";
    // A report the catalogue does not know raises an error; it is not reported as a refused right.
    EXPECT_THROW(console_->rptAccessCheck(props, unknown, access, "QelRetail.Rpt"), automation::AutomationError);
}

// Outside programs.

TEST(OutsideProgram, ServerAndCatalogueFromTheLogin) {
    struct Case {
        const char* props;
        const char* server;
        const char* catalog;
    };
    // The second case has a closing brace stuck to the server and names no catalogue. In the third
    // the server directly follows the opening brace, and the catalogue "A}" is overwritten by the
    // later "B". The fourth names neither, so both stay empty.
    const Case cases[] = {
        {ConsoleHost::PropsString, "SHOPSRV", "RETAILSHOP"},
        {"ConnectString={Provider=SQLOLEDB.1;Data Source=(local)};UserID=1", "(local)", ""},
        {"ConnectString={Data Source=HQ;Initial Catalog=A};X=1;Initial Catalog=B", "HQ", "B"},
        {"UserID=1", "", ""},
    };
    for (const auto& c : cases) {
        auto db = QelRetail::shopDatabaseOf(c.props);
        EXPECT_EQ(db.server, c.server) << c.props;
        EXPECT_EQ(db.catalog, c.catalog) << c.props;
    }
    // An empty catalogue leaves the last "#" standing, so the number of fields does not change.
    EXPECT_EQ(QelRetail::programParameters(QelRetail::ProgramParameters::Shop, {"(local)", ""}), "零售版V4#(local)#");
    EXPECT_EQ(QelRetail::programParameters(QelRetail::ProgramParameters::DailyBalance, {"S", "C"}),
              "/Vesion=4.0/DB=C/Server=S");
}

TEST_F(CallFunc, AProgramNotConfiguredIsReported) {
    // An empty starter makes startOutsideProgram() use the launcher, for which this test
    // configures no command.
    QelRetail::setProgramStarter(nullptr);  // the real launcher of configured commands
    session_.script("answer OK");
    call({{"FUNCID", "20080101"}});
    // The log line is written before the program is started, so it is there even though the start
    // fails.
    EXPECT_EQ(host_.take(),
              (std::vector<std::string>{"right 80/1000/32/ZarRetail.DoOperate", "log SYS006 1 \"电子秤\""}));
    ASSERT_EQ(session_.dialogs().size(), 1u);
    EXPECT_NE(session_.dialogs()[0].request.text.find("文件未找到"), std::string::npos);  // error 53, file not found
}

// Runs a real script that writes each argument on a line of its own, so an argument split in two
// would show as an extra line.
TEST_F(CallFunc, AConfiguredProgramGetsItsParametersAsOneArgument) {
    QelRetail::setProgramStarter(nullptr);
    auto folder = settings_.folder();
    auto out = folder / "args.txt";
    auto script = folder / "record-args";
    {
        std::ofstream s(script);
        // The script writes to args.tmp and then renames it, so args.txt appears with its content
        // complete and the wait below can't end on a half-written file.
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (folder / "args.tmp").string()
          << "\"\nmv \"" << (folder / "args.tmp").string() << "\" \"" << out.string() << "\"\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // The path is quoted inside the command because the folder name may contain blanks. The
    // configured option comes first and the console's argument after it.
    sys::ProgramLauncher::configure("pricetag.exe", "\"" + script.string() + "\" --from-console");
    // "SHOP SRV" tests that a blank does not split the argument. The "$(touch x)" piece holds
    // neither key, so it must not turn up in the argument.
    host_.propsString =
        "ConnectString={Provider=SQLOLEDB.1;Data Source=SHOP SRV;Initial Catalog=RETAIL;$(touch x)};UserID=16";
    // Set up before the call, so a program that finishes quickly can't deliver its file unnoticed.
    testsupport::FileArrival arrived(out);
    call({{"FUNCID", "20080111"}});
    // The program runs on its own after callFunc() returns, so the file has to be waited for.
    ASSERT_TRUE(arrived.wait()) << "the program was not started";
    std::ifstream in(out);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "--from-console\n零售版V4#SHOP SRV#RETAIL\n");
    EXPECT_TRUE(session_.dialogs().empty());
}

// The period text.

TEST_F(CallFunc, RefreshPeriodStringFillsTheCacheAndTheStatusBar) {
    host_.registry().add("QelConnection.AppConnection", [] {
        auto o = std::make_shared<automation::DynamicObject>("AppConnection");
        // Answers "2013" to whatever SQL is executed, so the current year read by ICData is 2013.
        o->on("Execute", [](std::span<Variant>) -> Variant {
            auto rs = std::make_shared<automation::DynamicObject>("Recordset");
            auto field = std::make_shared<automation::DynamicObject>("Field");
            field->property("Value", "2013");
            rs->property("EOF", false);
            rs->on("Fields", [field](std::span<Variant>) { return Variant(field); });
            return rs;
        });
        return o;
    });
    host_.registry().add("QelMSystem.System", [] {
        auto o = std::make_shared<automation::DynamicObject>("System");
        o->on("ISStarted", [](std::span<Variant>) { return Variant(true); });
        return o;
    });
    auto panel = std::make_shared<automation::DynamicObject>("Panel");
    panel->property("Text");
    auto panels = std::make_shared<automation::DynamicObject>("Panels");
    // Knows just the key "period"; asking for another panel gives an empty value and would leave
    // the panel's text unset.
    panels->on("Item",
               [panel](std::span<Variant> a) { return a[0].toString() == "period" ? Variant(panel) : Variant(); });
    panels->defaultMember("Item");
    auto statusBar = std::make_shared<automation::DynamicObject>("StatusBar");
    statusBar->property("Panels", panels);
    host_.mainApp->member("StatusBar", statusBar);
    call({});  // the host hands the console its main object
    // An entry left from earlier under the same list name. The refresh must clear it and not
    // merely add its own beside it.
    host_.cache->setItem("Sys_PeriodStringList|old", "x");

    // The period string is the bare year; the refresh puts the system name and a colon in front of
    // it before storing it.
    EXPECT_EQ(console_->getPeriodString(), "2013");
    console_->refreshPeriodString();
    // The part after the bar is "super", the same text SubID() gives.
    EXPECT_EQ(host_.cache->item("Sys_PeriodStringList|super").toString(), "采购管理：2013");
    EXPECT_FALSE(host_.cache->lookup("Sys_PeriodStringList|old"));
    // The status bar panel must show the same text as the cache entry, so both are checked.
    EXPECT_EQ(panel->invokeByName("Text", automation::CallType::Get, {}).toString(), "采购管理：2013");
}

}  // namespace
