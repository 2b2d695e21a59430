/*
 * Decides what one start of the program does and turns the outcome into an exit status. Command
 * words, help aside, travel to the running instance, whose answer is printed. Without words the
 * start tries for the single-instance lock, and the state it finds there leads to handing over
 * "show", waiting, or running the window with or without a command listener. The lock is held from
 * before the listener opens until after it closes.
 */
#include "TrayClientApp.h"

#include <signal.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "CommandChannel.h"
#include "EventLoop.h"
#include "ProgramPaths.h"
#include "SingleInstanceLock.h"
#include "TrayClientDlg.h"
#include "TrayCommands.h"
#include "TrayText.h"

#ifndef QELCLOUDCLIENT_FONT_FILE
#define QELCLOUDCLIENT_FONT_FILE "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
#endif

namespace QelCloudClient {

namespace {

// How long a start that found an ending instance waits for its lock.
constexpr std::chrono::seconds kLockFreedWait{2};

// The whole text must be a number of at least 10, otherwise 5000 stays: "250" gives 250 ms, while
// "250ms", "5" and a value too large for long are ignored.
std::chrono::milliseconds watchdogInterval() {
    std::chrono::milliseconds interval{5000};
    if (const char* text = std::getenv("QELCLOUDCLIENT_WATCHDOG_MS")) {
        long value = 0;
        std::string_view view(text);
        auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
        if (error == std::errc() && end == view.data() + view.size() && value >= 10)
            interval = std::chrono::milliseconds(value);
    }
    return interval;
}

TrayClientSettings settings(const std::filesystem::path& runtimeFolder) {
    TrayClientSettings settings;
    settings.programFile = ownExecutable();
    settings.fontFile = QELCLOUDCLIENT_FONT_FILE;
    settings.autostartEntry = AutorunEntry::defaultEntryFile();
    settings.watchdogInterval = watchdogInterval();
    if (!runtimeFolder.empty()) settings.startedRecord = SingleInstanceLock::startedRecordPath(runtimeFolder);
    return settings;
}

}  // namespace

int TrayClientApp::run(const std::vector<std::string>& words) {
    if (!words.empty()) {
        if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
            std::cout << TrayCommands::usage();
            return 0;
        }
        if (!TrayCommands::isCommandWord(words[0])) {
            std::cerr << "QelCloudClient: " << trayText("没有这个命令: {}", {words[0]}) << "\n"
                      << TrayCommands::usage();
            return 2;
        }
        return handCommandOver(words);
    }

    auto folder = SingleInstanceLock::runtimeFolder();
    // An optional, so that emplace below can destroy this attempt before it makes the next one.
    // The HeldByOther and Owned branches dereference folder, so they count on neither state being
    // reported without one.
    std::optional<SingleInstanceLock> lock(std::in_place, folder);
    if (lock->state() == SingleInstanceLock::State::HeldByOther) {
        if (handOver(SingleInstanceLock::socketPath(*folder), {"show"})) return 0;
        // No answer: an instance that was ending closed its socket before
        // it could answer, and frees the lock a moment later; this start
        // takes its place instead of being lost. One that cannot be reached
        // while it runs on keeps the lock.
        const auto until = std::chrono::steady_clock::now() + kLockFreedWait;
        while (lock->state() == SingleInstanceLock::State::HeldByOther && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            lock.emplace(folder);
        }
        if (lock->state() == SingleInstanceLock::State::HeldByOther) return 0;
    }
    std::unique_ptr<CommandListener> listener;
    // Stays empty when no lock is owned, and settings() then leaves the connector record unset.
    std::filesystem::path lockFolder;
    if (lock->state() == SingleInstanceLock::State::Owned) {
        lockFolder = *folder;
        listener = std::make_unique<CommandListener>(SingleInstanceLock::socketPath(*folder));
        if (!listener->isListening())
            std::cerr << "QelCloudClient: "
                      << trayText("{} 中没有命令的位置：以后的启动联系不到这一个", {folder->string()}) << std::endl;
    } else {
        std::cerr << "QelCloudClient: " << trayText("拿不到只运行一个的锁：这一个就当作唯一的一个运行") << std::endl;
    }
    runMainWindow(listener.get(), lockFolder);
    // The socket goes first, so that a new start that wins the lock finds no
    // socket of this instance.
    if (listener) listener->close();
    lock->release();
    return 0;
}

int TrayClientApp::handCommandOver(std::vector<std::string> words) {
    if (words.size() > 1 && TrayCommands::takesFile(words[0])) {
        std::error_code error;
        // The running instance may have another working folder, so a relative file is resolved
        // here, in the caller's. If that fails, the word goes over as typed.
        auto absolute = std::filesystem::absolute(words[1], error);
        if (!error) words[1] = absolute.string();
    }
    auto folder = SingleInstanceLock::runtimeFolder();
    auto answer = folder ? handOver(SingleInstanceLock::socketPath(*folder), words) : std::nullopt;
    if (!answer) {
        std::cerr << "QelCloudClient: " << trayText("没有正在运行的 QelCloudClient，“{}”没有交出去", {words[0]})
                  << std::endl;
        return 1;
    }
    // The prefix is seven characters long and is replaced by the program's name. No newline is
    // added, as TrayCommands::run ends its answers with one.
    if (answer->starts_with("error: ")) {
        std::cerr << "QelCloudClient: " << answer->substr(7);
        return 2;
    }
    std::cout << *answer;
    return 0;
}

// Connects the loop's events to the window and its commands, then blocks until the loop ends. The
// handlers hold references to these locals, so they may run only while this function does.
void TrayClientApp::runMainWindow(CommandListener* listener, const std::filesystem::path& runtimeFolder) {
    EventLoop loop;
    TrayClientDlg window(settings(runtimeFolder), loop, std::cerr);
    TrayCommands commands(window);
    loop.onTimer([&](unsigned id) { window.OnTimer(id); });
    loop.onSignal([&](int signal) {
        if (signal == SIGCHLD) window.OnChildEnded();
        else window.OnTrayExit();
    });
    if (listener && listener->isListening()) {
        // For "exit" the loop is told to end inside commands.run, yet the answer still goes out,
        // because it is sent in this same callback.
        loop.watch(listener->fd(), [&] {
            if (auto request = listener->accept()) listener->answer(*request, commands.run(request->words));
        });
    }
    // Painting once after an event lets several changes made by one handler share a paint.
    loop.afterEachEvent([&] { window.paintIfNeeded(); });
    window.OnInitDialog();
    loop.run();
    window.OnDestroy();
}

}  // namespace QelCloudClient
