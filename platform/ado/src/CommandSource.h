#pragma once
// The sources other than SQL text that Connection.Execute and Recordset.Open
// take: a saved recordset file, or a table read whole.
#include <string>
#include <string_view>

namespace ado {

// True for a regular file (not a folder) at `path`.
bool fileExists(const std::string& path);
// "select * from [name]", the name bracketed as one identifier whatever it holds.
std::string selectAllFrom(std::string_view table);

}  // namespace ado
