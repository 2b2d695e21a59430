#include "remoting/ObjectServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <span>

#include "automation/CaseInsensitive.h"
#include "automation/ClassInfo.h"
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

// A request the service cannot carry out as it was asked, whatever the
// object would have done: its own fault, by its number.
[[noreturn]] void refuseRequest(int32_t number, const std::string& description) {
    automation::raise(number, kRequestSource, description);
}

// What a call asks of the object's members that they do not have: a member
// by that name, or as many arguments as it takes. (An object that answers
// its members itself, with no table of them, is asked as it is.)
void checkAgainstMembers(automation::Object& object, const Request& request) {
    if (request.member.empty()) return;
    const automation::DispId id = object.idOfName(request.member);
    if (id == automation::DispIdUnknown)
        refuseRequest(automation::err::MemberNotSupported, "The object has no member " + request.member + ".");
    const automation::ClassInfo& members = object.classInfo();
    if (members.idOfName(request.member) != id) return;
    const automation::ClassInfo::Member* member = members.member(id);
    if (!member || !member->call) return;
    if (request.callType != automation::CallType::Method && request.callType != automation::CallType::Get) return;
    const int given = static_cast<int>(request.args.size());
    // (Extra arguments of a member without any go to what it returns.)
    if (given > member->maxArgs && member->maxArgs > 0)
        refuseRequest(automation::err::WrongNumberOfArguments, request.member + " takes at most " +
                                                                   std::to_string(member->maxArgs) +
                                                                   " arguments, not " + std::to_string(given) + ".");
    if (given < member->minArgs)
        refuseRequest(automation::err::ArgumentNotOptional, request.member + " takes at least " +
                                                                std::to_string(member->minArgs) + " arguments, not " +
                                                                std::to_string(given) + ".");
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
            bool damaged = false;
            std::string reply = answer(*frame, object, damaged);
            sendFrame(connection->fd.get(), reply);
            // What follows damaged bytes cannot be trusted to be a request.
            if (damaged) break;
        }
    } catch (...) {
        // A client that went away, or sent a message too large to take, ends
        // its connection, which is all it can be told.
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

automation::ErrorState ObjectServer::worded(automation::ErrorState error) const {
    if (wording_) error.description = wording_(error);
    return error;
}

std::string ObjectServer::answer(const std::string& frame, automation::ObjectPtr& object, bool& damaged) {
    Request request;
    try {
        request = decodeRequest(frame);
    } catch (const automation::AutomationError& e) {
        // Answered, so that the client learns why, and then the conversation ends.
        damaged = true;
        return errorReply(worded({e.number(), kRequestSource, e.description(), {}, 0}));
    }
    std::lock_guard lock(callMutex_);
    try {
        Reply reply;
        if (request.kind == Request::Kind::Create) {
            if (object) refuseRequest(automation::err::InvalidCall, "The connection has its object already.");
            bool served = false;
            for (const auto& id : progIds_)
                if (automation::CaseInsensitiveEqual{}(id, request.progId)) served = true;
            if (!served)
                refuseRequest(automation::err::CannotCreateObject,
                              "The service does not serve " + request.progId + ".");
            object = automation::Registry::instance().create(request.progId);
        } else {
            if (!object) refuseRequest(automation::err::ObjectNotSet, "No object was created.");
            checkAgainstMembers(*object, request);
            std::span<automation::Variant> args(request.args);
            try {
                reply.result = request.member.empty() ? object->invoke(automation::DispIdValue, request.callType, args)
                                                      : object->invokeByName(request.member, request.callType, args);
            } catch (const automation::ArgumentRefused& e) {
                int position = e.position();
                for (size_t i = 0; i < request.args.size() && position == 0; ++i)
                    if (e.argument() == &request.args[i]) position = static_cast<int>(i) + 1;
                // One refused in a call the member made is the member's own failure.
                if (position == 0) throw automation::AutomationError(e);
                automation::raise(e.number(), kArgumentSource,
                                  (request.member.empty() ? std::string("the default member") : request.member) +
                                      " cannot take argument " + std::to_string(position) + ": " + e.description() +
                                      ".");
            }
            reply.args = std::move(request.args);
        }
        return encodeReply(reply);
    } catch (...) {
        return errorReply(worded(errorInFlight()));
    }
}

}  // namespace remoting
