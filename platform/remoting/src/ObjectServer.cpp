#include "remoting/ObjectServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <span>

#include "automation/CaseInsensitive.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "remoting/Messages.h"
#include "remoting/WireFormat.h"

namespace remoting {

struct ObjectServer::Connection {
    SocketFd fd;
    std::thread thread;
    std::atomic<bool> finished{false};
};

namespace {

automation::ErrorState errorInFlight() {
    try {
        throw;
    } catch (const automation::AutomationError& e) {
        return {e.number(), e.source(), e.description(), e.helpFile(), e.helpContext()};
    } catch (const std::exception& e) {
        return {static_cast<int32_t>(0x80004005u), "remoting", e.what(), {}, 0};
    } catch (...) {
        return {static_cast<int32_t>(0x80004005u), "remoting", "An unknown failure.", {}, 0};
    }
}

std::string errorReply(const automation::ErrorState& error) {
    Reply reply;
    reply.ok = false;
    reply.error = error;
    return encodeReply(reply);
}

}  // namespace

ObjectServer::ObjectServer(std::string socketPath, std::vector<std::string> progIds, size_t maxConnections)
    : path_(std::move(socketPath)), progIds_(std::move(progIds)), maxConnections_(maxConnections) {
    listener_ = listenAt(path_);
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        automation::raise(automation::err::PermissionDenied, "remoting", "No pipe for the server's stop.");
}

ObjectServer::~ObjectServer() {
    stop();
    {
        std::lock_guard lock(connectionsMutex_);
        for (auto& c : connections_) ::shutdown(c->fd.get(), SHUT_RDWR);
    }
    for (auto& c : connections_)
        if (c->thread.joinable()) c->thread.join();
    if (wake_[0] >= 0) ::close(wake_[0]);
    if (wake_[1] >= 0) ::close(wake_[1]);
}

void ObjectServer::stop() noexcept {
    if (wake_[1] >= 0) {
        char byte = 1;
        [[maybe_unused]] ssize_t n = ::write(wake_[1], &byte, 1);
    }
}

void ObjectServer::reapFinished() {
    std::lock_guard lock(connectionsMutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
        if ((*it)->finished) {
            if ((*it)->thread.joinable()) (*it)->thread.join();
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

void ObjectServer::run() {
    for (;;) {
        pollfd fds[2] = {{listener_.get(), POLLIN, 0}, {wake_[0], POLLIN, 0}};
        int n = ::poll(fds, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (fds[1].revents & POLLIN)) break;
        reapFinished();
        if (!(fds[0].revents & POLLIN)) continue;
        SocketFd client(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!client) continue;
        // Only this user's processes are served.
        auto uid = peerUid(client.get());
        if (!uid || *uid != ::geteuid()) continue;
        std::lock_guard lock(connectionsMutex_);
        if (connections_.size() >= maxConnections_) continue;
        auto connection = std::make_shared<Connection>();
        connection->fd = std::move(client);
        connections_.push_back(connection);
        connection->thread = std::thread([this, connection] { serve(connection); });
    }
    {
        std::lock_guard lock(connectionsMutex_);
        for (auto& c : connections_) ::shutdown(c->fd.get(), SHUT_RDWR);
    }
    for (auto& c : connections_)
        if (c->thread.joinable()) c->thread.join();
    connections_.clear();
    listener_ = SocketFd();
    ::unlink(path_.c_str());
}

void ObjectServer::serve(const std::shared_ptr<Connection>& connection) {
    automation::ObjectPtr object;
    try {
        while (auto frame = receiveFrame(connection->fd.get())) {
            std::string reply = answer(*frame, object);
            sendFrame(connection->fd.get(), reply);
        }
    } catch (...) {
        // A client that went away or sent damaged bytes ends its connection,
        // which is all it can be told.
        automation::DropError(automation::Dropped::Cleanup);
    }
    // The object goes with its connection, under the call lock like its calls.
    {
        std::lock_guard lock(callMutex_);
        object.reset();
    }
    // The client learns at once that the conversation is over, instead of
    // when the next client's arrival lets run() reap this one. Closed under
    // the lock under which run() shuts connections down, so that it never
    // shuts down a number the system has given to another file since.
    {
        std::lock_guard lock(connectionsMutex_);
        connection->fd = SocketFd();
    }
    connection->finished = true;
}

std::string ObjectServer::answer(const std::string& frame, automation::ObjectPtr& object) {
    // A damaged request ends the conversation (the error leaves serve()).
    Request request = decodeRequest(frame);
    std::lock_guard lock(callMutex_);
    try {
        Reply reply;
        if (request.kind == Request::Kind::Create) {
            if (object)
                automation::raise(automation::err::InvalidCall, "remoting", "The connection has its object already.");
            bool served = false;
            for (const auto& id : progIds_)
                if (automation::CaseInsensitiveEqual{}(id, request.progId)) served = true;
            if (!served)
                automation::raise(automation::err::CannotCreateObject, "remoting",
                                  "The service does not serve " + request.progId + ".");
            object = automation::Registry::instance().create(request.progId);
        } else {
            if (!object) automation::raise(automation::err::ObjectNotSet, "remoting", "No object was created.");
            std::span<automation::Variant> args(request.args);
            reply.result = request.member.empty() ? object->invoke(automation::DispIdValue, request.callType, args)
                                                  : object->invokeByName(request.member, request.callType, args);
            reply.args = std::move(request.args);
        }
        return encodeReply(reply);
    } catch (...) {
        automation::ErrorState error = errorInFlight();
        if (wording_) error.description = wording_(error);
        return errorReply(error);
    }
}

}  // namespace remoting
