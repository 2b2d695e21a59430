// Precompiled for every library and program: the standard headers and the
// automation layer that nearly every file includes.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "automation/ClassInfo.h"
#include "automation/Error.h"
#include "automation/Object.h"
#include "automation/Variant.h"
