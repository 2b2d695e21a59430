#pragma once
// A listener the host may attach to its own class-list forms
// ("QelRetail.TavEvent"): it keeps the control wrapper it is given and
// answers every question with the neutral answer.
#include "automation/ClassInfo.h"

namespace QelRetail {

class TavEvent : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    bool attachObject(const automation::ObjectPtr& loadCtl, const automation::Variant& parentWindow = {});
    bool afterShow() { return true; }
    void foo() {}
    automation::ObjectPtr dataSrv() const { return nullptr; }
    const automation::ObjectPtr& attached() const { return attached_; }

private:
    automation::ObjectPtr attached_;
};

}  // namespace QelRetail
