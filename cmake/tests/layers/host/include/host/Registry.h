#pragma once
// Objects created by programmatic identifier: whoever registers one hands
// out its objects to whoever names it.
#include <string_view>
using Factory = void* (*)();
void add(std::string_view progId, Factory factory);
void* CreateObject(const char* progId);
namespace host {
// The runner a caller hands on, named by the host as data (the platform's
// row creates it).
constexpr const char* RunnerProgId = "Ui.Runner";
// The same as an array, and joined from a macro and a literal.
constexpr char RunnerName[10] = "Ui.Runner";
#define HOST_UI_PREFIX "Ui."
constexpr const char* JoinedRunner = HOST_UI_PREFIX "Runner";
}  // namespace host
