#pragma once
// The host's public report data ("ZARMPUBLIC.Rpt"): what the rights check of
// a report needs to know about it.
//   GetReportByInterID(PropsString, RptID) -> recordset of the catalogue's
//       row of that report: FInterID, FName, FGroupID, FObjectType,
//       FObjectID (the right that guards it); no row when the catalogue does
//       not hold the id
#include <cstdint>
#include <string>

#include "automation/ClassInfo.h"

namespace host {

class PublicReports : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    automation::ObjectPtr getReportByInterID(const std::string& propsString, int32_t rptId);
};

}  // namespace host
