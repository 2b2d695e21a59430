#include "ShopCreator.h"

#include <optional>
#include <stdexcept>

#include "DemoSettings.h"
#include "FailureText.h"
#include "HostText.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "NewPassword.h"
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
#include "sqldb/Value.h"
#include "system/SettingsStore.h"

namespace retailhost {
namespace {

void setProfile(sqldb::Database& db, const char* category, const char* key, const std::string& value) {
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
        throw HostFailure(tr(
            "--head-office 的格式是 服务器/账套，例如 HQSERVER/HQRETAIL（不含分号、等号、花括号、引号和控制字符）: {}",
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

}  // namespace

ShopSettings ShopCreator::create() {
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

    bool existed = std::filesystem::exists(folder.dir());
    Cleanup cleanup(folder.dir(), existed);
    std::filesystem::create_directories(folder.dataFolder());
    ado::setDataDirectory(folder.dataFolder().string());

    // The progress window while the shop is made; the terminal prints each
    // redraw (its text and position).
    auto& out = prompter_.out();
    ZarVBF::ProgressBar::setRedrawListener([&out](const ZarVBF::ProgressBar::Redraw& r) {
        out << tr("进度: {} {}/{}", {r.message, std::to_string(static_cast<long long>(r.value)),
                                     std::to_string(static_cast<long long>(r.max))})
            << '\n';
    });
    struct ListenerEnd {
        ~ListenerEnd() { ZarVBF::ProgressBar::setRedrawListener(nullptr); }
    } listenerEnd;
    ZarVBF::ProgressBar progress;
    progress.beginProgress({}, tr("建立账套"), 0, 4);
    createAccountSet(folder, s);
    if (s.role == ShopRole::BranchShared) {
        progress.setMessage(tr("建立总部数据库"));
        createHeadOfficeOfBranch(folder, s);
    }
    progress.setValue(1);
    progress.setMessage(tr("建立账套管理"));
    createAccountControl(folder, s);
    progress.setValue(2);
    folder.write(s);
    progress.setMessage(tr("建立登录"));
    createLogins(folder, s);
    progress.setValue(3);
    ShopFolder::setDefaultFolder(folder.dir());
    progress.setMessage(tr("门店已建立"));
    progress.setValue(4);
    progress.endProgress();
    cleanup.keep();
    return s;
}

ShopSettings ShopCreator::checkedSettings(const ShopFolder& folder) const {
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
                tr("分店编号是 1 到 {} 位数字，例如 01: {}", {std::to_string(MaxBranchNumberLength), number}));
        if (options_.branchId <= 0) throw HostFailure(tr("分店 ID 是正整数: {}", {std::to_string(options_.branchId)}));
        s.branchNumber = number;
        s.branchId = options_.branchId;
    }
    if (s.role == ShopRole::BranchShared) {
        auto [server, catalog] = splitServerCatalog(options_.headOffice);
        // Head office is another database than the shop's own two.
        ado::setDataDirectory(folder.dataFolder().string());
        std::string headOffice = ado::catalogFile(server, catalog);
        if (headOffice == ado::catalogFile(s.server, s.catalog) ||
            headOffice == ado::catalogFile(s.server, ShopFolder::AccountControlCatalog))
            throw HostFailure(tr("总部数据库不能是门店自己的账套或账套管理数据库: {}", {options_.headOffice}));
        s.headOffice = options_.headOffice;
    }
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
    // The key the catalogue codes company passwords with.
    Sorvin123::ensureCompanyPasswordKey();
    db.execute(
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
    // The administrator's password is asked for now: a user without one
    // cannot log in.
    auto password = askForNewPassword(prompter_, "administrator");
    if (!password) throw HostFailure(tr("系统管理员的密码没有设置，没有建立门店。"));
    host::HostSession::setPassword(*db, 16394, *password);
}

}  // namespace retailhost
