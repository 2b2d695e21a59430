#include "ShopCreator.h"

#include <sys/stat.h>

#include <optional>
#include <set>
#include <stdexcept>

#include "BranchRegistry.h"
#include "DemoSettings.h"
#include "FailureText.h"
#include "HostText.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "MemberCardCodec/PostgresFunctions.h"
#include "NewPassword.h"
#include "ProgressPrinter.h"
#include "QelMCardManage/BranchInstallation.h"
#include "QelMCardManage/OperationId.h"
#include "ServerRights.h"
#include "Sorvin123/ServiceSettings.h"
#include "ZarVBF/ProgressBar.h"
#include "ado/Connection.h"
#include "ado/DataFolder.h"
#include "automation/Error.h"
#include "host/AccountSet.h"
#include "host/HostSession.h"
#include "host/ProfileValues.h"
#include "schema/DatabaseCreator.h"
#include "schema/DemoShop.h"
#include "sqldb/Database.h"
#include "sqldb/PgConnection.h"
#include "sqldb/Value.h"
#include "system/SettingsStore.h"
#include "vb/Strings.h"

namespace retailhost {
namespace {

void setProfile(sqldb::DbConnection& db, const char* category, const char* key, const std::string& value) {
    db.execute("update t_SystemProfile set FValue = ? where FCategory = ? and FKey = ?",
               std::vector<sqldb::Value>{value, category, key});
}

// A name the shop keeps, shown and written into settings: no control
// characters (a newline would split a line of the settings or the screen).
bool hasControlCharacter(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

size_t characterCount(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// The server and the catalogue of "SERVER/CATALOG". They become file names
// and part of the head office's connection setting ("server/catalog/user/"),
// so nothing that could end or add an entry there is taken.
std::pair<std::string, std::string> splitServerCatalog(const std::string& text) {
    auto slash = text.find('/');
    bool bad = slash == std::string::npos || slash == 0 || slash + 1 >= text.size() ||
               text.find('/', slash + 1) != std::string::npos || hasControlCharacter(text) ||
               text.find_first_of(";={}'\"") != std::string::npos;
    if (bad)
        throw HostFailure(
            tr("--head-office 的格式是 服务器/账套，例如 HQSERVER/HQRETAIL（不含分号、等号、花括号、引号和控制字符）: "
               "“{}”",
               {text}));
    return {text.substr(0, slash), text.substr(slash + 1)};
}

constexpr size_t MaxNameLength = 80;         // t_ad_xwaccount_gl.FCompanyName
constexpr size_t MaxBranchNumberLength = 6;  // FBranchno of the journals

// Removes what a failed init made, unless the init succeeded.
class Cleanup {
public:
    explicit Cleanup(std::filesystem::path dir, bool existed) : dir_(std::move(dir)), existed_(existed) {}
    ~Cleanup() {
        if (done_) return;
        std::error_code ec;
        if (existed_) {
            std::filesystem::remove_all(dir_ / "data", ec);
            std::filesystem::remove(dir_ / "shop.settings", ec);
        } else {
            std::filesystem::remove_all(dir_, ec);
        }
    }
    void keep() { done_ = true; }

private:
    std::filesystem::path dir_;
    bool existed_;
    bool done_ = false;
};

// While it lives, what the process makes is private to its user: the
// shop's folders 0700, its databases 0600 (SQLite gives a database's
// journal, WAL and shared-memory files the database's own mode), as the
// settings file and the service's socket are.
class PrivateFiles {
public:
    PrivateFiles() : previous_(::umask(0077)) {}
    ~PrivateFiles() { ::umask(previous_); }
    PrivateFiles(const PrivateFiles&) = delete;
    PrivateFiles& operator=(const PrivateFiles&) = delete;

private:
    mode_t previous_;
};

// A database of the shop: the connection to it on the server, or else its file.
class ShopDatabase {
public:
    ShopDatabase(sqldb::DbConnection* server, const std::string& file) {
        if (!server) file_ = std::make_unique<sqldb::Database>(file);
        db_ = server ? server : file_.get();
    }
    sqldb::DbConnection& operator*() const { return *db_; }
    sqldb::DbConnection* operator->() const { return db_; }

private:
    std::unique_ptr<sqldb::Database> file_;
    sqldb::DbConnection* db_;
};

// A database the schema was just made in on a server also needs the
// member-card balance functions its texts call there.
void addServerFunctions(sqldb::DbConnection& db) {
    if (std::string_view(db.backendName()) == "postgresql") db.exec(MemberCardCodec::postgresFunctionsSql());
}

bool mayCreateDatabases(sqldb::PgConnection& db) {
    return db.query("SELECT rolcreatedb OR rolsuper FROM pg_catalog.pg_roles WHERE rolname = current_user")
               .at(0, 0)
               .toInteger() != 0;
}

bool sameDatabase(const ServerLocation& a, const ServerLocation& b) {
    return a.parameters.host == b.parameters.host && a.parameters.port == b.parameters.port &&
           a.parameters.database == b.parameters.database;
}

}  // namespace

ShopCreator::ShopCreator(const CommandLine& options, Prompter& prompter) : options_(options), prompter_(prompter) {}

ShopCreator::~ShopCreator() = default;

ShopSettings ShopCreator::create() {
    // The shop's members, their money and its logins are nobody else's to read.
    const PrivateFiles privateFiles;
    ShopFolder folder(options_.folder);
    ShopSettings s = checkedSettings(folder);
    // The user's settings are read (and a damaged file found) before anything is made.
    try {
        ShopFolder::defaultFolder();
    } catch (const automation::AutomationError& e) {
        throw HostFailure(failureText(
            tr("用户设置文件 {} 读不出来，没有建立门店。", {sys::SettingsStore::defaultLocation().string()}), e));
    }
    std::optional<DemoSettings> demo;
    if (options_.demo) demo = DemoSettings::read(options_.demoSettings);
    if (s.name.empty()) s.name = demo && !demo->shopName.empty() ? demo->shopName : "零售门店";
    checkServers(s);
    // The administrator's password is asked before anything is made, here or
    // at head office: a user without one cannot log in, and a shop that
    // cannot be logged in to is not made.
    if (!options_.demo) {
        administratorPassword_ = askForNewPassword(prompter_, "administrator");
        if (!administratorPassword_) throw HostFailure(tr("系统管理员的密码没有设置，没有建立门店。"));
    }

    bool existed = std::filesystem::exists(folder.dir());
    Cleanup cleanup(folder.dir(), existed);
    std::filesystem::create_directories(folder.dataFolder());
    ado::setDataDirectory(folder.dataFolder().string());

    // The progress window while the shop is made, followed in the terminal.
    ProgressPrinter printed(prompter_.out());
    ZarVBF::ProgressBar progress;
    progress.beginProgress({}, tr("建立账套"), 0, 4);
    createAccountSet(folder, s);
    // From here on a failure leaves the account set made on the server.
    try {
        finishShop(folder, s, progress);
    } catch (const std::exception& e) {
        if (!accountSetDb_) throw;
        throw HostFailure(failureText(tr("门店没有建立完。数据库服务器 {} 上的数据库 {} 中留下了建立了一部分的账套："
                                         "请删除并重建这个数据库后再试。",
                                         {s.server, s.catalog}),
                                      e));
    }
    cleanup.keep();
    return s;
}

void ShopCreator::finishShop(const ShopFolder& folder, const ShopSettings& s, ZarVBF::ProgressBar& progress) {
    // What the branch makes at head office on a server lands only with the
    // branch: one transaction there, committed once the branch is made (a
    // file of head office's is in the branch's own folder, which a failed
    // init removes).
    std::optional<sqldb::BatchUnit> atHeadOffice;
    if (headOfficeDb_) atHeadOffice.emplace(*headOfficeDb_, sqldb::BatchUnit::Mode::Immediate);
    if (s.role == ShopRole::BranchShared) {
        progress.setMessage(tr("建立总部数据库"));
        createHeadOfficeOfBranch(folder, s);
        if (options_.demo && !headOfficeMadeNow_) refuseDemoCardsHeadOfficeLacks(s);
    }
    progress.setValue(1);
    progress.setMessage(tr("建立账套管理"));
    createAccountControl(folder, s);
    progress.setValue(2);
    folder.write(s);
    progress.setMessage(tr("建立登录"));
    createLogins(folder, s);
    // Head office records the branch's number and id once nothing else can
    // stop the init: a branch that is not made leaves them free.
    if (s.role == ShopRole::BranchShared) joinHeadOffice(s);
    if (atHeadOffice) atHeadOffice->commit();
    progress.setValue(3);
    ShopFolder::setDefaultFolder(folder.dir());
    progress.setMessage(tr("门店已建立"));
    progress.setValue(4);
    progress.endProgress();
}

ShopSettings ShopCreator::checkedSettings(const ShopFolder& folder) {
    if (folder.exists()) throw HostFailure(tr("{} 中已经有门店。", {folder.dir().string()}));
    if (std::filesystem::exists(folder.dir()) && !std::filesystem::is_directory(folder.dir()))
        throw HostFailure(tr("{} 不是文件夹。", {folder.dir().string()}));
    if (std::filesystem::exists(folder.dataFolder()))
        throw HostFailure(tr("{} 已经存在，请选择一个空文件夹。", {folder.dataFolder().string()}));

    ShopSettings s;
    s.role = *shopRoleNamed(options_.role);
    s.catalog = s.role == ShopRole::HeadOffice ? "HQRETAIL" : "RETAIL";
    if (hasControlCharacter(options_.name)) throw HostFailure(tr("门店名称不能含有换行或其他控制字符。"));
    if (characterCount(options_.name) > MaxNameLength)
        throw HostFailure(tr("门店名称最多 {} 个字。", {std::to_string(MaxNameLength)}));
    s.name = options_.name;
    if (s.role == ShopRole::Branch || s.role == ShopRole::BranchShared) {
        const std::string& number = options_.branchNumber;
        bool digits = !number.empty() && number.size() <= MaxBranchNumberLength &&
                      number.find_first_not_of("0123456789") == std::string::npos;
        if (!digits)
            throw HostFailure(
                tr("分店编号是 1 到 {} 位数字，例如 01: “{}”", {std::to_string(MaxBranchNumberLength), number}));
        if (options_.branchId <= 0)
            throw HostFailure(tr("分店 ID 是正整数: “{}”", {std::to_string(options_.branchId)}));
        s.branchNumber = number;
        s.branchId = options_.branchId;
    }
    if (!options_.server.empty()) {
        accountSetServer_ = ShopServer::parse("--server", options_.server);
        s.catalog = accountSetServer_->parameters.database;
        s.serverUser = accountSetServer_->parameters.user;
        s.serverConnection = accountSetServer_->connectionString;
    }
    if (s.role == ShopRole::BranchShared && !options_.headOfficeServer.empty()) {
        headOfficeServer_ = ShopServer::parse("--head-office-server", options_.headOfficeServer);
        if (accountSetServer_ && sameDatabase(*accountSetServer_, *headOfficeServer_))
            throw HostFailure(tr("总部数据库不能是门店自己的账套或账套管理数据库: “{}”", {options_.headOfficeServer}));
        s.headOfficeServerConnection = headOfficeServer_->connectionString;
    } else if (s.role == ShopRole::BranchShared) {
        auto [server, catalog] = splitServerCatalog(options_.headOffice);
        // Head office is another database than the shop's own two.
        ado::setDataDirectory(folder.dataFolder().string());
        std::string headOffice = ado::catalogFile(server, catalog);
        if (headOffice == ado::catalogFile(s.server, s.catalog) ||
            headOffice == ado::catalogFile(s.server, ShopFolder::AccountControlCatalog))
            throw HostFailure(tr("总部数据库不能是门店自己的账套或账套管理数据库: “{}”", {options_.headOffice}));
        s.headOffice = options_.headOffice;
    }
    return s;
}

void ShopCreator::checkServers(ShopSettings& s) {
    // Every right the new shop's logins need on each server, checked before
    // anything is made: a right missing later would leave half a shop behind.
    auto requireRight = [](const ServerLocation& where, const std::string& database,
                           const std::optional<std::string>& missing) {
        if (!missing) return;
        throw HostFailure(
            tr("数据库服务器 {} 上的数据库“{}”没有给用户“{}”{}：没有建立门店。请数据库管理员授予它"
               "（docs/branches.md 列出了所需的每一项权限），或者换一个有这些权限的登录。",
               {where.name, database, where.parameters.user, *missing}));
    };
    if (accountSetServer_) {
        const auto& where = *accountSetServer_;
        accountSetDb_ = ShopServer::connect(where, s.catalog, prompter_);
        if (!ShopServer::isEmpty(*accountSetDb_))
            throw HostFailure(tr("数据库服务器 {} 上的数据库 {} 不是空的：账套要建在一个新建的空数据库中。",
                                 {where.name, s.catalog}));
        requireRight(where, s.catalog, ServerRights::missingInNewDatabase(*accountSetDb_));
        accountControlDb_ = ShopServer::connectIfExists(where, ShopFolder::AccountControlCatalog, prompter_);
        if (accountControlDb_ && !ShopServer::isEmpty(*accountControlDb_) &&
            !ShopServer::hasTable(*accountControlDb_, "t_ad_xwaccount_gl"))
            throw HostFailure(tr("数据库服务器 {} 上的数据库 {} 不是账套管理数据库。",
                                 {where.name, ShopFolder::AccountControlCatalog}));
        if (!accountControlDb_ && !mayCreateDatabases(*accountSetDb_))
            throw HostFailure(
                // Made by the administrator, the catalogue is the user's own
                // only where the user owns it: one the administrator owns
                // lacks the rights the catalogue's tables need.
                tr("数据库服务器 {} 上没有数据库“{}”，用户“{}”也不能建立数据库：请数据库管理员建立这个空数据库，"
                   "由用户“{}”所有：",
                   {where.name, ShopFolder::AccountControlCatalog, where.parameters.user, where.parameters.user}) +
                "\n  createdb -O " + where.parameters.user + " " + ShopFolder::AccountControlCatalog);
        if (accountControlDb_)
            requireRight(where, ShopFolder::AccountControlCatalog,
                         ShopServer::isEmpty(*accountControlDb_)
                             ? ServerRights::missingInNewDatabase(*accountControlDb_)
                             : ServerRights::missingInAccountControl(*accountControlDb_));
    }
    if (headOfficeServer_) {
        const auto& where = *headOfficeServer_;
        headOfficeDb_ = ShopServer::connect(where, where.parameters.database, prompter_);
        if (!ShopServer::isEmpty(*headOfficeDb_) && !ShopServer::hasTable(*headOfficeDb_, "T_Pos_VipRecord"))
            throw HostFailure(tr("数据库服务器 {} 上的数据库 {} 不是空的，也不是总部数据库。",
                                 {where.name, where.parameters.database}));
        requireRight(where, where.parameters.database,
                     ShopServer::isEmpty(*headOfficeDb_) ? ServerRights::missingInNewDatabase(*headOfficeDb_)
                                                         : ServerRights::missingAtHeadOffice(*headOfficeDb_));
        if (!ShopServer::isEmpty(*headOfficeDb_))
            BranchRegistry::checkFree(*headOfficeDb_, s.branchNumber, s.branchId,
                                      where.name + "/" + where.parameters.database);
    } else if (s.role == ShopRole::BranchShared) {
        const std::string file = headOfficeFile(s);
        if (std::filesystem::exists(file)) {
            sqldb::Database headOffice(file);
            BranchRegistry::checkFree(headOffice, s.branchNumber, s.branchId, s.headOffice);
        }
    }
    // Everything is checked: the servers get their names in the user's settings.
    if (accountSetServer_) {
        accountSetServer_ = ShopServer::registerName(*accountSetServer_);
        s.server = accountSetServer_->name;
    }
    if (headOfficeServer_) {
        headOfficeServer_ = ShopServer::registerName(*headOfficeServer_);
        s.headOffice = headOfficeServer_->name + "/" + headOfficeServer_->parameters.database;
    }
}

void ShopCreator::createAccountSet(const ShopFolder& folder, const ShopSettings& s) {
    ShopDatabase db(accountSetDb_.get(), accountSetServer_ ? std::string() : ado::catalogFile(s.server, s.catalog));
    schema::AccountSetOptions options;
    options.branchNumber = s.branchNumber;
    options.branchId = s.branchId;
    if (s.role == ShopRole::HeadOffice) schema::createHeadOffice(*db, options);
    else schema::createAccountSet(*db, options);
    addServerFunctions(*db);
    // A head office shares its cards with the branches that join it, as one
    // a sharing branch's init makes does: its reports and filters offer the
    // branches' columns and groupings.
    if (s.role == ShopRole::HeadOffice) setProfile(*db, "VIP", "SVCardShareType", "1");
    if (s.role == ShopRole::BranchShared) {
        auto [server, catalog] = splitServerCatalog(s.headOffice);
        // Server, database, user and password; the password is never kept.
        const std::string& user = headOfficeServer_ ? headOfficeServer_->parameters.user : s.serverUser;
        setProfile(*db, "VIP", "PosSavingServerDb", server + "/" + catalog + "/" + user + "/");
        setProfile(*db, "VIP", "SVCardShareType", "1");
        // Head office tells the branch from another made with the same number and id by it.
        branchKey_ = QelMCardManage::OperationId::make();
        db->execute("insert into t_SystemProfile (FCategory, FKey, FValue) values ('VIP', 'BranchKey', ?)",
                    std::vector<sqldb::Value>{branchKey_});
        // And where it was drawn: a copy of the folder elsewhere is another installation.
        db->execute("insert into t_SystemProfile (FCategory, FKey, FValue) values ('VIP', 'BranchKeyPlace', ?)",
                    std::vector<sqldb::Value>{QelMCardManage::BranchInstallation::placeOf(folder.connectString(s))});
        // Every card it holds is head office's from the start (a demo
        // branch's are checked against head office's below): a card that
        // differs later is head office's change, not another card.
        db->execute(
            "insert into t_SystemProfile (FCategory, FKey, FValue) values ('VIP', 'CardsAlignedSince', "
            "convert(varchar(19), getdate(), 120))",
            std::vector<sqldb::Value>{});
    }
    if (options_.demo) generateDemoRows(*db);
}

void ShopCreator::generateDemoRows(sqldb::DbConnection& db) {
    // The same seed makes the same cards at a branch and at its head office,
    // which is what shared stored-value cards need.
    auto options = schema::DemoShopOptions::small();
    options.encryptBalance = [](std::string_view amount) { return MemberCardCodec::EncryptAmount(amount); };
    schema::generateDemoShop(db, options);
}

void ShopCreator::createHeadOfficeOfBranch(const ShopFolder&, const ShopSettings& s) {
    // The branch joins the head office that is there, or makes it.
    if (headOfficeDb_) {
        if (ShopServer::isEmpty(*headOfficeDb_)) {
            headOfficeMadeNow_ = true;
            schema::createHeadOffice(*headOfficeDb_);
            addServerFunctions(*headOfficeDb_);
            setProfile(*headOfficeDb_, "VIP", "SVCardShareType", "1");
            if (options_.demo) generateDemoRows(*headOfficeDb_);
        }
        return;
    }
    const std::string file = headOfficeFile(s);
    const bool there = std::filesystem::exists(file);
    if (!there) std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    sqldb::Database db(file);
    if (!there) {
        headOfficeMadeNow_ = true;
        schema::createHeadOffice(db);
        setProfile(db, "VIP", "SVCardShareType", "1");
        if (options_.demo) generateDemoRows(db);
    }
}

namespace {

std::set<std::string> cardNumbersOf(sqldb::DbConnection& db) {
    std::set<std::string> cards;
    auto read = db.execute("select FCardId from T_Pos_VipRecord", std::vector<sqldb::Value>{});
    const auto* rows = read.lastResultSet();
    for (size_t r = 0; rows && r < rows->rowCount(); ++r) cards.insert(vb::RTrim(rows->at(r, 0).toText()));
    return cards;
}

}  // namespace

void ShopCreator::refuseDemoCardsHeadOfficeLacks(const ShopSettings& s) {
    // A sharing branch uses head office's cards only: demo cards head office
    // lacks would be listed at the branch and refused by head office.
    ShopDatabase shop(accountSetDb_.get(), accountSetServer_ ? std::string() : ado::catalogFile(s.server, s.catalog));
    std::optional<sqldb::Database> file;
    sqldb::DbConnection* headOffice = headOfficeDb_.get();
    if (!headOffice) headOffice = &file.emplace(headOfficeFile(s));
    const auto held = cardNumbersOf(*headOffice);
    size_t lacking = 0;
    for (const auto& card : cardNumbersOf(*shop)) lacking += held.contains(card) ? 0 : 1;
    if (lacking > 0)
        throw HostFailure(
            tr("总部 {} 已经有数据，却没有本店演示数据中的 {} 张会员卡：与总部共享会员卡的分店只用总部的会员卡，"
               "这些卡在本店不能使用。没有建立门店。请不带 --demo 建立这个分店（同步时从总部取来总部的会员卡），"
               "或在建立总部时就使用 --demo。",
               {s.headOffice, std::to_string(lacking)}));
}

void ShopCreator::joinHeadOffice(const ShopSettings& s) {
    if (headOfficeDb_) {
        BranchRegistry::join(*headOfficeDb_, s.branchNumber, s.branchId, branchKey_, s.headOffice);
        return;
    }
    sqldb::Database db(headOfficeFile(s));
    BranchRegistry::join(db, s.branchNumber, s.branchId, branchKey_, s.headOffice);
}

std::string ShopCreator::headOfficeFile(const ShopSettings& s) {
    auto [server, catalog] = splitServerCatalog(s.headOffice);
    return ado::catalogFile(server, catalog);
}

void ShopCreator::createAccountControl(const ShopFolder&, const ShopSettings& s) {
    if (accountSetServer_ && !accountControlDb_) {
        // One account-control database serves every account set of the server.
        accountSetDb_->exec(std::string("CREATE DATABASE \"") + ShopFolder::AccountControlCatalog + "\"");
        accountControlDb_ = ShopServer::connect(*accountSetServer_, ShopFolder::AccountControlCatalog, prompter_);
    }
    ShopDatabase db(accountControlDb_.get(),
                    accountSetServer_ ? std::string() : ado::catalogFile(s.server, ShopFolder::AccountControlCatalog));
    if (!accountControlDb_ || ShopServer::isEmpty(*accountControlDb_)) schema::createAccountControl(*db);
    // The key the catalogue codes company passwords with.
    Sorvin123::ensureCompanyPasswordKey();
    db->execute(
        "insert into t_ad_xwaccount_gl (FAcctNumber, FAcctName, FConnectString, FDBType, FServer, FSysUser, FDBName, "
        "FVersion, FCompanyName, FCreator, FCreateTime) values (?, ?, '', 1, ?, ?, ?, '4.0', ?, 'retail-host', "
        "getdate())",
        std::vector<sqldb::Value>{s.catalog, s.name, s.server, s.serverUser, s.catalog, s.name});
}

void ShopCreator::createLogins(const ShopFolder& folder, const ShopSettings& s) {
    auto db = std::make_shared<ado::Connection>();
    db->open(folder.connectString(s));
    if (options_.demo) {
        DemoSettings demo = DemoSettings::read(options_.demoSettings);
        host::runSql(*db,
                     "insert into t_User (FUserID, FName, FDescription, FType, FGroupID, FForbidden, FCreateDate) "
                     "values (1001, ?, '演示用户', 0, 1, 0, getdate())\n"
                     "insert into t_Group (FGroupID, FUserID) values (0, 1001)\n"
                     "insert into t_Group (FGroupID, FUserID) values (1, 1001)",
                     {demo.user});
        host::HostSession::setPassword(*db, 1001, demo.password);
        // The administrator keeps no password: nobody can log in as him
        // until the demo user sets one (retail-host password).
        return;
    }
    host::HostSession::setPassword(*db, 16394, *administratorPassword_);
}

}  // namespace retailhost
