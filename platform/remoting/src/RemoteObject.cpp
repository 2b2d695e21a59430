/*
 * Stands in for an object that lives in another process. Creating one connects to a socket and
 * asks the service for the class; each later call sends the member's name with the arguments and
 * waits for a reply. Changed arguments are then handed back to the caller, and errors in the reply
 * are raised here again. Names get their numbers locally, without asking the service, so a member
 * the object lacks shows up when it is called, not when it is looked up.
 */
#include "remoting/RemoteObject.h"

#include <cctype>

#include "automation/Registry.h"
#include "remoting/Messages.h"
#include "remoting/WireFormat.h"

namespace remoting {

using automation::Variant;

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

Reply exchange(int fd, const Request& request) {
    sendFrame(fd, encodeRequest(request));
    auto frame = receiveFrame(fd);
    if (!frame) automation::raise(err::ServerUnavailable, "remoting", "The service ended the connection.");
    return decodeReply(*frame);
}

[[noreturn]] void raiseReplyError(const automation::ErrorState& e) {
    automation::raise(automation::AutomationError(e.number, e.source, e.description, e.helpFile, e.helpContext));
}

// A changed argument comes back to the caller's Variant; an object the
// caller passed is changed in place where its class allows.
void takeBack(Variant& target, Variant& returned) {
    if (target.isObject() && returned.isObject() && target.obj() && returned.obj()) {
        const ObjectCodec* codec = codecFor(*target.obj());
        if (codec && codec->assign && codec == codecFor(*returned.obj())) {
            codec->assign(*target.obj(), *returned.obj());
            return;
        }
    }
    target = std::move(returned);
}

}  // namespace

std::shared_ptr<RemoteObject> RemoteObject::create(const std::string& socketPath, const std::string& progId) {
    try {
        // A failure to connect, a lost connection and a refusal by the service all end in the
        // catch below, so the caller sees one error number, with the cause kept in the
        // description.
        SocketFd fd = connectTo(socketPath);
        Request request;
        request.kind = Request::Kind::Create;
        request.progId = progId;
        Reply reply = exchange(fd.get(), request);
        if (!reply.ok) raiseReplyError(reply.error);
        auto dot = progId.rfind('.');
        // The class name is what follows the last dot: "RemotingTest.Counter" gives "Counter", and
        // a name without a dot is kept whole.
        return std::make_shared<RemoteObject>(std::move(fd),
                                              dot == std::string::npos ? progId : progId.substr(dot + 1));
    } catch (const automation::AutomationError& e) {
        automation::raise(automation::err::CannotCreateObject, e.source(),
                          "Cannot create " + progId + ": " + e.description());
    }
}

automation::DispId RemoteObject::idOfName(std::string_view name) const {
    std::lock_guard lock(mutex_);
    std::string key = lower(name);
    if (auto it = ids_.find(key); it != ids_.end()) return it->second;
    names_.emplace_back(name);
    // Ids start at 1 and are positions in names_ plus one, so names_ may only grow. The first
    // spelling seen is the one sent: "Add" and then "add" share an id and both go out as "Add".
    auto id = static_cast<automation::DispId>(names_.size());
    ids_.emplace(std::move(key), id);
    return id;
}

Variant RemoteObject::invoke(automation::DispId id, automation::CallType type, std::span<Variant> args) {
    // Held until the reply has been read, so that calls from two threads cannot take each other's
    // replies from the one connection.
    std::lock_guard lock(mutex_);
    Request request;
    request.kind = Request::Kind::Call;
    if (id != automation::DispIdValue) {
        if (id < 1 || static_cast<size_t>(id) > names_.size())
            automation::raise(automation::err::MemberNotSupported, "remoting", "No such member.");
        request.member = names_[static_cast<size_t>(id) - 1];
    }
    request.callType = type;
    request.args.assign(args.begin(), args.end());
    Reply reply = exchange(fd_.get(), request);
    if (!reply.ok) raiseReplyError(reply.error);
    // Stops at the shorter list, since the reply decides how many arguments it returns.
    for (size_t i = 0; i < args.size() && i < reply.args.size(); ++i) takeBack(args[i], reply.args[i]);
    // The result is a member of a local, which a plain return would copy.
    return std::move(reply.result);
}

void registerRemoteClass(std::string_view progId, std::string socketPath) {
    std::string id(progId);
    automation::Registry::instance().add(progId,
                                         [id, path = std::move(socketPath)] { return RemoteObject::create(path, id); });
}

}  // namespace remoting
