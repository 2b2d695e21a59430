#pragma once
// The component libraries linked into the host program, registered under
// their programmatic identifiers (the list is made by the build from the
// libraries that exist).
#include <string>
#include <vector>

namespace retailhost {

void registerComponents();
const std::vector<std::string>& registeredComponents();

}  // namespace retailhost
