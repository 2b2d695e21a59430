#include "AccountSetFile.h"

#include <array>
#include <cstring>
#include <fstream>

#include "FailureText.h"
#include "HostText.h"
#include "ShopFolder.h"
#include "ShopServer.h"
#include "ado/Connection.h"
#include "ado/ErrorNumbers.h"
#include "automation/Error.h"
#include "host/AccountSet.h"

namespace retailhost {
namespace {

constexpr char DatabaseHeader[] = "SQLite format 3";  // and its terminating zero: 16 bytes

// A Data Source value that holds any path.
std::string quoted(const std::string& path) {
    if (path.find('}') == std::string::npos) return "{" + path + "}";
    std::string q = "\"";
    for (char c : path) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

}  // namespace

void checkAccountSetFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw HostFailure(tr("找不到门店的账套文件 {}。", {file.string()}));
    std::array<char, sizeof DatabaseHeader> header{};
    std::ifstream in(file, std::ios::binary);
    if (!in) throw HostFailure(tr("不能读取门店的账套文件 {}。", {file.string()}));
    in.read(header.data(), header.size());
    if (in.gcount() != static_cast<std::streamsize>(header.size()) ||
        std::memcmp(header.data(), DatabaseHeader, header.size()) != 0)
        throw HostFailure(tr("{} 不是账套文件（文件是空的或已损坏），没有打开，也没有改动它。", {file.string()}));
    try {
        auto db = std::make_shared<ado::Connection>();
        db->open("Provider=SQLite;Data Source=" + quoted(file.string()) + ";Mode=Read");
        host::runSql(*db, "select top 1 FUserID from t_User");
        host::runSql(*db, "select top 1 FKey from t_SystemProfile");
    } catch (const automation::AutomationError& e) {
        // Only a file whose tables are not ours is none of our account sets;
        // any other failure (a full disk, a damaged file, a file the user may
        // not read) is told by its cause.
        const bool notOurs = e.number() == ado::err::NoSuchTable || e.number() == ado::err::CommandError;
        throw HostFailure(failureText(notOurs ? tr("{} 不是本系统的账套，没有打开，也没有改动它。", {file.string()})
                                              : tr("门店的账套文件 {} 没有打开，也没有改动它。", {file.string()}),
                                      e));
    }
}

void checkServerAccountSet(const ShopSettings& s, Prompter& prompter) {
    auto where = ShopServer::ofShop(s.serverConnection, s.server);
    auto db = ShopServer::connect(where, s.catalog, prompter);
    if (!ShopServer::hasTable(*db, "t_User") || !ShopServer::hasTable(*db, "t_SystemProfile"))
        throw HostFailure(
            tr("数据库服务器 {} 上的数据库 {} 不是本系统的账套，没有打开，也没有改动它。", {where.name, s.catalog}));
    // A sharing branch's head office is reached when the card desk needs it;
    // its server keeps its name in the settings.
    if (!s.headOfficeServerConnection.empty())
        ShopServer::ofShop(s.headOfficeServerConnection, s.headOffice.substr(0, s.headOffice.find('/')));
}

}  // namespace retailhost
