#include "QelMCardManage/HeadOfficeLink.h"

#include <array>
#include <map>
#include <mutex>
#include <set>

#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/BranchInstallation.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeSender.h"
#include "QelMCardManage/PublicFunctions.h"
#include "ado/Connection.h"
#include "ado/ErrorNumbers.h"
#include "ado/Errors.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "host/FailureCauses.h"
#include "host/Language.h"
#include "host/LoginProperties.h"
#include "host/NoticeGlobal.h"
#include "host/WriterConnections.h"
#include "schema/DatabaseCreator.h"
#include "sqldb/PgConnection.h"
#include "vb/Strings.h"

namespace QelMCardManage {

namespace {

// Kept per account set (the database the login's connect string opens): a
// process that opens a second shop must reach that shop's head office, never
// the first one's.
thread_local std::map<std::string, std::string> headOfficeConnectStrings;

std::string accountSetKey() {
    const std::string login = GetPropsString();
    std::string connectString;
    try {
        connectString = host::LoginProperties::parse(login).value(host::LoginProperties::ConnectString);
    } catch (const automation::AutomationError&) {
        return login;  // unreadable: the whole login keeps the shops apart all the same
    }
    return host::WriterConnections::databaseOf(connectString).value_or(connectString);
}

std::string& headOfficeConnectString() { return headOfficeConnectStrings[accountSetKey()]; }

// How long a use of head office waits for another writer there before head
// office is told busy: the VIP setting PosSavingServerWait (seconds), read
// with the connect string; the command's own 30 s where it is not set.
constexpr int32_t kHeadOfficeWaitDefault = 30;
thread_local std::map<std::string, int32_t> headOfficeWaits;

int32_t& headOfficeWait() {
    auto [at, added] = headOfficeWaits.try_emplace(accountSetKey(), kHeadOfficeWaitDefault);
    return at->second;
}

int32_t waitOfSetting(const std::string& text) {
    const std::string trimmed = vb::Trim(text);
    if (trimmed.empty() || trimmed.size() > 4 || trimmed.find_first_not_of("0123456789") != std::string::npos)
        return kHeadOfficeWaitDefault;
    const int32_t seconds = std::stoi(trimmed);
    return seconds > 0 ? seconds : kHeadOfficeWaitDefault;
}
// "SERVER/CATALOG" of the account set's head office, as its setting names it.
thread_local std::map<std::string, std::string> headOfficeNames;

// Why the thread's last connection to head office could not be opened, and
// whether head office was not asked at all: it refused this installation of
// the branch (BranchInstallation.h), or it answered that it was busy.
thread_local std::string lastLinkFailure;
thread_local bool lastLinkToldAsItStands = false;
// The failure itself, told by its cause (host::causeAndDetail) under the
// words that head office cannot be reached.
thread_local automation::ErrorState lastLinkError;

constexpr std::array<const char*, 7> kRefusals = {
    "检测到未联上总部数据库，请联网后再冲减积分！",
    "礼品兑换需与总部联网，请联网后再兑换！",
    "充值需与总部联网，请联网后再充值！",
    "积分转储值需与总部联网，请联网后再转！",
    "卡状态操作要求与总部联网，请先联网！",
    "修改密码需要与总部联网，请先联网！",
    "换卡必须先联网，请先联网！",
};

// A part of the setting as a connection-string value. Parts are taken as
// they stand; one that holds ";" or a quote or brace is enclosed in quotes
// or braces that it does not hold itself, so that it cannot end its value
// early and add keys of its own to the connection string. A part that holds
// every kind of enclosing mark cannot be written safely: no connection then.
std::string connectionValue(const std::string& part) {
    auto holds = [&](char c) { return part.find(c) != std::string::npos; };
    const bool plain = !holds(';') && !holds('{') && !holds('}') && !holds('"') && !holds('\'');
    if (plain) return part;
    if (!holds('"')) return "\"" + part + "\"";
    if (!holds('}')) return "{" + part + "}";
    if (!holds('\'')) return "'" + part + "'";
    automation::raise(automation::err::InvalidCall, "modPublicBranch.GetHeadOfficeConnectString",
                      "A part of the head-office setting cannot be put into a connection string");
}

// Reachable but locked: a password is all that is missing.
std::string passwordMissingText() {
    return host::translate(
        "总部的数据库服务器要求输入密码，本机没有它的密码（libpq 的密码文件中没有，启动时也没有输入）。");
}

}  // namespace

bool CheckHeadOfficeOnline(int16_t operation) {
    if (!SharesCardsWithHeadOffice()) return true;
    if (TestHeadOfficeLink()) {
        // Head office answers: what waited for it goes first, so that the
        // operation reads figures head office has.
        HeadOfficeSender::sendQueue();
        return true;
    }
    if (std::string text = HeadOfficeRefusal(operation); !text.empty()) {
        // Head office answered: it refused this installation of the branch
        // (taken over, or a copy), or another writer held it. That is what
        // stops the operation, not a link to be made first.
        if (lastLinkToldAsItStands) text = lastLinkFailure;
        // Reachable but locked: a password is all that is missing.
        else if (sqldb::asksForPassword(lastLinkFailure)) text += "\r\n" + passwordMissingText();
        host::NoticeGlobal::instance()->showInformation(text);
    }
    return false;
}

std::string HeadOfficeRefusal(int16_t operation) {
    if (operation < 0 || operation >= static_cast<int16_t>(kRefusals.size())) return {};
    return kRefusals[static_cast<size_t>(operation)];
}

bool TestHeadOfficeLink() {
    try {
        auto connection = OpenHeadOfficeConnection();
        if (!connection || connection->state() < 1) return false;
        connection->close();
        return true;
    } catch (...) {
        automation::TrapError();
        return false;
    }
}

namespace {

std::shared_ptr<ado::Connection> openHeadOffice(bool checkInstallation) {
    lastLinkToldAsItStands = false;
    // An installation head office refused sends it nothing, and reads
    // nothing from it, for the rest of the process (the enrolment and the
    // take-over ask head office again).
    if (std::string refused = checkInstallation ? BranchInstallation::refusal() : std::string(); !refused.empty()) {
        lastLinkFailure = std::move(refused);
        lastLinkToldAsItStands = true;
        return nullptr;
    }
    try {
        if (headOfficeConnectString().empty()) LoadConnectStrings();
        auto connection = std::make_shared<ado::Connection>();
        connection->setConnectionString(headOfficeConnectString());
        connection->open();
        connection->setLockWait(headOfficeWait());
        // Head office's verdict on this installation as it stands now: it may
        // have been met first after the start, or another installation may
        // have taken the branch over since.
        if (checkInstallation) {
            if (std::string refused = BranchInstallation::check(*connection, headOfficeNames[accountSetKey()]);
                !refused.empty()) {
                connection->close();
                lastLinkFailure = std::move(refused);
                lastLinkToldAsItStands = true;
                return nullptr;
            }
        }
        lastLinkFailure.clear();
        return connection;
    } catch (...) {
        const auto error = automation::TrapError();
        lastLinkFailure = error.description;
        lastLinkError = error;
        // It answered: another writer held it past the wait.
        if (host::heldByAnotherWriter(host::failureFactsOf(error))) {
            lastLinkFailure = HeadOfficeBusyText() + "\r\n" + error.description;
            lastLinkToldAsItStands = true;
        }
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<ado::Connection> OpenHeadOfficeConnection() { return openHeadOffice(true); }

std::shared_ptr<ado::Connection> OpenHeadOfficeConnectionToEnrol() { return openHeadOffice(false); }

const std::string& LastHeadOfficeLinkFailure() { return lastLinkFailure; }

std::string HeadOfficeBusyText() { return host::translate("总部数据库正忙，请稍后再试。"); }

bool RaisedByTheBatch(ado::Connection& headOffice) {
    // The native number of an error a batch raised itself with a message.
    constexpr int32_t kRaisedByTheBatch = 50000;
    const auto errors = headOffice.errors();
    if (!errors) return false;
    for (const auto& error : errors->items())
        if (error && (error->nativeError() == kRaisedByTheBatch || error->number() == ado::err::ValueRefused))
            return true;
    return false;
}

std::string HeadOfficeFailureText(const automation::ErrorState& error) {
    if (host::heldByAnotherWriter(host::failureFactsOf(error)))
        return HeadOfficeBusyText() + "\r\n" + error.description;
    return error.description;
}

void CatchUpHeadOffice(ado::Connection& headOffice) {
    static std::mutex mutex;
    static std::set<std::string> done;
    const std::string name = host::WriterConnections::databaseOf(headOffice);
    std::lock_guard lock(mutex);
    if (done.contains(name)) return;
    schema::upgradeAccountSet(headOffice.connection());
    done.insert(name);
}

std::shared_ptr<ado::Connection> OpenSharedHeadOffice(std::string& failure) {
    if (!SharesCardsWithHeadOffice()) return nullptr;
    auto headOffice = OpenHeadOfficeConnection();
    if (!headOffice) failure = HeadOfficeUnreachableText();
    return headOffice;
}

std::string HeadOfficeUnreachableText() {
    if (lastLinkToldAsItStands) return lastLinkFailure;
    // The cause and the server's or the engine's own words on lines of their
    // own: never run on after the sentence as if they were part of it.
    std::string text = host::translate(HeadOfficeUnreachable);
    if (sqldb::asksForPassword(lastLinkFailure)) text += "\r\n" + passwordMissingText();
    if (!lastLinkFailure.empty()) text += "\r\n" + host::causeAndDetail(lastLinkError);
    return text;
}

void GetHeadOfficeConnectString() {
    std::string value = GetMCFieldValue(
                            "select IsNull(FValue,'') as FValue from t_systemprofile where FCategory='VIP' and "
                            "FKey='PosSavingServerDb'",
                            "FValue")
                            .toString();
    std::string& kept = headOfficeConnectString();
    kept.clear();
    std::vector<std::string> parts = vb::Split(value, "/");
    if (parts.size() < 4)
        automation::raise(automation::err::SubscriptOutOfRange, "modPublicBranch.GetHeadOfficeConnectString");
    headOfficeWait() = waitOfSetting(
        GetMCFieldValue("select IsNull(FValue,'') as FValue from t_systemprofile where FCategory='VIP' and "
                        "FKey='PosSavingServerWait'",
                        "FValue")
            .toString());
    headOfficeNames[accountSetKey()] = parts[0] + "/" + parts[1];
    kept = "Provider=SQLOLEDB.1;User ID=" + connectionValue(parts[2]) + ";Password=" + connectionValue(parts[3]) +
           ";Data Source=" + connectionValue(parts[0]) + ";Initial Catalog=" + connectionValue(parts[1]);
}

void LoadConnectStrings() { GetHeadOfficeConnectString(); }

const std::string& HeadOfficeConnectString() { return headOfficeConnectString(); }

void ForgetHeadOfficeConnectString() {
    headOfficeConnectStrings.clear();
    headOfficeNames.clear();
}

}  // namespace QelMCardManage
