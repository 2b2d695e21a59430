// Failures are told by their cause in the user's language, the engine's or
// the system's own number and text as the detail: errors the engine and the
// file system really raise (a read-only or damaged database, a folder that
// cannot be made, a call without its argument), and the texts of those that
// reach a window as words only (a full disk, a settings file that may not be
// read, a disabled button). A cause that stands for every later write says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ado/Connection.h"
#include "ado/ErrorNumbers.h"
#include "automation/ErrorTrap.h"
#include "host/FailureCauses.h"
#include "host/Language.h"
#include "sqldb/Database.h"
#include "sqldb/DbError.h"
#include "sqldb/PgConnection.h"
#include "system/TemporarySettings.h"
#include "testsupport/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;

// The error the trap makes of what `fails` throws.
template <class F>
automation::ErrorState trapped(F&& fails) {
    try {
        fails();
    } catch (...) {
        return automation::TrapError();
    }
    ADD_FAILURE() << "nothing failed";
    return {};
}

automation::ErrorState onDatabase(const fs::path& file, const char* sql) {
    return trapped([&] {
        ado::Connection db;
        db.open("Provider=SQLite;Data Source=" + file.string() + ";Mode=Read");
        db.run(sql);
    });
}

struct Case {
    const char* what;
    automation::ErrorState error;
    const char* cause;  // nullptr: no known cause
    bool stopsEveryWrite;
};

}  // namespace

