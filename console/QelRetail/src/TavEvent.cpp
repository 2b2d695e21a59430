/*
 * Publishes a form listener's members to late-bound callers. Attaching a control just stores it in
 * place of the earlier one and reports success; no event connection is made.
 */
#include "QelRetail/TavEvent.h"

namespace QelRetail {

const automation::ClassInfo& TavEvent::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<TavEvent>("TavEvent", [](auto& c) {
        c.method("AfterShow", &TavEvent::afterShow);
        c.property("DataSrv", &TavEvent::dataSrv);
        c.method("AttachObject", &TavEvent::attachObject);
        c.method("Foo", &TavEvent::foo);
    });
    return info;
}

bool TavEvent::attachObject(const automation::ObjectPtr& loadCtl, const automation::Variant&) {
    attached_ = loadCtl;
    return true;
}

}  // namespace QelRetail
