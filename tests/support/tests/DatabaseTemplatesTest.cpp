// The template databases' folder, which a build keeps from one run to the
// next: it holds the sets the runs use and no more.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DatabaseTemplates.h"
#include "testsupport/DatabaseKind.h"
#include "testsupport/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(DatabaseTemplates, SetsNoRunUsedForTwoDaysAndOtherBuildsSetsAreCleared) {
    testsupport::TemporaryDirectory dir("retail-templates");
    const auto now = fs::file_time_type::clock::now();
    struct Set {
        const char* name;
        std::chrono::hours unusedFor;
        bool stays;
    };
    const std::vector<Set> sets = {
        {"1234-2024-05-15", 0h, true},    // the day a test sets its clock to, used by this run
        {"1234-2024-05-14", 30h, true},   // yesterday's, which a run over midnight may still copy
        {"1234-2024-05-10", 72h, false},  // a day the computer's clock has left behind
        {"1234.making-99", 72h, false},   // what a making that stopped left
        {"99-2024-05-15", 0h, false},     // an earlier build's
    };
    for (const Set& set : sets) {
        fs::create_directories(dir.path() / set.name);
        std::ofstream(dir.path() / set.name / "account-set.db") << "rows";
        fs::last_write_time(dir.path() / set.name, now - set.unusedFor);
    }
    testsupport::clearUnusedTemplates(dir.path(), "1234", now - 48h);
    for (const Set& set : sets) EXPECT_EQ(fs::exists(dir.path() / set.name), set.stays) << set.name;
}

// A set is touched where it is used, so that what a run uses is never taken
// for a set left behind.
TEST(DatabaseTemplates, ASetIsTouchedAtEachUse) {
    const fs::path set =
        testsupport::DatabaseTemplates::templateFor(testsupport::DatabaseKind::AccountSet).parent_path();
    const auto longAgo = fs::file_time_type::clock::now() - 72h;
    fs::last_write_time(set, longAgo);
    testsupport::DatabaseTemplates::templateFor(testsupport::DatabaseKind::AccountSet);
    EXPECT_GT(fs::last_write_time(set), longAgo + 24h);
}

}  // namespace
