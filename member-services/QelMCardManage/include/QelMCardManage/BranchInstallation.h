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
// copies in only what it made itself (HeadOfficeCopyIn.h).
//
//   auto refused = QelMCardManage::BranchInstallation::confirm(*headOffice, "HQ/CENTRAL");  // at start and sync
//   if (!refused.empty()) ... told; OpenHeadOfficeConnection gives nothing more in this process
//   QelMCardManage::BranchInstallation::takeOver(*headOffice, "HQ/CENTRAL");   // a moved shop, by the clerk's word
//
// The verdict is kept per process and account set. Nothing is read or
// written away from a branch sharing cards.
#include <memory>
#include <string>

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

    // The clerk's word that this installation replaces the one head office
    // knows for the branch (the shop was moved, the old place is no longer
    // used): head office records this installation's key for the branch's
    // number and id. Refused (raised) when the number and the id are another
    // branch's each. Raises the databases' errors.
    static void takeOver(const std::shared_ptr<ado::Connection>& headOffice, const std::string& headOfficeName);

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
