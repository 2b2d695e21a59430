#pragma once
// Whether a database error is the failure of the connection itself: the
// server could not be reached, or the connection to it broke (a server
// stopped, a network cut). Such an error's message names where the
// connection went and carries libpq's text after it:
//
//   if (sqldb::isConnectionFailure(e.message())) tellTheServerIsGone();
#include <string_view>

namespace sqldb {

bool isConnectionFailure(std::string_view message);

}  // namespace sqldb
