#pragma once
// The process works in a folder (the test's own temporary folder) for as
// long as this object lives, and in the one it worked in before after it:
// a file the code under test or a program it starts makes by a relative
// name lands there, never in the folder CTest started the test in.
//
//   testsupport::TemporaryDirectory dir;
//   testsupport::WorkingFolder here(dir.path());   // declared after dir: it goes first
#include <filesystem>

namespace testsupport {

class WorkingFolder {
public:
    // Throws std::filesystem::filesystem_error when the folder cannot be entered.
    explicit WorkingFolder(const std::filesystem::path& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path before_;
};

}  // namespace testsupport
