#include "StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "HostText.h"
#include "automation/StopRequest.h"

namespace retailhost {

namespace {

// /dev/null, opened before any signal can come.
int noInput = -1;

// Records the stop and ends the input: a wait for the next line that began
// before the signal is broken off (no SA_RESTART), and one that had not yet
// begun reads the end of the input instead of waiting for ever. Both are
// async-signal-safe.
extern "C" void recordStop(int signal) {
    automation::requestStop(signal);
    if (noInput >= 0) ::dup2(noInput, STDIN_FILENO);
}

// How the clerk knows each signal.
const char* signalName(int signal) {
    switch (signal) {
        case SIGINT: return "Ctrl-C";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "?";
    }
}

}  // namespace

void StopSignals::install() {
    if (noInput < 0) noInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    struct sigaction action {};
    action.sa_handler = recordStop;
    ::sigemptyset(&action.sa_mask);
    // Without SA_RESTART a wait for the person's input ends at once; the
    // handler goes after the first signal, so a second one ends the program.
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

int StopSignals::farewell(std::ostream& out, const std::string& undone) {
    const int signal = automation::stopRequested();
    out << "retail-host: " << tr("程序收到中断信号（{}），已停止。", {signalName(signal)}) << '\n';
    // What the stopped work left undone, a line each.
    for (size_t at = 0; at < undone.size();) {
        const size_t end = std::min(undone.find('\n', at), undone.size());
        out << "  " << undone.substr(at, end - at) << '\n';
        at = end + 1;
    }
    switch (automation::saveInFlight()) {
        case automation::SaveInFlight::None: out << "  " << tr("中断时没有正在进行的保存。") << '\n'; break;
        case automation::SaveInFlight::Finished: out << "  " << tr("中断时正在进行的保存已经完成。") << '\n'; break;
        // A transaction still open when the program ends is rolled back by the database.
        case automation::SaveInFlight::Open:
        case automation::SaveInFlight::RolledBack:
            out << "  " << tr("中断时正在进行的保存没有完成，已经撤销：这次保存的内容都没有保存。") << '\n';
            break;
        case automation::SaveInFlight::Waiting:
            out << "  " << tr("中断时正在等待另一个用户的保存结束，这一步还没有开始：什么也没有保存。") << '\n';
            break;
    }
    out << std::flush;
    return 128 + signal;
}

}  // namespace retailhost
