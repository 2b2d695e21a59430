// How a failure reads: a server that cannot be reached and a damaged
// settings file are said in the user's language, the engine's own text
// staying as the detail with its lines laid out, never escaped; the host's
// notice service words a component's caught error the same way.
#include <gtest/gtest.h>

#include <fstream>

#include "FailureText.h"
#include "HostProgram.h"
#include "ado/ErrorNumbers.h"
#include "host/FailureCauses.h"
#include "host/NoticeGlobal.h"
#include "sqldb/DbError.h"
#include "sqldb/PgConnection.h"
#include "system/SettingsStore.h"
#include "testsupport/TemporaryDirectory.h"
#include "testsupport/TextPattern.h"
#include "ui/Label.h"
#include "ui/Session.h"

namespace {

// libpq's refusal where no server listens: two lines, the second after a tab.
sqldb::DbError refusedConnection(const std::filesystem::path& socketFolder) {
    sqldb::PgConnection::Parameters p;
    p.host = socketFolder.string();
    p.database = "shop";
    p.user = "clerk";
    try {
        sqldb::PgConnection connection(p);
    } catch (const sqldb::DbError& e) {
        return e;
    }
    ADD_FAILURE() << "a server answered in " << socketFolder;
    return sqldb::DbError(sqldb::ErrorCode::Other, "");
}

void expectLaidOut(const std::string& text) {
    EXPECT_EQ(text.find('\t'), std::string::npos) << text;
    EXPECT_EQ(text.find("\\t"), std::string::npos) << text;
    EXPECT_EQ(text.find("\\n"), std::string::npos) << text;
    EXPECT_TRUE(testsupport::TextPattern("\n +Is the server running").foundIn(text)) << text;
}

TEST(FailureText, AServerThatCannotBeReachedIsSaidInTheUsersLanguageWithLibpqsLinesAsDetail) {
    testsupport::TemporaryDirectory dir("failure-text");
    const sqldb::DbError refused = refusedConnection(dir.path());
    ASSERT_NE(refused.message().find("\n\tIs the server running"), std::string::npos) << refused.message();

    const std::string ended = retailhost::failureText("出错了，程序结束。", refused);
    EXPECT_EQ(ended.rfind("出错了，程序结束。\n  连不上数据库服务器", 0), 0u) << ended;
    EXPECT_NE(ended.find("详细信息: 17 Cannot connect to the database server"), std::string::npos) << ended;
    expectLaidOut(ended);

    // A component's window shows what it caught through the host's notice
    // service (the card desk passes the text of a failed top-up); errors of
    // other kinds show as they are.
    retailhost::HostProgram::setUp();
    ui::Session session("answer OK\nanswer OK\nanswer OK");
    auto notice = host::NoticeGlobal::instance();
    notice->showError(automation::Variant(refused.message()), automation::Variant());
    try {
        automation::raise(ado::err::Generic, ado::kProviderSource, refused.message());
    } catch (const automation::AutomationError&) {
        notice->showError(automation::Variant::missing(), automation::Variant::missing());
    }
    notice->showError(automation::Variant(std::string("充值金额不能为0")), automation::Variant());
    ASSERT_EQ(session.dialogs().size(), 3u);
    for (int i : {0, 1}) {
        const std::string& shown = session.dialogs()[i].request.text;
        EXPECT_EQ(shown.rfind("连不上数据库服务器，或者与它的连接断了", 0), 0u) << shown;
        EXPECT_NE(shown.find("Cannot connect to the database server"), std::string::npos) << shown;
        expectLaidOut(shown);
    }
    EXPECT_EQ(session.dialogs()[2].request.text, "充值金额不能为0");
}

// A window's message line lays a failure out as a dialog does (its cause,
// then the detail on a line of its own with libpq's hint indented under
// it): no tab, and no escape of one, shows there.
TEST(FailureText, AServerThatCannotBeReachedIsLaidOutOnAMessageLine) {
    testsupport::TemporaryDirectory dir("failure-text");
    const sqldb::DbError refused = refusedConnection(dir.path());
    ui::Label line;
    retailhost::showOnMessageLine(line, host::toldFailure(refused));
    const std::string shown = line.caption();
    EXPECT_EQ(shown.rfind("连不上数据库服务器，或者与它的连接断了", 0), 0u) << shown;
    EXPECT_NE(shown.find("\n详细信息: 17 Cannot connect to the database server"), std::string::npos) << shown;
    expectLaidOut(shown);
}

TEST(FailureText, ADamagedSettingsFileIsNamedWithTheParsersTextAsDetail) {
    testsupport::TemporaryDirectory dir("failure-text");
    const auto file = dir.path() / "settings";
    std::ofstream(file) << "[HKCU\\Software\\Tessary\\Retail\\Host]\n\"ShopFolder\"=\"unterminated\n";
    std::string text;
    try {
        sys::SettingsStore(file).text("HKCU\\Software\\Tessary\\Retail\\Host", "ShopFolder");
        FAIL() << "a damaged file was read";
    } catch (const automation::AutomationError& e) {
        text = retailhost::failureText("出错了，程序结束。", e);
    }
    EXPECT_NE(text.find("\n  设置文件 " + file.string() + " 已经损坏"), std::string::npos) << text;
    EXPECT_NE(text.find("详细信息: 75 Settings file " + file.string() + " line 2"), std::string::npos) << text;
}

}  // namespace
