#pragma once
// A report of the host's report catalogue as the report viewer and its
// listeners handle it. Late-bound:
//   RptID, GroupID, Name, ProgID (the report runner's identifier)
//   Property(Key)  "Name", "RptID", "GroupID", "ProgID"; Empty for other keys
#include <string>

#include "automation/ClassInfo.h"
#include "host/ReportDefinitions.h"

namespace host {

class ReportObject : public automation::Object {
public:
    explicit ReportObject(const ReportDefinition& definition) : definition_(definition) {}

    const automation::ClassInfo& classInfo() const override;

    const ReportDefinition& definition() const { return definition_; }
    int32_t rptID() const { return definition_.id; }
    int32_t groupID() const { return definition_.groupId; }
    std::string name() const { return definition_.name; }
    std::string progID() const { return definition_.runnerProgId; }
    automation::Variant property(const std::string& key) const;

private:
    ReportDefinition definition_;
};

}  // namespace host
