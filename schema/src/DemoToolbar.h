#pragma once
// The inventory toolbar of the demo shop (t_HostToolbarButton).
#include "sqldb/Database.h"

namespace schema {

void writeDemoToolbar(sqldb::Database& db);

}  // namespace schema
