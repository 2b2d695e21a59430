#pragma once
// The one spelling of a database file's path under which this process's
// registries of connections file it, whatever path opened it.
#include <string>

namespace host {

// The path made absolute, its links and "." and ".." resolved as far as the
// file system has them. An absolute path is resolved once per process: the units,
// windows and services of a process name the same few files again and again
// (a window's every save publishes its unit and looks for it twice), and
// asking the file system each time cost more than the log row itself.
std::string databaseFileKey(const std::string& path);

}  // namespace host
