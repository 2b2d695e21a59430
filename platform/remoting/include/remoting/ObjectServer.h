#pragma once
// Serves objects of this process to other processes of the same user on
// this computer: each connection creates one object of a served programmatic
// identifier and then calls its members late-bound; the object is released
// when the connection ends.
//
//     remoting::ObjectServer server("/run/user/1000/retail-member/acctctl.sock",
//                                   {"Sorvin123.AcctMgr", "Sorvin123.clsAct"});
//     std::thread serving([&] { server.run(); });
//     ...
//     server.stop();            // also safe from a signal handler
//     serving.join();
//
// Only the identifiers given are created (any other is refused with error
// 429); peers of another user are dropped unanswered. Calls of all
// connections run one at a time, each on its connection's thread, so the
// served objects see no two calls at once. An error the object raises
// reaches the client with its number, source and description (worded as the
// program says: setErrorWording); a value that cannot cross (see
// WireFormat.h) becomes an error of its own.
//
// A request the service cannot carry out as asked is refused with the source
// kRequestSource, before the object does anything, by its number: 429 a class
// not served, 5 a second object asked for, 91 a call before any object, 438 a
// member the object lacks, 450 too many arguments and 449 too few,
// 0x800706BE damaged bytes, after which the connection ends; an argument its parameter cannot take (13, 94 for Null,
// 91 for Nothing, 449 for one left out, or another conversion's number) with
// the source kArgumentSource. The description says what in English, for the
// detail.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "automation/Error.h"
#include "automation/Object.h"
#include "remoting/LocalSocket.h"

namespace remoting {

// The source of the errors of a request the service cannot carry out as
// asked; of an argument its parameter cannot take, the second.
inline constexpr const char* kRequestSource = "remoting.request";
inline constexpr const char* kArgumentSource = "remoting.request.argument";

class ObjectServer {
public:
    // Starts listening (see listenAt() for the errors).
    ObjectServer(std::string socketPath, std::vector<std::string> progIds, size_t maxConnections = 64);
    ~ObjectServer();
    ObjectServer(const ObjectServer&) = delete;
    ObjectServer& operator=(const ObjectServer&) = delete;

    const std::string& socketPath() const { return path_; }
    // Serves until stop(); then ends every connection, waits for their
    // threads and removes the socket file.
    void run();
    // Async-signal-safe.
    void stop() noexcept;
    // The description an error's reply carries in place of the error's own
    // (the clerk's words for it); set before run().
    void setErrorWording(std::function<std::string(const automation::ErrorState&)> wording) {
        wording_ = std::move(wording);
    }

private:
    struct Connection;
    void serve(const std::shared_ptr<Connection>& connection);
    // The reply to one request; `damaged` set when it could not be read.
    std::string answer(const std::string& frame, automation::ObjectPtr& object, bool& damaged);
    automation::ErrorState worded(automation::ErrorState error) const;
    void reapFinished();

    std::string path_;
    std::vector<std::string> progIds_;
    size_t maxConnections_;
    SocketFd listener_;
    int wake_[2] = {-1, -1};
    std::mutex callMutex_;
    std::mutex connectionsMutex_;
    std::vector<std::shared_ptr<Connection>> connections_;
    std::function<std::string(const automation::ErrorState&)> wording_;
};

}  // namespace remoting
