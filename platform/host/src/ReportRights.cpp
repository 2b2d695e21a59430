/*
 * Decides whether the current login may read a report.
 */
#include "host/ReportRights.h"

#include "host/AccountSet.h"
#include "host/NoticeGlobal.h"
#include "host/ReportDefinitions.h"
#include "host/SecurityInfo.h"

namespace host {

namespace {

constexpr int32_t ReadAccess = 1;

}  // namespace

bool mayReadReport(int32_t reportId, const std::string& source) {
    const ReportDefinition* report = findReportDefinition(reportId);
    // An unknown report is refused with a message before any access check, since the check needs
    // the object type and id from the definition.
    if (!report) {
        NoticeGlobal::instance()->showInformation("没有这个报表: " + std::to_string(reportId),
                                                  SecurityInfo::RefusalTitle);
        return false;
    }
    SecurityInfo security;
    return security.accessCheck(AccountSet::currentLoginProperties(), report->objectType, report->objectId, ReadAccess,
                                true, source);
}

}  // namespace host
