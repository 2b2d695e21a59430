#pragma once
// The client proxy: an object of this process that stands for one object of
// an ObjectServer and passes every late-bound call (method, property get,
// let and set, the default member) to it. Arguments and results cross by
// value (WireFormat.h); what the other object did to an argument comes
// back: a by-reference argument takes its new value, a dictionary or vector
// passed in is changed in place. Errors the other object raises are raised
// here with their number, source and description.
//
//     remoting::registerRemoteClass("Sorvin123.AcctMgr", socketPath);
//     auto mgr = automation::CreateObject("Sorvin123.AcctMgr");   // connects
//     mgr->call("GetProfile", "Version");
//
// Creating it fails with error 429 when the service cannot be reached or
// does not serve the identifier; a call fails with 0x800706BA or 0x800706BE
// when the service went away. Releasing the proxy releases the other object.
// One call at a time per proxy (calls from several threads wait their turn).
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "automation/Object.h"
#include "remoting/LocalSocket.h"

namespace remoting {

class RemoteObject : public automation::Object {
public:
    static std::shared_ptr<RemoteObject> create(const std::string& socketPath, const std::string& progId);

    std::string className() const override { return className_; }
    automation::DispId idOfName(std::string_view name) const override;
    automation::Variant invoke(automation::DispId id, automation::CallType type,
                               std::span<automation::Variant> args) override;

    RemoteObject(SocketFd fd, std::string className) : fd_(std::move(fd)), className_(std::move(className)) {}

private:
    SocketFd fd_;
    std::string className_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, automation::DispId, std::less<>> ids_;  // lower-cased names
    mutable std::vector<std::string> names_;
};

// Makes the identifier create proxies of the objects of the service at `socketPath`.
void registerRemoteClass(std::string_view progId, std::string socketPath);

}  // namespace remoting
