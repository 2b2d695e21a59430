#pragma once
// The branches that share cards with one head office, each under its own
// branch number and id (head office's T_Pos_BranchLink) and the key the
// branch drew for itself and keeps in its own settings ("VIP" BranchKey), by
// which head office tells it from another branch made with the same number
// and id: `init` of a branch sharing cards checks that head office has given
// neither to another branch before anything is made, and records the branch
// once head office is there; a branch made before head office kept the
// registry is recorded at its first send, and refused there when another
// branch holds its number or id (QelMCardManage/BranchInstallation.h).
//
//   BranchRegistry::checkFree(headOffice, "02", 12, "HQ/CENTRAL");        // before anything is made
//   ...
//   BranchRegistry::join(headOffice, "02", 12, key, "HQ/CENTRAL");        // head office made or found
#include <string>

namespace sqldb {
class DbConnection;
}

namespace retailhost {

class BranchRegistry {
public:
    // Raises HostFailure, in the user's language, when head office has a
    // branch with the number or the id already. A head office made by an
    // earlier version, without the table, has none.
    static void checkFree(sqldb::DbConnection& headOffice, const std::string& number, int id,
                          const std::string& headOfficeName);
    // Records the branch at head office (whose tables are brought up to date
    // first), refusing as checkFree does when another branch took the number
    // or the id meanwhile.
    static void join(sqldb::DbConnection& headOffice, const std::string& number, int id, const std::string& key,
                     const std::string& headOfficeName);
};

}  // namespace retailhost
