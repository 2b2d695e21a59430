#pragma once
// Data rights of an account set: the item classes whose records are open
// only to the users named for them (t_BaseDataItem.FRightUserID not empty).
#include <string>

namespace ado {
class Connection;
}

namespace host {

// The item class ids under data rights, joined with "," ("1,4"); "" for none.
std::string authorizedItemClassList(ado::Connection& accountSet);
// Whether any item class is under data rights.
bool needAuthority(ado::Connection& accountSet);

}  // namespace host
