// Every test program keeps the files that the product keeps in a user's
// places (settings, data, logs, locks, caches: $XDG_CONFIG_HOME,
// $XDG_DATA_HOME, $XDG_STATE_HOME, $XDG_CACHE_HOME, $XDG_RUNTIME_DIR) in a
// temporary folder of its own, made before main() and removed when the
// program ends, and so do the programs it starts: no test writes into the
// home or the runtime folder of the user who runs it. A test that wants a
// place of its own sets the variable itself, and puts back what it found.
// A test program that another one started (a racer, a child that is
// killed on purpose) keeps to the folder of the one that started it, which
// removes it. Linked into every test program (project_test_code,
// ProjectTargets.cmake).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class TestSandbox {
public:
    TestSandbox() : owner_(::getpid()) {
        std::error_code error;
        if (const char* started = std::getenv(kFolder); started && fs::is_directory(started, error)) return;
        std::string pattern = (fs::temp_directory_path(error) / "retail-test-XXXXXX").string();
        if (error || !::mkdtemp(pattern.data())) fail("cannot make a temporary folder " + pattern);
        folder_ = pattern;
        ::setenv(kFolder, pattern.c_str(), 1);
        const std::pair<const char*, const char*> places[] = {{"XDG_CONFIG_HOME", "config"},
                                                              {"XDG_DATA_HOME", "data"},
                                                              {"XDG_STATE_HOME", "state"},
                                                              {"XDG_CACHE_HOME", "cache"},
                                                              {"XDG_RUNTIME_DIR", "runtime"}};
        for (const auto& [variable, name] : places) {
            const fs::path place = folder_ / name;
            // (The runtime folder, like the others, is the user's alone.)
            if (::mkdir(place.c_str(), S_IRWXU) != 0) fail("cannot make " + place.string());
            ::setenv(variable, place.c_str(), 1);
        }
    }
    ~TestSandbox() {
        // A child that a test forked leaves the folder to the program.
        if (folder_.empty() || ::getpid() != owner_) return;
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    TestSandbox(const TestSandbox&) = delete;
    TestSandbox& operator=(const TestSandbox&) = delete;

private:
    static constexpr const char* kFolder = "RETAIL_TEST_SANDBOX";

    [[noreturn]] static void fail(const std::string& why) {
        std::fprintf(stderr, "test program: %s: it would write into the user's own folders\n", why.c_str());
        std::_Exit(2);
    }

    pid_t owner_;
    fs::path folder_;
};

const TestSandbox sandbox;

}  // namespace
