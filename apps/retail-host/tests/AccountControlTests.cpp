// The account-control service in the host program: the scripted screen on
// the demo shop, and the local service process that other processes reach.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>

#include "HostProgramTest.h"
#include "Sorvin123/Registration.h"
#include "Sorvin123/ServiceSettings.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "lumo/Dictionary.h"
#include "remoting/LocalSocket.h"
#include "remoting/Messages.h"
#include "remoting/RemoteObject.h"
#include "sqldb/Database.h"
#include "system/SettingsStore.h"
#include "vb/Gbk.h"

namespace {

namespace fs = std::filesystem;
using automation::Variant;

class AccountControlInTheHost : public hosttest::HostProgramTest {
protected:
    AccountControlInTheHost() : HostProgramTest("retail-host-acctctl") {}

    // What XDG_STATE_HOME was before the test (the test program's own place).
    const std::string stateBefore_ = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";

    void SetUp() override {
        // The log and the user dictionary of the programs started here stay in the test's folder.
        ::setenv("XDG_STATE_HOME", (dir.path() / "state").c_str(), 1);
        ::setenv("RETAIL_DRIVES_DIR", (dir.path() / "drives").c_str(), 1);
        writeDemoSettings();
        copyDemoShop();
        // What init wrote into the user's settings besides the shop.
        sys::SettingsStore(dir.path() / "settings")
            .setValue(Sorvin123::kServiceKey, Sorvin123::kCompanyPasswordKeyValue,
                      std::string(Sorvin123::kCompanyPasswordKey));
    }
    void TearDown() override {
        stopService();
        ::setenv("XDG_STATE_HOME", stateBefore_.c_str(), 1);
        ::unsetenv("RETAIL_DRIVES_DIR");
    }

    std::string script(const std::string& text) {
        auto p = dir.path() / "acctctl.script";
        std::ofstream(p) << text;
        return p.string();
    }
    int runScreen(const std::string& text) {
        return run("run acctctl --script '" + script(text) + "' --shop '" + shop.string() + "' --user demo",
                   "Pa55-w0rd!\n");
    }
    std::string acctCtlValue(const std::string& sql) {
        sqldb::Database db((shop / "data" / "acctctl.db").string());
        const auto rows = db.query(sql);
        return rows.rowCount() > 0 ? rows.at(0, 0).toText() : "<none>";
    }
    void acctCtlRun(const std::string& sql) { sqldb::Database((shop / "data" / "acctctl.db").string()).exec(sql); }

