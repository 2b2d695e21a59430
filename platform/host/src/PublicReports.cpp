/*
 * Answers a lookup of one report definition as a recordset built in memory, without a database.
 */
#include "host/PublicReports.h"

#include "ado/Constants.h"
#include "ado/Fields.h"
#include "ado/Recordset.h"
#include "host/ReportDefinitions.h"

namespace host {

const automation::ClassInfo& PublicReports::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<PublicReports>(
        "Rpt", [](auto& c) { c.method("GetReportByInterID", &PublicReports::getReportByInterID); });
    return info;
}

automation::ObjectPtr PublicReports::getReportByInterID(const std::string&, int32_t rptId) {
    auto rs = std::make_shared<ado::Recordset>();
    auto fields = rs->fields();
    const automation::Variant none = automation::Variant::missing();
    // ADO takes new fields only while the recordset is closed, so they are appended before open.
    // Their order fixes the positions 0 to 4 used by setValue below.
    fields->append("FInterID", ado::adInteger, std::nullopt, std::nullopt, none);
    fields->append("FName", ado::adVarWChar, 255, std::nullopt, none);
    fields->append("FGroupID", ado::adInteger, std::nullopt, std::nullopt, none);
    fields->append("FObjectType", ado::adInteger, std::nullopt, std::nullopt, none);
    fields->append("FObjectID", ado::adInteger, std::nullopt, std::nullopt, none);
    rs->open();
    // An unknown id is no error: the caller gets an open recordset with the same five columns and
    // no row.
    if (const ReportDefinition* d = findReportDefinition(rptId)) {
        rs->addNew();
        rs->setValue(0, d->id);
        rs->setValue(1, std::string(d->name));
        rs->setValue(2, d->groupId);
        rs->setValue(3, d->objectType);
        rs->setValue(4, d->objectId);
        rs->update();
        // Leaves the reader on the row just added.
        rs->moveFirst();
    }
    return rs;
}

}  // namespace host
