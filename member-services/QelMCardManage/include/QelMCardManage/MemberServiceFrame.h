#pragma once
// The frame of the member-card middle tiers (MCMaintain, CheckMaintain and
// ConfigMaintain here; VIPMaintain and GLData in their own libraries): none
// opens a connection of its own. Each borrows the process's data source from
// the data-source global when it is created, hands it a login properties
// string, takes its connections from it and marks each unit of work failed
// (setAbort) or done (setComplete) through it.
//
// A class derives from the frame, declares its TransMode (if any) as a
// late-bound read-only property, and writes each member in one of these
// patterns (the names are those of the system's design notes):
//
//   W1 write, raise again:   reset; abort; connection; work; complete.
//                            On an error: abort again and RaiseAgain() with
//                            the member's own source.
//   W2 write, failure value: the same, but on an error abort again and answer
//                            the failure value (False, -1).
//   W3 write, swallow:       on an error clear it and answer False.
//   W4 write, no trap:       abort; work; complete; errors go to the caller.
//   R1 read:                 complete; the query.
//   R2 read, no marks:       (reset); the query.
//
// Each public member opens an automation::CallScope under its late-bound name,
// so that a typed C++ call of an object created through the host's object
// factory is a unit of work just like a late-bound one.
#include <memory>
#include <string>

#include "automation/Object.h"
#include "host/IDataSource.h"
#include "host/IParseObject.h"

namespace host {
class WriteTransaction;
}

namespace QelMCardManage {

class MemberServiceFrame : public automation::Object {
public:
    // What the class keeps of the login when it is created: the login
    // properties string (the four classes of the card tiers), or the parse
    // object of the data source (the report tier).
    enum class Keeps { PropsString, ParseObject };

    // The data source, the login properties string and the parse object as
    // they stand (for the members and for tests).
    const std::shared_ptr<host::IDataSource>& dataSourcePtr() const { return dataSource_; }
    host::IDataSource& dataSource() const;
    const std::string& propsString() const { return propsString_; }
    const std::shared_ptr<host::IParseObject>& parseObject() const { return parse_; }

protected:
    // Takes the data source from the data-source global (error 91 when none
    // is registered) and the login: GetPropsString(), or the data source's
    // parse object.
    explicit MemberServiceFrame(Keeps keeps = Keeps::PropsString);

    // ResetDataSource: the data source again from the data-source global,
    // handed the given login properties string; the parse object renewed
    // for a class that keeps one.
    void resetDataSource(const std::string& loginProperties);

    // The end of a W1 or W2 save: its operation-log row (function MCM0001),
    // the commit of `save` and the unit of work marked done.
    void commitLogged(host::WriteTransaction& save, const std::string& logText);
    // The trap of a W2 member, inside its catch block: the unit of work
    // marked failed again and the failure left in Err, where the caller
    // reads why the member answered its failure value (a stop goes on).
    void markSaveFailed();

private:
    static std::shared_ptr<host::IDataSource> takeDataSource();

    Keeps keeps_;
    std::shared_ptr<host::IDataSource> dataSource_;
    std::string propsString_;
    std::shared_ptr<host::IParseObject> parse_;
};

}  // namespace QelMCardManage
