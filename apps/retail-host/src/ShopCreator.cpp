#include "ShopCreator.h"

#include <stdexcept>

#include "DemoSettings.h"
#include "ado/Connection.h"
#include "ado/DataFolder.h"
#include "host/AccountSet.h"
#include "host/HostSession.h"
#include "host/ProfileValues.h"
#include "schema/DatabaseCreator.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "schema/DemoShop.h"
#include "sqldb/Database.h"
#include "sqldb/Value.h"

namespace retailhost {
namespace {

void setProfile(sqldb::Database& db, const char* category, const char* key, const std::string& value) {
    db.execute("update t_SystemProfile set FValue = ? where FCategory = ? and FKey = ?",
               std::vector<sqldb::Value>{value, category, key});
}

std::pair<std::string, std::string> splitServerCatalog(const std::string& text) {
    auto slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= text.size())
        throw std::runtime_error("--head-office takes SERVER/CATALOG, not " + text);
    return {text.substr(0, slash), text.substr(slash + 1)};
}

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

}  // namespace

ShopSettings ShopCreator::create() {
    ShopFolder folder(options_.folder);
    if (folder.exists()) throw std::runtime_error("There is a shop in " + folder.dir().string() + " already.");
    bool existed = std::filesystem::exists(folder.dir());
    if (existed && !std::filesystem::is_directory(folder.dir()))
        throw std::runtime_error(folder.dir().string() + " is not a folder.");
    if (existed && std::filesystem::exists(folder.dataFolder()))
        throw std::runtime_error(folder.dataFolder().string() + " exists already; choose an empty folder.");

    ShopSettings s;
    s.role = *shopRoleNamed(options_.role);
    s.catalog = s.role == ShopRole::HeadOffice ? "HQRETAIL" : "RETAIL";
    if (s.role == ShopRole::Branch || s.role == ShopRole::BranchShared) {
        if (options_.branchNumber.empty() || options_.branchId <= 0)
            throw std::runtime_error("A branch needs its number and id (--branch-number, --branch-id).");
        s.branchNumber = options_.branchNumber;
        s.branchId = options_.branchId;
    }
    if (s.role == ShopRole::BranchShared) {
        splitServerCatalog(options_.headOffice);
        s.headOffice = options_.headOffice;
    }
    std::string demoName;
    if (options_.demo) demoName = DemoSettings::read(options_.demoSettings).shopName;
    s.name = !options_.name.empty() ? options_.name : !demoName.empty() ? demoName : "零售门店";

    Cleanup cleanup(folder.dir(), existed);
    std::filesystem::create_directories(folder.dataFolder());
    ado::setDataDirectory(folder.dataFolder().string());
    createAccountSet(folder, s);
    if (s.role == ShopRole::BranchShared) createHeadOfficeOfBranch(folder, s);
    createAccountControl(folder, s);
    folder.write(s);
    createLogins(folder, s);
    cleanup.keep();
    return s;
}

void ShopCreator::createAccountSet(const ShopFolder&, const ShopSettings& s) {
    sqldb::Database db(ado::catalogFile(s.server, s.catalog));
    schema::AccountSetOptions options;
    options.branchNumber = s.branchNumber;
    options.branchId = s.branchId;
    if (s.role == ShopRole::HeadOffice) schema::createHeadOffice(db, options);
    else schema::createAccountSet(db, options);
    if (s.role == ShopRole::BranchShared) {
        auto [server, catalog] = splitServerCatalog(s.headOffice);
        // Server, database, user and password; the databases here need no password.
        setProfile(db, "VIP", "PosSavingServerDb", server + "/" + catalog + "/" + s.serverUser + "/");
        setProfile(db, "VIP", "SVCardShareType", "1");
    }
    if (options_.demo) generateDemoRows(db);
}

void ShopCreator::generateDemoRows(sqldb::Database& db) {
    // The same seed makes the same cards at a branch and at its head office,
    // which is what shared stored-value cards need.
    auto options = schema::DemoShopOptions::small();
    options.encryptBalance = [](std::string_view amount) { return MemberCardCodec::EncryptAmount(amount); };
    schema::generateDemoShop(db, options);
}

void ShopCreator::createHeadOfficeOfBranch(const ShopFolder&, const ShopSettings& s) {
    auto [server, catalog] = splitServerCatalog(s.headOffice);
    std::string file = ado::catalogFile(server, catalog);
    if (std::filesystem::exists(file)) return;  // the branch joins the head office that is there
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    sqldb::Database db(file);
    schema::createHeadOffice(db);
    setProfile(db, "VIP", "SVCardShareType", "1");
    if (options_.demo) generateDemoRows(db);
}

void ShopCreator::createAccountControl(const ShopFolder&, const ShopSettings& s) {
    sqldb::Database db(ado::catalogFile(s.server, ShopFolder::AccountControlCatalog));
    schema::createAccountControl(db);
    db.execute(
        "insert into t_ad_xwaccount_gl (FAcctNumber, FAcctName, FConnectString, FDBType, FServer, FSysUser, FDBName, "
        "FVersion, FCompanyName, FCreator, FCreateTime) values (?, ?, '', 1, ?, ?, ?, '4.0', ?, 'retail-host', getdate())",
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
        prompter_.out() << "演示登录: 用户 " << demo.user << "（密码见 " 
                        << (options_.demoSettings.empty() ? DemoSettings::builtInFile().string() : options_.demoSettings)
                        << "）\n";
        // The administrator keeps no password: nobody can log in as him
        // until one is set.
        return;
    }
    // The administrator's password is asked for now: a user without one
    // cannot log in.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto first = prompter_.secret("请设置系统管理员 administrator 的密码: ");
        if (!first) throw std::runtime_error("The input ended before the administrator's password was set.");
        if (first->empty()) {
            prompter_.out() << "密码不能为空。\n";
            continue;
        }
        auto second = prompter_.secret("请再输入一次: ");
        if (!second) throw std::runtime_error("The input ended before the administrator's password was set.");
        if (*first != *second) {
            prompter_.out() << "两次输入的密码不一致。\n";
            continue;
        }
        host::HostSession::setPassword(*db, 16394, *first);
        return;
    }
    throw std::runtime_error("The administrator's password was not set.");
}

}  // namespace retailhost
