/*
 * Exposes a report definition to callers, both as named properties and through a lookup by text.
 */
#include "host/ReportObject.h"

#include "automation/CaseInsensitive.h"

namespace host {

const automation::ClassInfo& ReportObject::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ReportObject>("Report", [](auto& c) {
        c.property("RptID", &ReportObject::rptID);
        c.property("GroupID", &ReportObject::groupID);
        c.property("Name", &ReportObject::name);
        c.property("ProgID", &ReportObject::progID);
        c.method("Property", &ReportObject::property);
    });
    return info;
}

// Names match whatever their case, so "rptid" finds RptID. An unknown name gives a default Variant
// instead of an error; a new property needs adding here and in classInfo.
automation::Variant ReportObject::property(const std::string& key) const {
    if (automation::iequals(key, "Name")) return name();
    if (automation::iequals(key, "RptID")) return rptID();
    if (automation::iequals(key, "GroupID")) return groupID();
    if (automation::iequals(key, "ProgID")) return progID();
    return {};
}

}  // namespace host
