#pragma once

#include <string_view>
#include <vector>

namespace schema::detail {

// One script as the build embedded it: its path below schema/sql and its text.
struct EmbeddedScript {
    std::string_view name;
    std::string_view text;
};

extern const std::vector<EmbeddedScript> kAccountSetScripts;
extern const std::vector<EmbeddedScript> kHeadOfficeScripts;
extern const std::vector<EmbeddedScript> kAccountControlScripts;

}  // namespace schema::detail
