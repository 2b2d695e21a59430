#pragma once
// The schema upgrade scripts of the account-control database, kept in the
// library's string table under resource ids 2511 to 2516 (versions 1.1 to
// 1.6). A statement is the lines before a line holding only ";".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Sorvin123 {

struct UpgradeStep {
    const char* versionText;  // "1.1"
    double version;
    int32_t resourceId;
};

// The steps in the order they run.
const std::vector<UpgradeStep>& upgradeSteps();

// The text under a resource id; error 5 for an id the table does not hold.
std::string_view LoadResString(int32_t resourceId);

// The next line from `position` (0-based) on: up to the first CR LF, else
// CR, else LF; `position` moves past the break, or becomes -1 after the last
// line. A negative position gives the empty text.
std::string ReadNextLine(std::string_view text, int64_t& position);

// The statements of a script as UpdateTable runs them: lines trimmed of
// spaces, empty ones dropped, each kept line followed by CR LF; a line that
// is exactly ";" ends a statement; text after the last ";" line is not run.
std::vector<std::string> scriptStatements(std::string_view script);

}  // namespace Sorvin123
