/*
 * Finds the item classes that have a right user set and tells whether there are any, which decides
 * if authority is needed at all.
 */
#include "host/DataRights.h"

#include "ado/Connection.h"
#include "host/AccountSet.h"

namespace host {

std::string authorizedItemClassList(ado::Connection& accountSet) {
    // A NULL FRightUserID counts as blank here. Classes 4 and 12 give "4,12"; no rows give an
    // empty string, which needAuthority reads as no.
    auto result = runSql(accountSet,
                         "select FItemClassID from t_BaseDataItem "
                         "where isnull(FRightUserID, '') <> '' order by FItemClassID");
    std::string list;
    if (auto* rows = result.lastResultSet()) {
        for (size_t r = 0; r < rows->rowCount(); ++r) {
            if (!list.empty()) list += ',';
            list += std::to_string(rows->at(r, 0).toInteger());
        }
    }
    return list;
}

bool needAuthority(ado::Connection& accountSet) { return !authorizedItemClassList(accountSet).empty(); }

}  // namespace host
