/*
 * Builds a complete account-control environment for each test and takes it down again. The
 * constructor copies two databases into a folder of the test's own, then fills settings, cache and
 * property bag, and last sets up the language and the logger that depend on them. Tests make their
 * objects through create, which goes to this process or, once useService has run, to an object
 * server on a thread of its own. The destructor stops that thread before the rest is released. The
 * remaining helpers read back the database, the log and raised errors.
 */
#include "AcctCtlFixture.h"

#include <fstream>
#include <sstream>

#include "Language.h"
#include "Logger.h"
#include "Sorvin123/Registration.h"
#include "Sorvin123/ServiceSettings.h"
#include "ado/DataFolder.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "host/Cache.h"
#include "host/PropertyBag.h"
#include "hostui/HostWindows.h"
#include "lumo/Dictionary.h"
#include "remoting/ObjectServer.h"
#include "remoting/RemoteObject.h"
#include "system/SettingsStore.h"
#include "vb/DateTime.h"
#include "vb/Gbk.h"

namespace acctctltest {

namespace {

testsupport::TestDatabase copyInto(testsupport::DatabaseKind kind, const std::filesystem::path& data,
                                   const char* catalog) {
    // Called once for each database with the same folder; a folder that exists already is no
    // error. The data directory is set before the catalogue's file path is asked for.
    std::filesystem::create_directories(data);
    ado::setDataDirectory(data.string());
    return testsupport::TestDatabase::copyOf(kind, ado::catalogFile(".", catalog));
}

// Ten o'clock as a fraction of a day, 10/24, added to the day's serial.
automation::Date startTime() { return automation::Date{vb::DateSerial(2026, 7, 15).serial + 10.0 / 24}; }

void registerOnce() {
    // The static's initialiser runs at the first fixture of the process and not again, so the
    // classes are registered once however many tests run.
    static const bool done = [] {
        hostui::registerPlatform();
        Sorvin123::registerInProcessClasses();
        return true;
    }();
    (void)done;
}

}  // namespace

// The comma expression registers the classes before the first database is copied. The databases
// use folder_, which the class must therefore declare ahead of them, since members are initialised
// in order of declaration.
AcctCtlTest::AcctCtlTest()
    : acctCtl_(
          (registerOnce(), copyInto(testsupport::DatabaseKind::AccountControl, folder_.path() / "data", "AcctCtl"))),
      shop_(copyInto(testsupport::DatabaseKind::AccountSet, folder_.path() / "data", "RETAIL")),
      clock_(startTime()) {
    auto& store = sys::SettingsStore::current();
    store.setValue(Sorvin123::kServiceKey, Sorvin123::kCompanyPasswordKeyValue,
                   std::string(Sorvin123::kCompanyPasswordKey));
    // The log folder is entered in the settings and created before InitLogger runs below.
    store.setValue("HKLM\\Software\\Tessary\\Logger\\Sorvin123", "LogDir", logFolder().string());
    std::filesystem::create_directories(logFolder());
    acctCtl_.run(
        "insert into t_ad_xwaccount_gl (FAcctNumber, FAcctName, FConnectString, FDBType, FServer, FSysUser, FSysPwd, "
        "FDBName, FVersion, FCompanyName, FCreator) values ('RETAIL', '零售门店', 'stored', 1, '(local)', 'sa', "
        "'stored-secret', 'RETAIL', '4.0', '零售门店', 'retail-host')");
    auto cache = host::Cache::facade();
    // The cache belongs to the process, so what an earlier test left in these categories has to go
    // before this one starts.
    for (const char* category : {"{System}", "AcctInfo", "CompanyInfo", "SvrProfile"}) cache->removeCategory(category);
    cache->add("{System}", "DBServer", automation::Variant("."), automation::Variant());
    auto bag = host::PropertyBag::publish();
    bag->setItem("ServerUser", automation::Variant("sa"));
    bag->setItem("ServerPW", automation::Variant(kServerPassword));
    Sorvin123::resetLanguageState();
    Sorvin123::InitLogger();
    automation::Err().clear();
}

AcctCtlTest::~AcctCtlTest() {
    // The server must stop before the join, which waits for run() to return; destroying a thread
    // that is still joinable would end the process.
    if (server_) {
        server_->stop();
        serving_.join();
        server_.reset();
    }
    host::PropertyBag::withdraw();
    ado::setDataDirectory({});
}

void AcctCtlTest::useService() {
    // The socket lies in the test's own folder, so two tests do not meet on one path.
    socket_ = (folder_.path() / "acctctl.sock").string();
    server_ = std::make_unique<remoting::ObjectServer>(socket_, Sorvin123::hostedProgIds());
    serving_ = std::thread([this] { server_->run(); });
}

automation::ObjectPtr AcctCtlTest::create(const std::string& progId) {
    // The choice is made at each call, so objects made before useService stay in this process.
    if (server_) return remoting::RemoteObject::create(socket_, progId);
    return automation::CreateObject(progId);
}

std::string AcctCtlTest::value(const std::string& sql) {
    auto result = acctCtl_.run(sql);
    auto* rs = result.lastResultSet();
    if (!rs || rs->rowCount() == 0) return "<none>";
    auto v = rs->at(0, 0);
    return v.isNull() ? "NULL" : v.toText();
}

std::string AcctCtlTest::log() const {
    // The name carries the year and month of the fixture's clock, 2607 for July 2026, so moving
    // the clock to another month means changing it here. A file that does not exist reads as an
    // empty text.
    std::ifstream in(logFolder() / "Sorvin123_2607.log", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return vb::gbk::fromGbk(bytes.str());
}

int AcctCtlTest::logEntries(const std::string& label) const {
    std::string text = log();
    // The tag in front and the line end behind make the label match whole, not as part of a longer
    // text.
    std::string needle = " [ERROR] " + label + "\r\n";
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

automation::ObjectPtr AcctCtlTest::dictionary(
    std::initializer_list<std::pair<const char*, automation::Variant>> items) {
    auto dict = lumo::Dictionary::create();
    for (const auto& [key, value] : items) dict->setItem(key, value);
    return dict;
}

// Returns number 0 when the action raises nothing, so tests check the number or the description.
// Exceptions of another type pass through and fail the test.
RaisedError errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const automation::AutomationError& e) {
        return {e.number(), e.source(), e.description()};
    }
    return {};
}

}  // namespace acctctltest
