#pragma once
// The program from start to end. Without command words: the first start of
// a user runs the tray (until "exit", SIGTERM or SIGINT); a start while an
// instance runs hands "show" to it and ends at once, showing nothing of its
// own; when no instance can be reached it ends silently, unless the lock
// is freed within a moment (the instance was ending: this start runs in its
// place), and when no lock can be had it runs as the only one. With command words (see
// TrayCommands.h) the start hands those over, prints the answer and ends;
// it never starts an instance.
//
// QELCLOUDCLIENT_WATCHDOG_MS, for tests only, shortens the 5-second look
// at the connector (10 ms at least).
#include <filesystem>
#include <string>
#include <vector>

namespace QelCloudClient {

class CommandListener;

class TrayClientApp {
public:
    // The process's exit status.
    int run(const std::vector<std::string>& words);

private:
    int handCommandOver(std::vector<std::string> words);
    // runtimeFolder: the instance's own folder, where it records the
    // connectors it starts; empty when it holds no lock there.
    void runMainWindow(CommandListener* listener, const std::filesystem::path& runtimeFolder);
};

}  // namespace QelCloudClient
