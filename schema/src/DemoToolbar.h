#pragma once
// The inventory toolbar of the demo shop (t_HostToolbarButton).
#include "sqldb/DbConnection.h"

namespace schema {

void writeDemoToolbar(sqldb::DbConnection& db);

}  // namespace schema
