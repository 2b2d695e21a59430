#pragma once
// At a branch sharing cards: this installation of the branch, as head office
// knows it. A branch's account set keeps the key the installation drew for
// itself ("VIP" BranchKey) and the place it drew it in (BranchKeyPlace: the
// computer and the file of a shop in a file, the server and database of a
// shop on a server). A copy of a branch's folder finds itself in another
// place: it is another installation and draws a key of its own, which head
// office does not know for the branch's number and id, so it sends nothing.
// Head office keeps each branch's number, id and key (T_Pos_BranchLink) and
// each operation's key (T_Pos_VipOperation.FBranchKey), so that a branch
// copies in only what its own installations made (HeadOfficeCopyIn.h).
//
//   auto refused = QelMCardManage::BranchInstallation::confirm(*headOffice, "HQ/CENTRAL");  // at start and sync
//   if (!refused.empty()) ... told; OpenHeadOfficeConnection gives nothing more in this process
//   const auto was = QelMCardManage::BranchInstallation::heldKey(*headOffice);   // before the administrator's word
//   QelMCardManage::BranchInstallation::takeOver(headOffice, "HQ/CENTRAL", was, "administrator");   // a moved shop
//
// Head office keeps each take-over (T_Pos_BranchTakeOver: the key replaced,
// the new one, when, by whom): the operations every installation of the
// branch made are the branch's, and the installation that holds it copies
// them into its journals (branchOperations); an installation taken over
// sends nothing more, but may hand head office the operations it kept
// waiting (takenOver).
//
// The verdict is kept per process and account set. Nothing is read or
// written away from a branch sharing cards.
#include <memory>
#include <string>
#include <vector>

#include "sqldb/BatchResult.h"
#include "sqldb/Value.h"

namespace ado {
class Connection;
}

namespace QelMCardManage {

class BranchInstallation {
public:
    // This installation's key, drawn (and kept with its place) when the
    // account set holds none or holds one drawn in another place. Raises when
    // the account set cannot be read or written.
    static std::string key();

    // Before anything goes to head office (on an open connection to it):
    // head office knows the branch under its number, id and this
    // installation's key. A branch it does not know is recorded now, a row
    // recorded without a key takes this one. "" then; else why not, in the
    // user's language, which refusal() keeps for the process. Raises the
    // databases' errors.
    static std::string confirm(const std::shared_ptr<ado::Connection>& headOffice, const std::string& headOfficeName);

    // The key head office holds for the branch's number ("" when it holds
    // none, or the branch's row has none). Raises the database's error.
    static std::string heldKey(ado::Connection& headOffice);

    // An administrator's word that this installation replaces the one head
    // office knows for the branch (the shop was moved, the old place is no
    // longer used): in one transaction of head office's, head office records
    // this installation's key for the branch's number and id and the take-over
    // (the key replaced, `user`), and knows this installation from then on.
    // Refused (raised) when the number and the id are another branch's each,
    // or when head office holds another key than `replacing` (another
    // installation took the branch over since it was read): of two take-overs
    // at once one stands. Raises the databases' errors.
    static void takeOver(const std::shared_ptr<ado::Connection>& headOffice, const std::string& headOfficeName,
                         const std::string& replacing, const std::string& user);
    // The same, replacing whichever installation head office holds as it is
    // read here, for no named user.
    static void takeOver(const std::shared_ptr<ado::Connection>& headOffice, const std::string& headOfficeName);

    // Whether head office recorded this installation as taken over for the
    // branch (by another that holds it now): its waiting operations may
    // still be handed over (HeadOfficeSender::handOver). Raises the
    // database's error.
    static bool takenOver(ado::Connection& headOffice);

    // The condition on head office's T_Pos_VipOperation (as `alias`) that an
    // operation is the branch's: made under its number by this installation,
    // by one this installation took over (however many took it over before),
    // or before installations were told apart. Its parameters are appended.
    static std::string branchOperations(const std::string& alias, std::vector<sqldb::Value>& parameters);
    // Head office's rows of `table` (named `alias` in `select`, `joins` and
    // `order`) that belong to the branch's operations (branchOperations,
    // T_Pos_VipOperation joined as o on the operation): what a branch copies
    // in of what head office recorded about its changes. Raises head
    // office's error.
    static sqldb::BatchResult branchRows(ado::Connection& headOffice, const std::string& select,
                                         const std::string& table, const std::string& alias, const std::string& joins,
                                         const std::string& order);

    // Before head office is used (on each new connection to it): whether
    // head office holds the branch's number and id for another installation
    // now (another branch, a copy, or one that took the branch over since
    // this process confirmed it). Reads only. "" when it does not, or cannot
    // tell (a head office of an earlier version); else why, which refusal()
    // keeps for the process.
    static std::string check(ado::Connection& headOffice, const std::string& headOfficeName);

    // Why head office refused this installation in this process ("" when it
    // did not, or was not asked).
    static std::string refusal();

    // The key written with an operation: this installation's, as confirm
    // knew it or the account set holds it; "" away from a branch sharing
    // cards, when the account set holds none, or holds one drawn in another
    // place (a copy that has not drawn its own). Raises nothing.
    static std::string knownKey();

    // The place of an account set opened by the connection string, as
    // BranchKeyPlace keeps it (what `init` writes with a new branch's key).
    static std::string placeOf(const std::string& connectString);

    // Forgets every verdict and key of the process (tests).
    static void forget();
};

}  // namespace QelMCardManage
