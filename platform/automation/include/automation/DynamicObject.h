#pragma once
// An object whose members are given at run time: stand-ins in tests and
// small host services. Every call is recorded.
#include <map>
#include <span>
#include <string>
#include <vector>

#include "automation/Callback.h"
#include "automation/CaseInsensitive.h"
#include "automation/Object.h"

namespace automation {

class DynamicObject : public Object {
public:
    using Handler = Callback<Variant(std::span<Variant> args)>;
    using PutHandler = Callback<void(std::span<Variant> indices, const Variant& value)>;

    explicit DynamicObject(std::string className = "Object");
    ~DynamicObject() override;

    // A method or property get.
    DynamicObject& on(std::string_view name, Handler handler);
    // A property assignment (Let and Set).
    DynamicObject& onPut(std::string_view name, PutHandler handler);
    // A plain property that stores what is assigned and returns it.
    DynamicObject& property(std::string_view name, Variant initial = Variant());
    // The default member answers like this member.
    DynamicObject& defaultMember(std::string_view name);

    struct Call {
        std::string member;
        CallType type;
        std::vector<Variant> args;
    };
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsOf(std::string_view member) const;
    void clearCalls() { calls_.clear(); }

    std::string className() const override { return className_; }
    DispId idOfName(std::string_view name) const override;
    Variant invoke(DispId id, CallType type, std::span<Variant> args) override;

private:
    struct Entry {
        std::string name;
        Handler get;
        PutHandler put;
        Variant stored;
        bool isStored = false;
    };
    std::string className_;
    std::vector<Entry> entries_;
    std::map<std::string, DispId, std::less<>> ids_;  // lower-cased names
    DispId default_ = DispIdUnknown;
    std::vector<Call> calls_;
    DispId ensure(std::string_view name);
};

}  // namespace automation
