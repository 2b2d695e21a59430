#include "QelMCBaseData/TypedRecord.h"

#include "ZarVBF/XWF.h"
#include "automation/ErrorTrap.h"
#include "host/DataSourceGlobal.h"
#include "host/IDataSource.h"
#include "host/TypedReferences.h"
#include "ui/InputTool.h"
#include "vb/Strings.h"

namespace QelMCBaseData {

bool TypedRecordTaken(ui::InputTool& box, const host::LookupSource& source, const std::string& filter) {
    host::TakenRecord taken;
    try {
        // The record shown is found again by its id, never by the text, which
        // may be a namesake's name too: one deleted or disabled since it was
        // chosen is refused as such.
        taken = host::takeIntoBox(
            box, [] { return host::DataSourceGlobal::instance()->dataSource()->readConnection(); }, source, filter);
    } catch (...) {
        ZarVBF::XWF::global().handleError(automation::TrapError());
        return false;
    }
    if (taken.taken()) return true;
    ZarVBF::XWF::global().alert(host::refusalText(taken, box.fieldName(), box.text()));
    return false;
}

std::string ChosenRecordRefusal(const host::LookupSource& source, const std::string& id, const std::string& name,
                                const std::string& field) {
    if (!host::holdsRecord(id)) return {};
    auto connection = host::DataSourceGlobal::instance()->dataSource()->connection();
    const auto taken = host::recordTaken(connection, source, name.empty() ? id : name, id, true, {}, name);
    return taken.outcome == host::TakenRecord::Outcome::Gone ? host::goneRecordText(field, name) : std::string();
}

}  // namespace QelMCBaseData
