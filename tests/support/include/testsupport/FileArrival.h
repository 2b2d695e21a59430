#pragma once
// A file that another program writes (one the code under test starts and
// does not wait for), awaited as it arrives instead of looked for again and
// again: its folder is watched from the moment this object is made, so make
// it before the program starts. The file has arrived when a writer closed it
// or a file was renamed to its name.
//
//     testsupport::FileArrival told(folder / "opened.txt");
//     host::handOverWorkbook(book, "模板");      // starts a program that writes it
//     ASSERT_TRUE(told.wait()) << "nothing was written";
//
// Throws std::system_error when the folder cannot be watched (it must exist).
#include <chrono>
#include <filesystem>

namespace testsupport {

class FileArrival {
public:
    explicit FileArrival(std::filesystem::path file);
    ~FileArrival();
    FileArrival(const FileArrival&) = delete;
    FileArrival& operator=(const FileArrival&) = delete;

    // True once the file has arrived; false when it did not within the
    // limit, which only a fault reaches.
    bool wait(std::chrono::milliseconds limit = std::chrono::seconds(30));

private:
    std::filesystem::path file_;
    int watch_ = -1;
    bool arrived_ = false;
};

}  // namespace testsupport