TEST(FailureCauses, EachFailureIsToldByItsCauseWithTheEnginesWordsAsDetail) {
    sys::TemporarySettings settings;
    testsupport::TemporaryDirectory dir("failure-causes");
    const fs::path shop = dir.path() / "shop.db";
    {
        sqldb::Database db(shop.string());
        db.exec("create table t (a int)");
    }
    const fs::path damaged = dir.path() / "damaged.db";
    std::ofstream(damaged, std::ios::binary) << "SQLite format 3" << '\0' << std::string(4080, 'x');
    auto filesystem = [](std::errc code) {
        return trapped([&] {
            throw fs::filesystem_error("cannot create directories", fs::path("/shop/data"), std::make_error_code(code));
        });
    };
    const Case cases[] = {
        {"a read-only shop", onDatabase(shop, "insert into t values (1)"),
         "数据库只能读、不能写：这个用户没有写门店数据文件的权限，或者文件所在的磁盘只能读。", true},
        {"a damaged file", onDatabase(damaged, "select * from t"), "数据库文件已经损坏，读不出来：请用备份恢复。",
         true},
        {"a catalogue whose file is gone", trapped([&] {
             ado::Connection db;
             db.open("Provider=SQLOLEDB.1;Data Source=" + (dir.path() / "nowhere").string() + ";Initial Catalog=HQ");
         }),
         "数据库文件打不开：它不在了，或者这个用户没有读写它或它所在文件夹的权限。", true},
        {"a full disk",
         {-2147467259, "SQLite Provider", "database or disk is full", {}, 0},
         "磁盘已满，数据写不进去：请腾出磁盘空间后重试。",
         true},
        {"no room for a folder", filesystem(std::errc::no_space_on_device),
         "磁盘已满，数据写不进去：请腾出磁盘空间后重试。", true},
        {"a folder that may not be made", filesystem(std::errc::permission_denied),
         "这个用户没有读写所需文件或文件夹的权限：详细信息中写着是哪一个。", false},
        {"a settings file that may not be read",
         {75, "SettingsStore", "Cannot read /home/clerk/shop/shop.settings: Permission denied", {}, 0},
         "这个用户没有读写所需文件或文件夹的权限：详细信息中写着是哪一个。",
         false},
        {"a service that runs already where another is started",
         {70, "remoting", "A service answers at /run/user/1000/acctctl.sock already.", {}, 0},
         "另一个服务已经在这个位置上运行：同一个位置只能有一个服务，请先停止它，或者换一个位置。",
         false},
        {"a service's place taken by a file",
         {70, "remoting", "/run/user/1000/acctctl.sock exists and is no socket.", {}, 0},
         "这个位置上已经有一个文件，它不是服务的位置：请换一个位置，或者移走这个文件。",
         false},
        // ADO's number for a wait on another writer that ran out, whatever its text.
        {"a writer's lock waited out",
         trapped([] { throw sqldb::DbError(sqldb::ErrorCode::Busy, "database is locked", 5); }),
         "数据库正被其他用户使用，请稍后重试。", true},
        // The server undid the save whole, another writer holding what it needed.
        {"a deadlock", trapped([] { throw sqldb::pgError("40P01", "deadlock detected"); }),
         "数据库正被其他用户使用，请稍后重试。", true},
        {"a clash the server could not serialise",
         trapped([] { throw sqldb::pgError("40001", "could not serialize access due to concurrent update"); }),
         "数据库正被其他用户使用，请稍后重试。", true},
        {"a call without its argument", trapped([] { std::make_shared<host::ResourceLoader>()->call("LoadString"); }),
         "程序内部出错，这一步没有做完。", false},
        {"a disabled button",
         {5, "Toolbar", "The tool iEdit of tblViewItem is disabled", {}, 0},
         "这个按钮或输入框现在不能用：它没有启用、看不见或者只能读。",
         false},
        {"a refusal of the program's own", {5, "QelMMCBaseData", "会员卡号已存在", {}, 0}, nullptr, false},
        // A local service not running, gone, or another user's: not a missing file, nor a failure unforeseen.
        {"no service at its place",
         {429,
          "",
          "Cannot create Sorvin123.AcctMgr: No service answers at /run/user/0/acctctl.sock: No such file or "
          "directory",
          {},
          0},
         "连不上本机的服务：它没有运行，或者不在设置所说的位置上。请先启动它，或者改正设置中它的位置。",
         false},
        {"a service gone while it was asked",
         {static_cast<int32_t>(0x800706BEu),
          "remoting",
          "The other process went away in the middle of a message.",
          {},
          0},
         "与本机服务的连接断了：服务可能已经停止。请重新启动它后重试。",
         false},
        {"another user's service",
         {static_cast<int32_t>(0x800706BAu),
          "remoting",
          "The service at /tmp/s.sock runs as another user; it is not used.",
          {},
          0},
         "这个位置上的服务是另一个用户的，程序不用它：请启动自己的服务，或者换一个位置。",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const host::FailureFacts facts = host::failureFactsOf(c.error);
        EXPECT_EQ(host::failureCause(facts).value_or("(none)"), c.cause ? c.cause : "(none)") << c.error.description;
        EXPECT_EQ(host::stopsEveryWrite(facts), c.stopsEveryWrite);
        const std::string told = host::toldFailure(c.error);
        if (!c.cause) {
            EXPECT_EQ(told, c.error.description);
            continue;
        }
        EXPECT_EQ(told.rfind(std::string(c.cause) + "\n详细信息: ", 0), 0u) << told;
        EXPECT_NE(told.find(std::to_string(c.error.number) + " " + c.error.description), std::string::npos) << told;
    }
    // A failure of no known cause is told in the program's own words where it has them; the engine's,
    // the runtime's and a control's own words never stand alone, quoting Chinese or not.
    const std::pair<automation::ErrorState, const char*> unknown[] = {
        {{5, "QelMMCBaseData", "会员卡号已存在", {}, 0}, "会员卡号已存在"},
        {{6, "QelMCardManage", "【对应积分】的值不能大于1000000000000。", {}, 0},
         "【对应积分】的值不能大于1000000000000。"},
        {{13, "", "Type mismatch", {}, 0}, "程序内部出错，这一步没有做完。\n详细信息: 13 Type mismatch"},
        {{5, "ComboBox", "cmbUser has no item \"张三\"", {}, 0},
         "程序内部出错，这一步没有做完。\n详细信息: 5 cmbUser has no item \"张三\""},
        {{-2147217900, "SQLite Provider", "no such column: 名称", {}, 0},
         "数据库出错。\n详细信息: -2147217900 no such column: 名称"},
    };
    for (const auto& [error, told] : unknown) EXPECT_EQ(host::toldFailure(error), told);
    EXPECT_EQ(cases[9].error.number, ado::err::Timeout);
    EXPECT_NE(cases[6].error.description.find("/home/clerk/shop/shop.settings"), std::string::npos);
    EXPECT_NE(cases[5].error.description.find("cannot create directories"), std::string::npos);

    // In English, with the same detail.
    std::ofstream(settings.file()) << "[HKCU\\Software\\Tessary\\Retail]\n\"Language\"=\"en\"\n";
    EXPECT_EQ(host::toldFailure(cases[3].error),
              "The disk is full and nothing more can be written: free some disk space and try again.\n"
              "Details: -2147467259 database or disk is full");
}

// A value its column refused is told as the refusal words it, naming the
// field; a failure told once (its cause, then the detail) and raised on
// under another source is told as it is, not wrapped a second time.
TEST(FailureCauses, ARefusalAndAFailureToldOnceStandAsTheyAre) {
    const automation::ErrorState refused =
        trapped([] { throw sqldb::DbError(sqldb::ErrorCode::Refused, "【充值金额】最多只能有两位小数。", 8114); });
    ASSERT_EQ(refused.number, ado::err::ValueRefused);
    const std::string toldOnce = host::toldFailure(
        automation::ErrorState{-2147467259, std::string(ado::kProviderSource), "database or disk is full", {}, 0});
    ASSERT_EQ(toldOnce,
              "磁盘已满，数据写不进去：请腾出磁盘空间后重试。\n详细信息: -2147467259 database or disk is full");
    const automation::ErrorState raisedOn{-2147467259, "QelMCardManage.MCMaintain", toldOnce, {}, 0};
    for (const auto& error : {refused, raisedOn}) {
        SCOPED_TRACE(error.description);
        EXPECT_EQ(host::toldFailure(error), error.description);
    }
}
