/*
 * Opens a base-data window by its type number through an automation object, from the terminal or
 * under a script, and keeps the table of types offered with their captions.
 */
#include "BaseDataScreen.h"

#include "FormRun.h"
#include "automation/Object.h"

namespace retailhost {

namespace {

// The type is passed on as given, without a look into entries().
void show(int32_t type) { automation::CreateObject("QelLSBaseData.BaseDataManage")->call("ShowBaseData", type); }

}  // namespace

const std::vector<BaseDataScreen::Entry>& BaseDataScreen::entries() {
    // Built once and kept, so pointers from find() stay valid between calls.
    static const std::vector<Entry> rows = {
        {48, "班次"}, {621, "柜台"}, {622, "营业员"}, {623, "店组"}, {625, "前台非交易收入"}, {626, "专柜费用"},
    };
    return rows;
}

const BaseDataScreen::Entry* BaseDataScreen::find(int32_t type) {
    for (const auto& e : entries())
        if (e.type == type) return &e;
    return nullptr;
}

FormRun::Ran BaseDataScreen::runInTerminal(int32_t type, Prompter& prompter) {
    return FormRun::inTerminal(prompter, hostEntry(EntryId::BaseData), [type] { show(type); });
}

int BaseDataScreen::runWithScript(int32_t type, const std::string& script, std::ostream& out) {
    return FormRun::withScript(script, out, hostEntry(EntryId::BaseData), [type] {
        show(type);
        return 0;
    });
}

}  // namespace retailhost
