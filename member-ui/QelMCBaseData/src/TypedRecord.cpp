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
    const std::string typed = vb::Trim(box.text());
    if (typed.empty()) {
        box.setItemId("0");
        box.setItemNumber("");
        box.setItemName("");
        return true;
    }
    const auto held = [&](const std::string& shown) { return !shown.empty() && vb::Trim(shown) == typed; };
    try {
        const auto accountSet = host::DataSourceGlobal::instance()->dataSource()->readConnection();
        // The record shown is kept while it is still there: one deleted or
        // disabled since it was chosen is looked for again by the text. Its
        // name or number, never its internal id, which may be another
        // record's number: that text is looked for as typed.
        if ((held(box.itemName()) || held(box.itemNumber())) && box.itemId() != "0" &&
            host::recordWithId(accountSet, source, box.itemId(), filter))
            return true;
        if (host::takeRecordNamed(box, accountSet, source, filter)) return true;
    } catch (...) {
        ZarVBF::XWF::global().handleError(automation::TrapError());
        return false;
    }
    ZarVBF::XWF::global().alert(host::unknownRecordText(box.fieldName(), typed));
    return false;
}

}  // namespace QelMCBaseData
