#pragma once
// Stand-ins for everything the console reaches, each writing what it is
// asked into one shared journal, so that a test can compare the whole
// sequence of a call: the right asked, the log lines, the objects created
// and the members called with their arguments.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "automation/DynamicObject.h"
#include "automation/Registry.h"
#include "lumo/Dictionary.h"

namespace consoletest {

using automation::Variant;

std::string describeValue(const Variant& v);
std::string describeArgs(std::span<const Variant> args);

// A late-bound object that writes each call into the journal as
// "<label>.<Member>(<args>)" (assignments as "<label>.<Member> = <value>").
class Recorder : public automation::DynamicObject {
public:
    Recorder(std::string label, std::vector<std::string>& journal)
        : DynamicObject(label), label_(std::move(label)), journal_(journal) {}
    // A member that answers `result` (a method or property get).
    Recorder& member(const std::string& name, Variant result = {});
    Recorder& memberFn(const std::string& name, Handler handler);

    automation::DispId idOfName(std::string_view name) const override;
    Variant invoke(automation::DispId id, automation::CallType type, std::span<Variant> args) override;

private:
    std::string label_;
    std::vector<std::string>& journal_;
    mutable std::map<automation::DispId, std::string> names_;
};

// The host around the console: shared properties with a login, a security
// service that grants or refuses, the transaction log, the bill screens, a
// host main object with a cache, a published property bag, the program
// starter, and a stand-in under every programmatic identifier the console
// creates.
class ConsoleHost {
public:
    static constexpr const char* PropsString =
        "ConnectString={Provider=SQLOLEDB.1;Persist Security Info=False;Data Source=SHOPSRV;Initial "
        "Catalog=RETAILSHOP};"
        "DBMS Name=Microsoft SQL Server;UserID=16;UserName=Manager;SubID=super";

    ConsoleHost();
    ~ConsoleHost();

    std::vector<std::string> journal;
    bool grant = true;
    bool securityFails = false;
    std::string propsString = PropsString;
    std::shared_ptr<lumo::Dictionary> bag = lumo::Dictionary::create();
    std::shared_ptr<Recorder> mainApp;
    std::shared_ptr<lumo::Dictionary> cache = lumo::Dictionary::create();  // "Category|Key" -> value

    // Registers a recording stand-in under a programmatic identifier; the
    // object answers `members` and its creation is journalled as "create <progId>".
    void component(const std::string& progId, const std::vector<std::string>& members);
    // Takes a programmatic identifier away (creating it then fails).
    void remove(const std::string& progId) { override_.remove(progId); }
    automation::Registry::Override& registry() { return override_; }
    // The journal so far (emptied).
    std::vector<std::string> take();

private:
    automation::Registry::Override override_;
};

}  // namespace consoletest
