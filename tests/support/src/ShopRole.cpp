/*
 * Sorts the roles of a shop by two questions, whether it is a branch and whether it shares cards
 * with head office. The property bag values are built from the same two answers, so they agree
 * with them.
 */
#include "testsupport/ShopRole.h"

namespace testsupport {

bool isBranch(ShopRole role) {
    return role == ShopRole::BranchOwnCards || role == ShopRole::BranchSharedOnline ||
           role == ShopRole::BranchSharedOffline;
}

bool sharesCardsWithHeadOffice(ShopRole role) {
    return role == ShopRole::BranchSharedOnline || role == ShopRole::BranchSharedOffline;
}

PropertyBagValues propertyBagFor(ShopRole role, std::string_view branchNumber, int branchId) {
    PropertyBagValues values;
    values.isBranch = isBranch(role);
    values.svCardShareType = sharesCardsWithHeadOffice(role);
    // For other roles the number and id passed in are ignored.
    if (values.isBranch) {
        values.branchNum = branchNumber;
        values.branchId = std::to_string(branchId);
    }
    return values;
}

}  // namespace testsupport
