#pragma once
#include <functional>

#include "automation/Error.h"
#include "automation/ErrorNumberOf.h"

// The number of the automation error that `f` raises; 0 when it raises none.
using automation::errorNumberOf;
