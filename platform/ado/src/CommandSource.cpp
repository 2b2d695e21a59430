/*
 * Tests whether a path is a regular file, and builds a whole-table select, doubling closing
 * brackets in the name.
 */
#include "CommandSource.h"

#include <sys/stat.h>

namespace ado {

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string selectAllFrom(std::string_view table) {
    std::string out = "select * from [";
    for (char c : table) {
        out += c;
        if (c == ']') out += ']';
    }
    return out + "]";
}

}  // namespace ado
