#pragma once
// What the host's pickers hand back, shaped as the components' return
// collection: ReturnOK (a choice was made), Modified, ReturnValue (the
// chosen record's id for a single choice, Empty for several), ReturnObject
// (the chosen record, or a Lumo vector of them for several; Nothing when
// cancelled), ErrorCode, and the event Changed raised by FireChanged.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/ClassInfo.h"
#include "lumo/Dictionary.h"

namespace host {

class LookupResult : public automation::Object {
public:
    bool returnOK() const { return ok_; }
    void setReturnOK(bool v) { ok_ = v; }
    bool modified() const { return modified_; }
    void setModified(bool v) { modified_ = v; }
    automation::Variant returnValue() const { return value_; }
    void setReturnValue(const automation::Variant& v) { value_ = v; }
    automation::ObjectPtr returnObject() const { return object_; }
    void setReturnObject(const automation::ObjectPtr& o) { object_ = o; }
    int32_t errorCode() const { return errorCode_; }
    void setErrorCode(int32_t v) { errorCode_ = v; }
    void fireChanged();

    const automation::ClassInfo& classInfo() const override;

private:
    bool ok_ = false;
    bool modified_ = false;
    automation::Variant value_;
    automation::ObjectPtr object_;
    int32_t errorCode_ = 0;
};

// One record of the account set as the host's pickers and data objects hand
// it out: ItemID, Number, Name, Detail (False for a parent record, from
// FDetail), and Properties, a dictionary of every column of the record
// (Properties("FName")).
class LookupItem : public automation::Object {
public:
    LookupItem(automation::Variant id, std::string number, std::string name,
               std::shared_ptr<lumo::Dictionary> properties)
        : id_(std::move(id)), number_(std::move(number)), name_(std::move(name)), properties_(std::move(properties)) {}

    automation::Variant itemID() const { return id_; }
    std::string number() const { return number_; }
    std::string name() const { return name_; }
    std::shared_ptr<lumo::Dictionary> properties() const { return properties_; }
    bool detail() const;

    const automation::ClassInfo& classInfo() const override;

private:
    automation::Variant id_;
    std::string number_;
    std::string name_;
    std::shared_ptr<lumo::Dictionary> properties_;
};

}  // namespace host
