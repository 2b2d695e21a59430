#pragma once
// The process-wide property bag: one Lumo dictionary per process that the
// host publishes on the desktop window under the decimal process id, and
// that the components read (branch flags, the edition, data rights, the
// server login of the account-control service). The host fills it from the
// shop's settings when it opens the shop:
//
//   "ISBranch"               Boolean  the account set is a branch's (IC g_branch_no set)
//   "SVCardShareType"        Boolean  cards are shared with head office (VIP SVCardShareType 1)
//   "BranchNum"              text     the branch's number (IC g_branch_no), "" elsewhere
//   "BranchID"               text     the branch's id (IC g_branch_id), "" elsewhere
//   "AppType"                Long     the edition (1, 2 or 4)
//   "GLAndICUnite"           Boolean  ledger and inventory kept together
//   "ISRT"                   Boolean  the edition's variant flag
//   "AuthrizeItemClassList"  text     item classes under data rights (see DataRights.h)
//   "NeedAuthrize"           Boolean  data rights are in force
//   "ServerUser", "ServerPW" text     the database server login (no files of ours need one)
#include <cstdint>
#include <memory>
#include <string>

namespace ado {
class Connection;
}
namespace lumo {
class Dictionary;
}

namespace host {

struct PropertyBagSettings {
    int32_t appType = 1;
    bool isRT = false;
    bool glAndICUnite = true;
    std::string serverUser;
    std::string serverPassword;
};

class PropertyBag {
public:
    // The bag of this process, or nullptr when none is published.
    static std::shared_ptr<lumo::Dictionary> current();
    // The published bag, made and published first when there is none.
    static std::shared_ptr<lumo::Dictionary> publish();
    static void withdraw();

    // Fills the bag from the account set's settings and the shop's.
    static void fill(lumo::Dictionary& bag, ado::Connection& accountSet, const PropertyBagSettings& settings);
};

}  // namespace host
