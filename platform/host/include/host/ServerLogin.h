#pragma once
// What a server process of the host publishes for the account-control
// service without a user's login (HostSession::begin publishes the same at
// a login): the database server's login in the property bag ("ServerUser",
// "ServerPW") and the server of the account-control database in the
// process-wide cache ("{System}", "DBServer").
#include "host/HostSession.h"

namespace host {

void publishServerLogin(const ShopConnection& shop);

}  // namespace host
