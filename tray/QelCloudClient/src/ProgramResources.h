#pragma once
// The pictures built into the program (the skin images and the two icons),
// found by resource type and id as the program's resource module holds
// them: "PNGT" for the skin images, "ICON" for the icons, all PNG. The
// table is generated at build time from the files in skin/.
#include <cstdint>
#include <span>
#include <string_view>

namespace QelCloudClient {

// The bytes of the resource; empty when the program has none of that type and id.
std::span<const uint8_t> findProgramResource(std::string_view type, int id);

}  // namespace QelCloudClient
