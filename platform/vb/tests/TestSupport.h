#pragma once
#include <functional>

#include "automation/Error.h"
#include "automation/ErrorNumberOf.h"

// The VB error number that `f` raises, 0 when it raises none.
inline constexpr auto& errorOf = automation::errorNumberOf;
