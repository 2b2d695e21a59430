#pragma once
// Values written into SQL texts: the member libraries name the platform's
// one quoting helper (sqltext/SqlText.h) as their own.
#include "sqltext/SqlText.h"

namespace QelMCardManage {

using sqltext::SqlHundredths;
using sqltext::SqlLiteral;
using sqltext::SqlNumber;
using sqltext::SqlString;

}  // namespace QelMCardManage
