// Every message the tests of this program show a clerk is read once they
// have all run: the walks of the windows and of the saves, the hostile
// values, the terminal and the scripts, the command line, the service. The
// program, in this process and in every one a test starts, writes what it
// tells into the record RETAIL_TOLD_MESSAGES names (ToldMessagesRecord.h),
// a record per test; at the end each message must read in the clerk's words
// (ClerkWords.h), or the run fails naming the test, the road and the message.
// The walks need no change for it: a window, a save or a test added later is
// read as well.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "ClerkWords.h"
#include "HostProgramTest.h"
#include "ToldMessagesRecord.h"

namespace {

namespace fs = std::filesystem;

fs::path recordFolder() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("retail-told-" + std::to_string(::getpid()));
        fs::create_directories(f);
        // The program may run as another user (a shop it may not write): it adds to the records too.
        fs::permissions(f, fs::perms::all);
        return f;
    }();
    return folder;
}

std::string recordName(const testing::TestInfo& test) {
    std::string name = std::string(test.test_suite_name()) + "." + test.name();
    for (char& c : name)
        if (c == '/') c = '~';
    return name;
}

// Each test's messages go to a record of its own, named after it.
class RecordPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        const fs::path record = recordFolder() / (recordName(test) + ".told");
        std::ofstream{record, std::ios::app};
        fs::permissions(record, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                    fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
        ::setenv("RETAIL_TOLD_MESSAGES", record.c_str(), 1);
    }
    void OnTestEnd(const testing::TestInfo&) override { ::unsetenv("RETAIL_TOLD_MESSAGES"); }
};

class EveryMessageInTheClerksWords : public testing::Environment {
public:
    void SetUp() override { testing::UnitTest::GetInstance()->listeners().Append(new RecordPerTest); }

    void TearDown() override {
        // A message told many times is reported once, with the first test that told it.
        std::map<std::string, std::string> faults;
        size_t read = 0;
        for (const auto& record : fs::directory_iterator(recordFolder())) {
            const std::string test = record.path().stem().string();
            for (const ui::ToldMessage& m : retailhost::ToldMessagesRecord::read(hosttest::fileText(record.path()))) {
                ++read;
                const std::string fault = hosttest::clerkWordsFault(m);
                if (fault.empty()) continue;
                const std::string key = std::string(ui::roadName(m.road)) + " \"" + m.title + "\": " + m.text;
                faults.emplace(key, fault + " in " + test);
            }
        }
        std::error_code gone;
        fs::remove_all(recordFolder(), gone);
        for (const auto& [message, fault] : faults)
            ADD_FAILURE() << "not in the clerk's words (" << fault << "):\n" << message;
        if (std::getenv("RETAIL_TOLD_COUNT")) {
            std::cout << read << " messages read, " << faults.size() << " not in the clerk's words; allowed words met:";
            for (const auto& w : hosttest::allowedWordsMet()) std::cout << " " << w;
            std::cout << "\n";
        }
    }
};

[[maybe_unused]] const auto* const kCheck = testing::AddGlobalTestEnvironment(new EveryMessageInTheClerksWords);

}  // namespace
