#pragma once
// One running tray program per user: an exclusive lock (flock) on the file
// "QELCLOUDCLIENT_clienteisie" in the user's runtime folder, held for the
// whole run and freed when the holder ends, however it ends. The running
// instance's command socket and its record of the connectors it started lie
// beside it.
//
// The runtime folder is $XDG_RUNTIME_DIR; without it, a folder of the
// user's own in the temporary folder (qelcloudclient-UID), used only while
// it is a real folder owned by the user that nobody else may enter.
//
//   SingleInstanceLock lock(SingleInstanceLock::runtimeFolder());
//   switch (lock.state()) { case SingleInstanceLock::State::Owned: ... }
#include <filesystem>
#include <optional>

namespace QelCloudClient {

class SingleInstanceLock {
public:
    static constexpr const char* Name = "QELCLOUDCLIENT_clienteisie";

    enum class State {
        Owned,        // this process is the running instance
        HeldByOther,  // another instance runs
        Unavailable,  // no lock can be had: run as the only one
    };

    // None when no safe folder can be had.
    static std::optional<std::filesystem::path> runtimeFolder();
    static std::filesystem::path socketPath(const std::filesystem::path& folder);
    // The running instance's record of the connectors it started (StartedProcessRecord).
    static std::filesystem::path startedRecordPath(const std::filesystem::path& folder);

    explicit SingleInstanceLock(const std::optional<std::filesystem::path>& folder);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    State state() const { return state_; }
    // Frees the lock now (the destructor does it otherwise).
    void release();

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace QelCloudClient
