#pragma once
// XWF's file and path helpers. Paths are Linux paths ("/" between folders);
// the name helpers also take "\" (and ":" for the title) as a separator, so
// that Windows-style names that travel in data still split as they did.
#include <string>
#include <string_view>

namespace ZarVBF {

// A regular file (not a folder) exists at the path.
bool fileExists(std::string_view path);
// The name without its extension; trailing blanks ignored.
std::string fileMainName(std::string_view filename);
// The part after the last "/", "\" or ":".
std::string getFileTitle(std::string_view file);
// The local data folder: setting "LocalDataPath" of section "Configuration"
// of application "ovp" (`fallback` when unset), trimmed, ending with "/".
std::string getDataPath(std::string_view fallback);
// Makes sure the folder exists, creating missing folders one level at a
// time; false (never an error) when it cannot.
bool createPath(std::string_view path);

}  // namespace ZarVBF
