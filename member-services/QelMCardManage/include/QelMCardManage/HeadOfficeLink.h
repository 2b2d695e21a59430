#pragma once
// The link of a branch shop that shares stored-value cards with its head
// office (the system's module modPublicBranch, link half): the head-office
// connection string built from the account set's "VIP" setting
// "PosSavingServerDb" ("server/database/user/password"), a fresh connection
// for every use, and the check that refuses an operation while head office
// cannot be reached.
//
// The connection string is built once per thread and account set and kept
// (a later change of the setting takes effect where it has not been built
// yet); a second shop opened in the process builds its own.
#include <cstdint>
#include <memory>
#include <string>

namespace automation {
struct ErrorState;
}
namespace ado {
class Connection;
}

namespace QelMCardManage {

// The operations that must reach head office; the codes of the online check
// and of the replay (WriteBranchLog).
enum HeadOfficeOperation : int16_t {
    PointsDeduction = 0,
    GiftRedemption = 1,
    StoredValueTopUp = 2,
    PointsIntoStoredValue = 3,
    CardStatusOperation = 4,
    PasswordChange = 5,
    CardChange = 6,
};

// What a send to head office says when no connection could be opened.
inline constexpr const char* HeadOfficeUnreachable = "无法连接总部数据库。";

// True when the operation may go ahead: always at a head office and at a
// branch that keeps its cards; at a branch sharing cards only while a
// connection to head office can be opened, and then the changes waiting for
// head office are sent first (HeadOfficeSender::sendQueue). A refused operation 0 to
// 6 shows its own message in an information box, with a line saying that the
// server asked for a password when that is why no connection was made;
// where head office answered (it refused this installation of the branch,
// or another writer held it) the box says that instead; any other code is
// refused silently.
bool CheckHeadOfficeOnline(int16_t operation);

// What refuses operation 0 to 6 while head office cannot be reached
// ("充值需与总部联网，请联网后再充值！"); "" for any other code.
std::string HeadOfficeRefusal(int16_t operation);

// True when a connection to head office could be opened (it is closed again).
bool TestHeadOfficeLink();

// A new, open connection to the head-office database, or nullptr when it
// cannot be opened (no setting, a setting of fewer than four parts, a missing
// database, a refused login) or head office holds the branch for another
// installation (BranchInstallation::check). Nothing is shown or raised. Its
// commands wait for another writer at head office for the VIP setting
// PosSavingServerWait (seconds; 30 where it is not set), then fail as busy.
std::shared_ptr<ado::Connection> OpenHeadOfficeConnection();
// The same without asking head office about this installation: for the
// start's and sync's enrolment and take-over, which decide on it themselves.
std::shared_ptr<ado::Connection> OpenHeadOfficeConnectionToEnrol();
// Why the thread's last OpenHeadOfficeConnection gave no connection ("" when
// it gave one).
const std::string& LastHeadOfficeLinkFailure();
// Brings head office made by an earlier version up to date before the first
// change of a branch is written there (the table of applied operations);
// once per database and process. Raises the database's error.
void CatchUpHeadOffice(ado::Connection& headOffice);

// Head office's connection for what a branch sharing cards brings in from
// it (sync and the start): nullptr at a shop that shares no cards, with
// `failure` left empty; nullptr with `failure` set to HeadOfficeUnreachableText()
// where head office cannot be reached.
std::shared_ptr<ado::Connection> OpenSharedHeadOffice(std::string& failure);

// What a use of head office tells when no connection could be opened, in the
// user's language: HeadOfficeUnreachable and LastHeadOfficeLinkFailure; or,
// where head office answered (busy) or refused this installation of the
// branch (BranchInstallation.h), that alone.
std::string HeadOfficeUnreachableText();

// "总部数据库正忙，请稍后再试。" in the user's language.
std::string HeadOfficeBusyText();
// A failure of a use of head office as the clerk is told it: busy where
// another writer held head office past the wait (it answered), else the
// failure's own description.
std::string HeadOfficeFailureText(const automation::ErrorState& error);

// Whether the last failure on head office's connection was raised by the
// batch itself (RAISERROR), or was a value its column's rule refused there
// (a record gone or disabled at head office, a face number another card
// holds): head office's own check refused the change, which sending it
// again does not change until what it checks does.
bool RaisedByTheBatch(ado::Connection& headOffice);

// Reads the setting and builds the head-office connection string of the
// thread and the current account set.
// A setting of fewer than four parts raises error 9 and leaves the string
// empty, so the next attempt reads the setting again.
void GetHeadOfficeConnectString();
// Builds the string (GetHeadOfficeConnectString).
void LoadConnectStrings();

// The head-office connection string of the thread and the current account
// set ("" until built).
const std::string& HeadOfficeConnectString();
// Drops the thread's strings of every account set, as unloading the library
// did: the next connection reads the setting again (tests).
void ForgetHeadOfficeConnectString();

}  // namespace QelMCardManage
