/*
 * Drives the host's automation objects by their registered names, as late-bound callers do, and
 * checks what reaches the database, the dialogs, the files or the returned variants. A Shop
 * supplies the database and the login strings, and a ui::Session script answers the dialogs in the
 * order they appear. The current login, the settings, the recorded screens, the notice presenter
 * and the published writer connection are reached through static calls, so a test has to set or
 * clear them before it relies on them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "HostTestShop.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "ado/ServerConnectionString.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "automation/SafeArray.h"
#include "host/AccountSet.h"
#include "host/HostMainObject.h"
#include "host/HostScreens.h"
#include "host/HostSession.h"
#include "host/Language.h"
#include "host/LoginProperties.h"
#include "host/NoticeGlobal.h"
#include "host/WriterConnections.h"
#include "hostui/HostWindows.h"
#include "lumo/Dictionary.h"
#include "sqldb/Database.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ServerDatabase.h"
#include "testsupport/TemporaryDirectory.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Session.h"
#include "vb/Gbk.h"

using automation::Variant;
using hosttest::Shop;

// A profile is a dictionary of sections, and a section is a dictionary of typed values. Load fills
// it for the user logged in at that moment, as neither Load nor Save is told a user.
TEST(UserProfile, KeepsEachUsersSectionsWithTheirTypes) {
    Shop shop;
    shop.loginAs(20);
    auto profile = automation::CreateObject("ZarCorvBASE.UserProfile");
    Variant file("DUZSystem.INI");
    profile->call("Load", "ZarFunction.IniFile", automation::byRef(file));
    auto sections = std::dynamic_pointer_cast<lumo::Dictionary>(profile->get("Dictionary").obj());
    ASSERT_TRUE(sections);
    // A user with nothing stored gets an empty dictionary, not a null object, and can add sections
    // to it at once.
    EXPECT_EQ(sections->count(), 0);
    auto section = lumo::Dictionary::create();
    section->setItem("Width", 5);
    // 0.125 is exact in binary, so the comparison after reading back does not depend on rounding.
    section->setItem("Ratio", 0.125);
    section->setItem("Shown", true);
    section->setItem("Caption", "会员卡");
    section->setItem("Price", automation::Currency::fromDouble(12.35));
    sections->setItem("frmMemberCard", Variant(section));
    profile->call("Save", "ZarFunction.IniFile", automation::byRef(file));

    // A new object, so the values compared below come from the database and not from the
    // dictionary just filled.
    auto again = automation::CreateObject("ZarCorvBASE.UserProfile");
    again->call("Load", "ZarFunction.IniFile", automation::byRef(file));
    auto read = std::dynamic_pointer_cast<lumo::Dictionary>(
        std::dynamic_pointer_cast<lumo::Dictionary>(again->get("Dictionary").obj())->item("frmMemberCard").obj());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->item("Width").sameAs(Variant(5)));
    EXPECT_TRUE(read->item("Ratio").sameAs(Variant(0.125)));
    EXPECT_TRUE(read->item("Shown").sameAs(Variant(true)));
    EXPECT_TRUE(read->item("Caption").sameAs(Variant("会员卡")));
    EXPECT_TRUE(read->item("Price").sameAs(Variant(automation::Currency::fromDouble(12.35))));

    shop.loginAs(21);
    auto other = automation::CreateObject("ZarCorvBASE.UserProfile");
    other->call("Load", "ZarFunction.IniFile", automation::byRef(file));
    EXPECT_EQ(std::dynamic_pointer_cast<lumo::Dictionary>(other->get("Dictionary").obj())->count(), 0)
        << "another user has a profile of his own";

    // A stored value changed by hand into something that is not its type.
    shop.loginAs(20);
    // Only the value's text is altered. "wide" cannot be read as the integer that Width was saved
    // as, and Load raises the error to its caller instead of dropping the value.
    shop.run("update t_HostUserProfile set FValue = 'wide' where FUserID = 20 and FKey = 'Width'");
    EXPECT_EQ(hosttest::errorOf([&] { again->call("Load", "ZarFunction.IniFile", automation::byRef(file)); }),
              automation::err::TypeMismatch);
}

// Two windows of one user loaded the profile; each changes a value of its
// own: a save writes only the values changed since its load, so both stand,
// and a value both change is the later save's.
TEST(UserProfile, ASaveWritesOnlyTheValuesChangedSinceItsLoad) {
    Shop shop;
    shop.loginAs(20);
    Variant file("QelRetailRpt.INI");
    // Gives the profile's "Filter" section, adding an empty one when there is none yet. The
    // section is shared with the profile, so a value set on the result is what the next Save sees.
    auto sectionOf = [](const automation::ObjectPtr& profile) {
        auto sections = std::dynamic_pointer_cast<lumo::Dictionary>(profile->get("Dictionary").obj());
        const Variant stored = sections->getValue("Filter");
        auto section = stored.isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(stored.obj()) : nullptr;
        if (!section) {
            section = lumo::Dictionary::create();
            sections->setItem("Filter", Variant(section));
        }
        return section;
    };
    auto first = automation::CreateObject("ZarCorvBASE.UserProfile");
    first->call("Load", "QelRetailRpt", automation::byRef(file));
    sectionOf(first)->setItem("Branch", "01");
    sectionOf(first)->setItem("Item", "A");
    first->call("Save", "QelRetailRpt", automation::byRef(file));

    // Both load before either saves, so both start from Branch "01" and Item "A".
    auto a = automation::CreateObject("ZarCorvBASE.UserProfile");
    auto b = automation::CreateObject("ZarCorvBASE.UserProfile");
    a->call("Load", "QelRetailRpt", automation::byRef(file));
    b->call("Load", "QelRetailRpt", automation::byRef(file));
    sectionOf(a)->setItem("Branch", "02");
    sectionOf(a)->setItem("Item", "B");
    a->call("Save", "QelRetailRpt", automation::byRef(file));
    // b still holds Branch "01" in memory. If its save wrote the whole section, it would put "01"
    // back over the "02" that a has just stored.
    sectionOf(b)->setItem("Item", "C");
    sectionOf(b)->setItem("Stock", "9");
    b->call("Save", "QelRetailRpt", automation::byRef(file));

    // Branch was changed by a alone and stays "02". Item went from "A" to "B" with a's save and to
    // "C" with b's later one. Stock is a new key, and it is stored as well.
    for (const auto& [key, value] : {std::pair{"Branch", "02"}, {"Item", "C"}, {"Stock", "9"}})
        EXPECT_EQ(shop.scalar(std::string("select FValue from t_HostUserProfile where FUserID = 20 and FSection = "
                                          "'Filter' and FKey = '") +
                              key + "'"),
                  value)
            << key;
}

TEST(ClassData, GetDataAnswersTheLastResultAndSaveItemIsAllOrNothing) {
    Shop shop;
    std::string props = shop.props(16394);
    auto info = automation::CreateObject("QelMClass.ClassInfo");
    // Statements are separated by line breaks and run as one batch on one connection, or the
    // temporary table would be gone. The select of x is passed over and the last result answers: 1
    // + 41 = 42.
    auto rs =
        info->call("GetData", props,
                   "create table #t (a int)\ninsert into #t values (1)\nselect 1 as x\nselect a + 41 as y from #t");
    EXPECT_EQ(automation::objectOf(rs).get("Fields", "y").toLong(), 42);

    auto update = automation::CreateObject("QelMClass.ClassUpdate");
    EXPECT_TRUE(update->call("SaveItem", props, "insert into t_Settle (FItemID, FNumber, FName) values (1, '1', 'a')")
                    .toBool());
    // The first insert is valid by itself; the second repeats item 1, saved above, and fails. Item
    // 2 must be undone with it, so the count stays at 1. errorOf gives 0 when nothing was raised.
    EXPECT_NE(hosttest::errorOf([&] {
                  update->call("SaveItem", props,
                               "insert into t_Settle (FItemID, FNumber, FName) values (2, '2', 'b')\n"
                               "insert into t_Settle (FItemID, FNumber, FName) values (1, '1', 'again')");
              }),
              0);
    EXPECT_EQ(shop.scalar("select count(*) from t_Settle"), "1") << "the failed batch left nothing";

    auto app = automation::CreateObject("QelConnection.AppConnection");
    EXPECT_EQ(
        automation::objectOf(app->call("Execute", "select count(*) as n from t_Settle")).get("Fields", "n").toLong(),
        1);
    // This class is handed the login string with the call, where the one above is given the SQL
    // alone.
    auto mapp = automation::CreateObject("ZarMAppConnection.AppConnection");
    EXPECT_EQ(automation::objectOf(mapp->call("Execute", props, "select FName from t_Settle"))
                  .get("Fields", "FName")
                  .toString(),
              "a");
}

TEST(WriterConnections, AHostServiceWritesInsideTheRunningUnitInsteadOfWaitingForIt) {
    Shop shop;
    std::string props = shop.props(16394);
    auto unit = std::make_shared<ado::Connection>();
    unit->open(shop.connectString());
    // Keeps a wait on a lock short, should one happen on this connection.
    unit->setCommandTimeout(2);
    unit->beginTrans();
    // The insert makes the unit a real writer holding the database's write lock, which a second
    // connection would have to wait for.
    unit->execute("insert into t_Settle (FItemID, FNumber, FName) values (7, '7', 'unit')");
    host::WriterConnections::publish(unit);
    automation::CreateObject("QelBasqBase.LogServer")->call("WriteLog", props, "A00701", 5, "inside", "PC", "1.1.1.1");
    // The unit must be out of the registry before it is rolled back, or a later call could still
    // join it.
    host::WriterConnections::withdraw(unit);
    unit->rollbackTrans();
    // A row written over a connection of the service's own would have outlived the rollback; 0
    // shows that it was part of the unit.
    EXPECT_EQ(shop.scalar("select count(*) from t_HostLog"), "0") << "the log row went with the unit";
}

TEST(WriterConnections, OnAServerTheUnitIsFoundByItsDatabaseWhateverStringReachesIt) {
    Shop shop;  // the host's classes
    auto& server = testsupport::PgCluster::shared();
    auto set = testsupport::ServerDatabase::accountSet(server);
    // The components' own form of the same database, for a server the settings mark.
    sys::TemporarySettings settings;
    // The settings key ends in the server name that the connection string gives as its Data
    // Source. Engine, Host and Port stored under it lead the name ACCOUNTS to the test cluster.
    const std::string marked = std::string(ado::kServerSettingsKey) + "\\ACCOUNTS";
    sys::SettingsStore::current().setValue(marked, "Engine", std::string("PostgreSQL"));
    sys::SettingsStore::current().setValue(marked, "Host", server.socketDirectory());
    sys::SettingsStore::current().setValue(marked, "Port", server.port());
    const std::string sqlOleDb = "Provider=SQLOLEDB.1;Data Source=ACCOUNTS;Initial Catalog=" + set.name() +
                                 ";User ID=" + server.user() + ";Password=" + server.password();
    // The two strings differ in provider and in the way they name the server, yet must give the
    // same database, since that is what a published unit is looked up by.
    EXPECT_EQ(host::WriterConnections::databaseOf(set.connectString()), host::WriterConnections::databaseOf(sqlOleDb));

    auto unit = std::make_shared<ado::Connection>();
    unit->open(set.connectString());
    // The same must hold for an open connection, which is what publish is given.
    EXPECT_EQ(host::WriterConnections::databaseOf(*unit), host::WriterConnections::databaseOf(sqlOleDb));
    unit->setCommandTimeout(2);
    unit->beginTrans();
    host::WriterConnections::publish(unit);
    host::LoginProperties login;
    login.set(host::LoginProperties::ConnectString, sqlOleDb);
    login.set(host::LoginProperties::UserID, "16394");
    // A second connection would wait for the unit's write lock until its time ran out.
    automation::CreateObject("QelBasqBase.LogServer")
        ->call("WriteLog", login.toString(), "A00701", 5, "inside", "PC", "1.1.1.1");
    // Compares pointers: the account set hands out the unit's own connection, not a second one to
    // the same database.
    EXPECT_EQ(host::AccountSet::open(login.toString()), unit);
    host::WriterConnections::withdraw(unit);
    unit->rollbackTrans();
    EXPECT_EQ(set.run("select count(*) from t_HostLog").firstResultSet()->at(0, 0).toInteger(), 0)
        << "the log row went with the unit";
}

TEST(HostScreens, BillsAndReportsOfTheHostAreRecordedAndAnnounced) {
    Shop shop;
    // The recorded requests are shared by the process; cleared here, so that the count of 2 below
    // covers this test alone.
    host::HostScreens::clear();
    // One answer for the bill's window and one for the report's, as both are announced through a
    // dialog.
    ui::Session session("answer OK\nanswer OK");
    auto tpl = automation::CreateObject("ZarClassTpl.DataSrv");
    // The class type chosen here selects the table name answered next and becomes the target
    // recorded for the bill, which gets it through DataSrv. Both must therefore be set before
    // Show.
    tpl->let("ClassTypeID", 1000002);
    EXPECT_EQ(tpl->call("ClassType", "FTableName").toString(), "ICSale");
    auto bill = automation::CreateObject("ZarSingleClassBill.ClassInfoManager");
    bill->let("BillViewMode", 1);
    bill->set("DataSrv", Variant(tpl));
    bill->let("ParentID", 0);
    bill->call("Show");

    // Made directly and not by name, because the end of the test compares the automation view of
    // the status bar with the typed one.
    auto main = std::make_shared<host::HostMainObject>();
    main->call("ShowForm", "零售管理系统", "QelReportView.ReportView", "Report", false, "会员消费报表", true,
               Variant::nothing());
    auto requests = host::HostScreens::requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, "bill");
    EXPECT_EQ(requests[0].target, "1000002");
    EXPECT_EQ(requests[1].target, "QelReportView.ReportView");
    EXPECT_EQ(session.dialogs().size(), 2u);

    automation::objectOf(main->get("cache")).call("Add", "Sys_PeriodStringList", "super", "采购管理：2024");
    // Category and key are found whatever their letter case. The last argument is the answer for
    // an entry that is not there, as the call after RemoveCategory shows.
    EXPECT_EQ(
        automation::objectOf(main->get("cache")).call("GetItem", "sys_periodstringlist", "SUPER", -9999).toString(),
        "采购管理：2024");
    automation::objectOf(main->get("cache")).call("RemoveCategory", "Sys_PeriodStringList");
    EXPECT_EQ(automation::objectOf(main->get("cache")).call("GetItem", "Sys_PeriodStringList", "super", -9999).toLong(),
              -9999);
    // Text set through the automation properties must reach the same panel that statusBar() gives
    // to C++ callers.
    automation::objectOf(automation::objectOf(main->get("StatusBar")).get("Panels", "period")).let("Text", "2024年5期");
    EXPECT_EQ(main->statusBar()->panel("period")->text(), "2024年5期");
}

TEST(NoticeGlobal, NoticeQuestionAndErrorGoThroughTheDialogHost) {
    hosttest::registerOnce();
    // Answers in order: the notice, the question answered Yes, the one answered No, and the two
    // errors. A missing or extra dialog would shift the answers after it.
    ui::Session session("answer OK\nanswer Yes\nanswer No\nanswer OK\nanswer OK");
    auto notice = automation::CreateObject("QelNotice.NoticeGlobal");
    notice->call("ShowNotice", "卡号不能为空！");
    // Yes is told to the caller as 1 and No as 0, not as the button numbers of a message box.
    EXPECT_EQ(notice->call("ShowQuestion", "确定要挂失吗？", 0).toLong(), 1);
    EXPECT_EQ(notice->call("ShowQuestion", "确定要挂失吗？", 0).toLong(), 0);
    try {
        automation::raise(16390, "modPublicBranch.ExecFunc", "当前使用的功能与当前或其他用户有冲突");
    } catch (const automation::AutomationError&) {
        // Both arguments are missing, so the text must come from the error being handled. The call
        // therefore stands inside the catch block.
        notice->call("ShowError", Variant::missing(), Variant::missing());
    }
    // The runtime's own words are never told alone: only as the detail under a sentence of the user's language.
    try {
        // 2026 is no leap year, so the 29th of February does not exist and the conversion raises
        // error 13.
        automation::Variant("2026-02-29").toDate();
    } catch (const automation::AutomationError&) {
        notice->call("ShowError", Variant::missing(), Variant::missing());
    }
    ASSERT_EQ(session.dialogs().size(), 5u);
    // Dialogs count from 0, so this is the first error: the program's own sentence, shown without
    // a heading or a detail.
    EXPECT_EQ(session.dialogs()[3].request.text, "当前使用的功能与当前或其他用户有冲突");
    EXPECT_EQ(session.dialogs()[4].request.text, "程序内部出错，这一步没有做完。\n详细信息: 13 Type mismatch");

    // A middle tier's notice: the information box it would have shown itself.
    session.script("answer OK");
    host::NoticeGlobal::instance()->showInformation("换卡必须先联网，请先联网！");
    ASSERT_EQ(session.dialogs().size(), 6u);
    const auto& told = session.dialogs()[5].request;
    EXPECT_EQ(told.text, "换卡必须先联网，请先联网！");
    EXPECT_EQ(ui::messageBoxIcon(told.style), "Information");
    EXPECT_EQ(ui::messageBoxButtons(told.style).size(), 1u);
    EXPECT_EQ(told.title, ui::app().title());
}

TEST(NoticeGlobal, WithoutAFrontEndANoticeStopsTheSession) {
    hosttest::registerOnce();
    // Puts the windows' presenter back however the test ends, also when an assertion leaves it
    // early. Without it, later tests in the process would have no front end for their notices.
    struct Restore {
        ~Restore() { hostui::registerHostWindows(); }
    } restore;
    host::NoticeGlobal::setPresenter({});
    ui::Session session("answer OK");
    // With no presenter the notice cannot be shown, and the call ends the session by an exception
    // instead of returning as if the user had seen it. The scripted answer stays unused.
    EXPECT_THROW(host::NoticeGlobal::instance()->showNotice("卡号不能为空！"), automation::SessionStop);
    EXPECT_TRUE(session.dialogs().empty());
}

TEST(Language, CurrentLanguageAndTranslations) {
    Shop shop;
    sys::TemporarySettings settings;
    auto lang = automation::CreateObject("ZarLangInfo.LangInfo");
    EXPECT_EQ(lang->get("CurrentLanguage").toString(), "chs");
    // The login string is switched to English, back, and to English again while the same LangInfo
    // object is asked. A language remembered from the first question would fail at one of the
    // steps.
    host::LoginProperties english = host::LoginProperties::parse(shop.props(20));
    english.set("LANGUAGE", "en");
    host::ShareProps::setCurrent("PropsString", english.toString());
    EXPECT_EQ(lang->get("CurrentLanguage").toString(), "en");
    host::ShareProps::setCurrent("PropsString", shop.props(20));
    EXPECT_EQ(lang->get("CurrentLanguage").toString(), "chs") << "the next login's own language";
    // English is left as the current login's language on purpose: the translations further down
    // depend on it.
    host::ShareProps::setCurrent("PropsString", english.toString());
    EXPECT_EQ(lang->get("CurrentLanguage").toString(), "en");

    testsupport::TemporaryDirectory dir("lang");
    // The file name is the base name, the language and "txt", joined by dots. A line holds the
    // Chinese text, a tab and its translation; the first line is a remark.
    std::ofstream(dir.path() / "J8Base.en.txt") << "# test\n信息提示\tInformation\n确定\tOK\n";
    auto loader = automation::CreateObject("D8AdeZiduza.Loader");
    loader->let("ResDirectory", dir.path().string());
    loader->let("ResFileBaseName", "J8Base");
    loader->let("LanguageID", "en");
    EXPECT_EQ(loader->call("LoadString", "信息提示").toString(), "Information");
    // In a foreign language an unknown key is an error, while in Chinese the key itself is the
    // answer.
    EXPECT_EQ(hosttest::errorOf([&] { loader->call("LoadString", "没有的文字"); }), automation::err::InvalidCall);
    loader->let("LanguageID", "chs");
    EXPECT_EQ(loader->call("LoadString", "没有的文字").toString(), "没有的文字") << "the keys are the Chinese texts";

    // A tier's own text, in the login's language from the host's texts.
    sys::SettingsStore::current().setValue("HKLM\\SOFTWARE\\Tessary\\Retail", "ResourceDir", dir.path().string());
    // The blanks around the text are not part of the key, and they are put back around the
    // translation.
    EXPECT_EQ(host::translate(" 信息提示 "), " Information ");
    // Unlike LoadString in English, translate gives an unknown text back unchanged, so a message
    // without a translation can still be shown.
    EXPECT_EQ(host::translate("没有的文字"), "没有的文字");

    auto form = std::make_shared<ui::Form>("frmTest");
    form->setCaption("信息提示");
    auto frm = automation::CreateObject("ZarFrmRes.FrmResLoader");
    // The caption serves as the key and is replaced in the form itself. The array returned has one
    // element for the one text changed.
    auto changed = frm->call("LoadFrmResStrings", Variant(std::static_pointer_cast<automation::Object>(form)), "en",
                             dir.path().string(), "J8Base", Variant::missing());
    EXPECT_EQ(form->caption(), "Information");
    EXPECT_EQ(changed.arr()->size(), 1u);
}

TEST(FileSystemObject, TextFilesInTheirEncodingsAndWindowsPaths) {
    hosttest::registerOnce();
    testsupport::TemporaryDirectory drives("drives");
    ::setenv("RETAIL_DRIVES_DIR", drives.path().c_str(), 1);
    auto fso = automation::CreateObject("Scripting.FileSystemObject");
    // 1 asks for the system folder, which is answered as a Windows path even though the files lie
    // under the test's drives folder.
    std::string system = fso->call("GetSpecialFolder", 1).toString();
    // Drive C: is the folder "c" below the drives folder. The directories must be there before the
    // file can be created in them.
    std::filesystem::create_directories(drives.path() / "c/Windows/System32");
    std::string file = fso->call("BuildPath", system, "ZarVBF.els").toString();
    EXPECT_EQ(file, "C:\\Windows\\System32\\ZarVBF.els");
    EXPECT_FALSE(fso->call("FileExists", file).toBool());

    // The flags allow overwriting and ask for the ANSI code page instead of Unicode.
    auto out = fso->call("CreateTextFile", file, true, false);
    automation::objectOf(out).call("WriteLine", "[Errors]");
    automation::objectOf(out).call("WriteLine", "32840=已有业务发生或已被使用，不能删除！");
    automation::objectOf(out).call("Close");
    EXPECT_TRUE(fso->call("FileExists", file).toBool());
    // The size tells the encoding. The first line takes 8 + 2 bytes; the second has 6 ASCII
    // characters, 17 Chinese ones of 2 bytes and a line end, 6 + 34 + 2 = 42, which makes 52 in
    // all. In UTF-8 the Chinese characters would take 3 bytes each and the file 69.
    EXPECT_EQ(std::filesystem::file_size(drives.path() / "c/Windows/System32/ZarVBF.els"),
              static_cast<uintmax_t>(vb::gbk::byteLength("[Errors]\r\n32840=已有业务发生或已被使用，不能删除！\r\n")))
        << "written in the ANSI code page";

    auto in = fso->call("OpenTextFile", file, 1);
    EXPECT_EQ(automation::objectOf(in).call("ReadLine").toString(), "[Errors]");
    EXPECT_EQ(automation::objectOf(in).call("ReadLine").toString(), "32840=已有业务发生或已被使用，不能删除！");
    // The line end after the last line does not count as the start of another, empty one, so two
    // reads reach the end and a third raises an error.
    EXPECT_TRUE(automation::objectOf(in).get("AtEndOfStream").toBool());
    EXPECT_EQ(hosttest::errorOf([&] { automation::objectOf(in).call("ReadLine"); }),
              automation::err::InputPastEndOfFile);

    // 2 opens for writing, true creates the file if it is not there, and -1 chooses Unicode.
    auto unicode = fso->call("OpenTextFile", "C:\\Windows\\u.txt", 2, true, -1);
    automation::objectOf(unicode).call("Write", "会员");
    automation::objectOf(unicode).call("Close");
    // Opened with neither mode nor format: it is read, and the encoding has to be found from the
    // file itself.
    EXPECT_EQ(automation::objectOf(fso->call("OpenTextFile", "C:\\Windows\\u.txt")).call("ReadAll").toString(), "会员")
        << "the byte-order mark tells the encoding";
    // Without the flag to create it, a file that is not there is an error and not an empty stream.
    EXPECT_EQ(hosttest::errorOf([&] { fso->call("OpenTextFile", "C:\\Windows\\none.txt"); }),
              automation::err::FileNotFound);
    ::unsetenv("RETAIL_DRIVES_DIR");
}