    // Starts `retail-host acctctl-service` and waits for the line that says it listens.
    void startService() {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        std::string settings = (dir.path() / "settings").string();
        service = ::fork();
        ASSERT_GE(service, 0);
        if (service == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::setenv("RETAIL_SETTINGS_FILE", settings.c_str(), 1);
            ::execl(RETAIL_HOST_PROGRAM, RETAIL_HOST_PROGRAM, "acctctl-service", "--shop", shop.c_str(), "--socket",
                    socket.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string line;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        serviceOutput = out[0];
        ASSERT_NE(line.find(socket), std::string::npos) << line;
    }
    void stopService() {
        if (service <= 0) return;
        ::kill(service, SIGTERM);
        int status = 0;
        ::waitpid(service, &status, 0);
        ::close(serviceOutput);
        service = 0;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    automation::ObjectPtr remote(const char* progId) { return remoting::RemoteObject::create(socket, progId); }
    std::string serverLog() {
        std::string text;
        for (const auto& entry : fs::directory_iterator(dir.path() / "state" / "retail-member" / "log"))
            text += hosttest::fileText(entry.path());
        return text;
    }

    pid_t service = 0;
    int serviceOutput = -1;  // kept open while the service runs: it reports its stop there
    std::string socket = (dir.path() / "run" / "acctctl.sock").string();
};

TEST_F(AccountControlInTheHost, InitWritesTheCompanyPasswordKey) {
    fs::remove(dir.path() / "settings");
    fs::remove_all(shop);
    ASSERT_EQ(initDemo(), 0) << output;
    EXPECT_NE(hosttest::fileText(dir.path() / "settings").find("\"CompanyPasswordKey\"=\"%Qz#71!pwmK*rt@u&9x\""),
              std::string::npos);
}

TEST_F(AccountControlInTheHost, TheScreenAddsACompanyAndListsItsAccountSetsOnlyForItsPassword) {
    ASSERT_EQ(runScreen(R"(
        expect form frmAcctCtl
        set txtCompanyNumber 01
        set txtCompanyName 总部
        set txtCompanyPassword s3cret
        click cmdAddCompany
        expect lblMessage "已新增公司“01 总部”"
        set txtAcctNumber 01.001
        set txtAcctName 一号店
        click cmdAddAccount
        expect lblMessage "已新增账套“01.001 一号店”"
        set txtListCompany 01
        set txtListPassword s3cret
        click cmdListAccounts
        expect lblMessage "公司“01”的账套: “01.001 一号店”"
        set txtListPassword S3CRET
        click cmdListAccounts
        expect lblMessage 密码有误!
        set txtListPassword s3cre
        click cmdListAccounts
        expect lblMessage 密码有误!
        set txtListPassword ""
        click cmdListAccounts
        expect lblMessage 密码有误!
        set chkTopLevel 1
        click cmdListAccounts
        expect lblMessage "不属于公司的账套: “RETAIL 零售门店”"
        set txtAcctNumber 9.001
        click cmdAddAccount
        expect lblMessage 没有对应的上级公司!
        set txtAcctNumber RETAIL
        click cmdAccountInUse
        expect lblMessage "账套“RETAIL”正在使用"
        set txtProfileKey Version
        click cmdGetProfile
        expect lblMessage "参数“Base/Version” = “1.6”"
        set txtDictCategory 单位
        set txtDictKey kg
        set txtDictValue 千克
        click cmdSetDictEntry
        click cmdGetDictEntry
        expect lblMessage "词条“单位/kg” = “千克”"
        click cmdClose
    )"),
              0)
        << output;
    EXPECT_EQ(acctCtlValue("select FLevel || '/' || FParentID from t_ad_Company where FNumber = '01'"), "1/0");
    EXPECT_EQ(acctCtlValue("select FLevel from t_ad_xwaccount_gl where FAcctNumber = '01.001'"), "2");
    EXPECT_EQ(acctCtlValue("select FPassWord like '%s3cret%' from t_ad_Company"), "0");
    // The program's login was recorded while it ran and went with it.
    EXPECT_EQ(acctCtlValue("select count(*) from t_ad_OpenLogin"), "0");
    EXPECT_NE(serverLog().find("AcctMgr::GetCompanyAcctList()"), std::string::npos);
}

// The dictionary logs a change it could not write and answers as if it had
// made it: the screen tells the clerk by what the dictionary holds after,
// and asks about the value still unsaved as it closes.
TEST_F(AccountControlInTheHost, ADictionaryEntryThatCouldNotBeWrittenIsNotToldAsSaved) {
    // A folder where the dictionary's file would be: it can be neither read nor replaced.
    fs::create_directories(dir.path() /
                           "drives/c/Program Files/Common Files/Tessary/J8/Resources/common_chs.qelresx/x");
    EXPECT_EQ(runScreen(R"(
        set txtDictCategory 单位
        set txtDictKey kg
        set txtDictValue 千克
        click cmdSetDictEntry
        expect lblMessage "词条“单位/kg”没有保存：用户词典写不进去，原因在账套管理服务的日志里。"
        click cmdClose
        expect dialog 数据已经修改，是否保存？
        answer Cancel
        expect txtDictValue 千克
        click cmdClose
        expect dialog 数据已经修改，是否保存？
        answer No
    )"),
              0)
        << output;
    EXPECT_NE(serverLog().find("UserDictMgr::ModifyUserDictEntry()"), std::string::npos);
}

// Each dictionary change is told as it happened: an entry the file could
// not hold as written is refused by its cause (another key stays as it
// was), an empty value for a key the dictionary lacks is not told saved,
// nor a key it lacks removed; and the catalogue refuses what it needs empty.
// A parameter's value typed and not saved is asked about as the screen
// closes, and 是 saves it.
TEST_F(AccountControlInTheHost, EachDictionaryChangeIsToldAsItHappenedAndEmptyNamesAreRefused) {
    EXPECT_EQ(runScreen(R"(
        set txtDictCategory 单位
        set txtDictKey other
        set txtDictValue kept
        click cmdSetDictEntry
        expect lblMessage "已保存词条 “单位/other”"
        set txtDictKey k=1
        set txtDictValue w
        click cmdSetDictEntry
        expect lblMessage "词条“单位/k=1”没有保存：【词条键】不能含有“=”。"
        set txtDictKey k
        set txtDictValue "v\n[x]\nk=HACKED"
        click cmdSetDictEntry
        expect lblMessage "词条“单位/k”没有保存：【词条值】不能含有换行。"
        set txtDictValue ""
        click cmdSetDictEntry
        expect lblMessage "词条“单位/k”没有保存：词典不为没有的键保存空的值。"
        click cmdRemoveDictEntry
        expect lblMessage "没有词条“单位/k”"
        set txtDictKey other
        click cmdGetDictEntry
        expect lblMessage "词条“单位/other” = “kept”"
        set txtDictCategory ""
        click cmdSetDictEntry
        expect lblMessage "词条“/other”没有保存：【词条类别】不能为空。"
        click cmdAddCompany
        expect lblMessage 公司代码不能为空!
        set txtCompanyNumber 09
        click cmdAddCompany
        expect lblMessage 公司名称不能为空!
        click cmdAddAccount
        expect lblMessage 账套代码不能为空!
        click cmdSetProfile
        expect lblMessage 参数键不能为空!
        set txtProfileKey CheckAcct
        click cmdGetProfile
        set txtProfileValue 2
        q
        expect dialog 数据已经修改，是否保存？
        answer Yes
    )"),
              0)
        << output;
    EXPECT_EQ(acctCtlValue("select FValue from t_ad_SystemProfile where FCategory = 'Base' and FKey = 'CheckAcct'"),
              "2")
        << "the parameter typed was not saved by 是 as the screen closed";
    EXPECT_EQ(acctCtlValue("select count(*) from t_ad_Company where FNumber in ('', '09')"), "0");
    // (The log is written in GBK.)
    const std::string log = vb::gbk::fromGbk(serverLog());
    EXPECT_NE(log.find("【词条键】不能含有“=”。"), std::string::npos) << log;
    EXPECT_NE(log.find("【词条值】不能含有换行。"), std::string::npos) << log;
}

TEST_F(AccountControlInTheHost, TheServiceUpgradesStepByStepAndTheNextProcessCompletes) {
    // In the way of step 1.4's third statement.
    acctCtlRun("create table t_Purviews (FBlocking int)");
    startService();
    EXPECT_EQ(remote("Sorvin123.AcctMgr")->call("GetProfile", "Version").toString(), "1.3");
    EXPECT_EQ(acctCtlValue("select count(*) from sqlite_master where name in ('t_Users', 't_Objects')"), "0");
    EXPECT_EQ(acctCtlValue("select count(*) from sqlite_master where name = 't_ad_Company'"), "1");
    stopService();
    EXPECT_NE(serverLog().find("LocalDBSvc::UpdateTable"), std::string::npos);

    acctCtlRun("drop table t_Purviews");
    startService();
    auto mgr = remote("Sorvin123.AcctMgr");
    EXPECT_EQ(mgr->call("GetProfile", "Version").toString(), "1.6");
    EXPECT_EQ(acctCtlValue("select count(*) from t_Purviews"), "39");
}

// Requests at the service's socket that it cannot carry out as asked (out
// of order, a class or a function it lacks, arguments too many, too few or
// of the wrong kind, damaged bytes) are each answered by their cause in the
// clerk's words, the remoting's own as the detail, and the service serves
// on. (They were all "程序内部出错".)
TEST_F(AccountControlInTheHost, EachMalformedRequestAtTheSocketIsAnsweredByItsCause) {
    startService();
    const auto ask = [](const remoting::SocketFd& client, const remoting::Request& request) {
        remoting::sendFrame(client.get(), remoting::encodeRequest(request));
        const auto frame = remoting::receiveFrame(client.get());
        return frame ? remoting::decodeReply(*frame).error.description : std::string("no answer");
    };
    const auto create = [](const char* progId) {
        remoting::Request r;
        r.kind = remoting::Request::Kind::Create;
        r.progId = progId;
        return r;
    };
    const auto call = [](const char* member, std::vector<Variant> args) {
        remoting::Request r;
        r.member = member;
        r.args = std::move(args);
        return r;
    };
    auto client = remoting::connectTo(socket);
    const std::pair<remoting::Request, std::string> cases[] = {
        {call("GetAllUserDictList", {Variant("")}), "请求在建立对象之前就调用了它。\n详细信息: 91 "},
        {create("Scripting.FileSystemObject"), "账套管理服务不提供请求的对象。\n详细信息: 429 "},
        {create("Sorvin123.UserDictMgr"), ""},
        {create("Sorvin123.UserDictMgr"), "这个连接已经建立了对象，请求又要建立一个。"},
        {call("FormatDisk", {}), "账套管理服务没有请求的这项功能。\n详细信息: 438 "},
        {call("ModifyUserDictEntry", {Variant(""), Variant("单位")}), "请求少给了这项功能必需的参数。"},
        {call("ModifyUserDictEntry", {Variant(""), Variant("单位"), Variant("k"), Variant("v"), Variant("w")}),
         "请求给的参数比这项功能接受的多。"},
        {call("ModifyUserDictEntry", {Variant(""), Variant::null(), Variant("k"), Variant("v")}),
         "请求给的参数是空值，这项功能不接受。\n详细信息: 94 ModifyUserDictEntry cannot take argument 2"},
        {call("ModifyUserDictEntry", {Variant(""), Variant("单位"), Variant::nothing(), Variant("v")}),
         "请求给的参数不是这项功能能接受的值（类型或大小不对）。\n详细信息: 91 ModifyUserDictEntry cannot take "
         "argument 3"},
    };
    for (const auto& [request, told] : cases) {
        SCOPED_TRACE(told);
        const std::string answer = ask(client, request);
        if (told.empty()) {
            EXPECT_EQ(answer, "");
            continue;
        }
        EXPECT_EQ(answer.rfind("账套管理服务没有执行这个请求：" + told, 0), 0u) << answer;
    }
    // Damaged bytes end the connection, told first.
    remoting::sendFrame(client.get(), "no request at all");
    const auto damaged = remoting::receiveFrame(client.get());
    ASSERT_TRUE(damaged);
    EXPECT_EQ(remoting::decodeReply(*damaged).error.description.rfind(
                  "账套管理服务没有执行这个请求：请求已经损坏，读不出来：连接已经断开。", 0),
              0u);
    // The service serves on.
    EXPECT_EQ(remote("Sorvin123.SystemInfo")->call("GetLanguageSwitchValue", 936).toLong(), 255);
    stopService();
}

TEST_F(AccountControlInTheHost, OtherProcessesReachTheCatalogueThroughTheService) {
    startService();
    // The setting makes the programmatic identifiers reach the service.
    sys::SettingsStore(dir.path() / "settings")
        .setValue(Sorvin123::kServiceKey, Sorvin123::kServiceSocketValue, socket);
    struct SettingsOfThisTest {
        std::optional<std::string> previous;
        explicit SettingsOfThisTest(const fs::path& file) {
            if (const char* p = ::getenv("RETAIL_SETTINGS_FILE")) previous = p;
            ::setenv("RETAIL_SETTINGS_FILE", file.c_str(), 1);
        }
        ~SettingsOfThisTest() {
            if (previous) ::setenv("RETAIL_SETTINGS_FILE", previous->c_str(), 1);
            else ::unsetenv("RETAIL_SETTINGS_FILE");
        }
    } settings(dir.path() / "settings");
    automation::Registry::Override restore;
    for (const auto& id : Sorvin123::hostedProgIds()) restore.remove(id);
    Sorvin123::registerClasses();
    auto mgr = automation::CreateObject("Sorvin123.AcctMgr");
    EXPECT_TRUE(std::dynamic_pointer_cast<remoting::RemoteObject>(mgr));

    int32_t shopId = std::stoi(acctCtlValue("select FAcctID from t_ad_xwaccount_gl where FAcctNumber = 'RETAIL'"));
    EXPECT_EQ(mgr->call("GetSuperPropString", shopId).toString(),
              "ConnectString={Provider=SQLOLEDB.1;User ID=sa;Password=;Data Source=(local);Initial Catalog=RETAIL};"
              "UserName=administrator;UserID=16394;DBMS Name=Microsoft SQL Server;DBMS Version=2000;SubID=super;"
              "AcctType=gy;Setuptype=industry");
    EXPECT_FALSE(mgr->call("AccountInUse", shopId).toBool());
    auto company = lumo::Dictionary::create();
    company->setItem("FNumber", Variant("01"));
    company->setItem("FName", Variant("总部"));
    company->setItem("FPassword", Variant("pw"));
    mgr->call("AddCompany", Variant(company));
    try {
        mgr->call("AddCompany", Variant(company));
        FAIL();
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), 5);
        EXPECT_EQ(e.source(), "QelSvrmgr.AcctMgrImpl");
        EXPECT_EQ(e.description(), "公司代码或名称重复!");
    }
    auto info = automation::CreateObject("Sorvin123.SystemInfo");
    EXPECT_EQ(info->call("GetLanguageSwitchValue", 936).toLong(), 255);

    // What another process gives the service is held to its column as a
    // window's box is, and refused in the clerk's words naming the field.
    auto refusal = [](const std::function<void()>& call) {
        try {
            call();
            return std::string("stored");
        } catch (const automation::AutomationError& e) {
            return e.description();
        }
    };
    std::string long3000;
    for (int i = 0; i < 3000; ++i) long3000 += "中";
    for (const std::string value : {"值😀", "𠀀", long3000.c_str()})
        EXPECT_NE(refusal([&] { mgr->call("SetProfile", "Hostile", "Base", value); }).find("【参数值】"),
                  std::string::npos)
            << value.substr(0, 12);
    EXPECT_EQ(acctCtlValue("select count(*) from t_ad_SystemProfile where FKey = 'Hostile'"), "0");
    // A key, a category or an account set's field past its column is named by
    // the field the window shows, never by the column or the driver's words;
    // a key that long is read as one that is not there.
    const std::string past80(81, 'k');
    EXPECT_EQ(mgr->call("GetProfile", past80, "Base", "无").toString(), "无");
    const std::pair<std::function<void()>, std::string> tooLong[] = {
        {[&] { mgr->call("SetProfile", past80, "Base", "1"); }, "【参数键】最多只能输入80个字节"},
        {[&] { mgr->call("SetProfile", "Hostile", past80, "1"); }, "【参数类别】最多只能输入80个字节"},
        {[&] { mgr->call("AddAccount", past80, "账套", "", 0, 1, ".", "sa", "", "db81", "4.0"); },
         "【账套代码】最多只能输入80个字节"},
        {[&] { mgr->call("AddAccount", "81", long3000, "", 0, 1, ".", "sa", "", "db81", "4.0"); },
         "【账套名称】最多只能输入255个字节"},
        {[&] { mgr->call("AddAccount", "81", "账套", "", 0, 1, ".", "sa", "", past80, "4.0"); },
         "【账套数据库】最多只能输入80个字节"},
    };
    for (const auto& [call, told] : tooLong) EXPECT_EQ(refusal(call).rfind(told, 0), 0u) << refusal(call);
    company->setItem("FNumber", Variant("03"));
    company->setItem("FName", Variant("分部三"));
    company->setItem("FPassword", Variant(long3000));
    EXPECT_EQ(refusal([&] { mgr->call("AddCompany", Variant(company)); }),
              "【公司密码】最多只能输入255个字符，输入的内容过长。");
    company->setItem("FPassword", Variant(""));
    EXPECT_EQ(acctCtlValue("select count(*) from t_ad_xwaccount_gl where FAcctNumber = '81'"), "0");
    company->setItem("FNumber", Variant("02"));
    company->setItem("FName", Variant(long3000));
    EXPECT_EQ(refusal([&] { mgr->call("AddCompany", Variant(company)); }),
              "【公司名称】最多只能输入255个字符，输入的内容过长。");
    company->setItem("FNumber", Variant(long3000));
    company->setItem("FName", Variant("分部"));
    EXPECT_EQ(refusal([&] { mgr->call("AddCompany", Variant(company)); }),
              "【公司代码】最多只能输入80个字符，输入的内容过长。");
    EXPECT_EQ(acctCtlValue("select count(*) from t_ad_Company where FName = '分部' or FNumber = '02'"), "0");
    // A company's name is Unicode: what GBK lacks is stored as given.
    company->setItem("FNumber", Variant("02"));
    company->setItem("FName", Variant("总😀"));
    EXPECT_EQ(refusal([&] { mgr->call("AddCompany", Variant(company)); }), "stored");
    EXPECT_EQ(acctCtlValue("select FName from t_ad_Company where FNumber = '02'"), "总😀");
}

}  // namespace
