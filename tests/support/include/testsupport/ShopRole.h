#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// The roles a shop's installation can play, as the process-wide property bag
// tells the components.
enum class ShopRole {
    StandAlone,           // a single shop, no head office
    HeadOffice,           // the head office itself
    BranchOwnCards,       // a branch that keeps its stored-value cards to itself
    BranchSharedOnline,   // a branch sharing stored-value cards with a reachable head office
    BranchSharedOffline,  // the same, while head office cannot be reached
};

// The property-bag values of a role: "ISBranch", "SVCardShareType",
// "BranchNum", "BranchID" and "AppType".
struct PropertyBagValues {
    bool isBranch = false;
    bool svCardShareType = false;
    std::string branchNum;
    std::string branchId;
    int appType = 1;
};

// Branch number and id are those of the branch roles ("01" and 11 unless given).
PropertyBagValues propertyBagFor(ShopRole role, std::string_view branchNumber = "01", int branchId = 11);

bool isBranch(ShopRole role);
bool sharesCardsWithHeadOffice(ShopRole role);

}  // namespace testsupport
