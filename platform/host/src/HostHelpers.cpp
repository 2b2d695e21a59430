/*
 * Small automation objects that stand in for helpers of the host: help requests, system flags,
 * toolbar buttons and item levels. Apart from the help viewer, which only records its request with
 * HostScreens, they take a login properties string and open the account set it names, not the
 * current one. Flags live in the "IC" category of the profile as the texts "1" and "0", read and
 * written through one pair of functions.
 */
#include "host/HostHelpers.h"

#include "ado/Connection.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/HostScreens.h"
#include "host/ProfileValues.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

namespace host {
namespace {

// Only the exact text "1" counts as set. "0" is handed over as the default, so a key without a
// value reads as false.
bool flag(const std::string& props, const char* key) {
    auto db = AccountSet::open(props);
    return ProfileValues(*db).value("IC", key, "0") == "1";
}

// Writes just the two texts that flag understands, so a value set here reads back unchanged.
void setFlag(const std::string& props, const char* key, bool value) {
    auto db = AccountSet::open(props);
    ProfileValues(*db).set("IC", key, value ? "1" : "0");
}

}  // namespace

// Nothing is displayed: the request is recorded with notify off, so the user gets no message
// either. The result is true regardless of whether the host log could be written.
bool HelpViewer::showHelp(const std::string& helpFile, const automation::Variant& topic) {
    HostScreens::record(ScreenRequest{"help", helpFile, topic.textOrEmpty()}, false);
    return true;
}

const automation::ClassInfo& HelpViewer::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<HelpViewer>(
        "ClsCHMHelp", [](auto& c) { c.method("ShowHELP", &HelpViewer::showHelp); });
    return info;
}

bool SystemService::isStarted(const std::string& props) { return flag(props, "ICClosed"); }

bool SystemService::setStarted(const automation::Variant& value, const std::string& props) {
    // Missing, empty and null are ruled out before toBool is called and are stored as "0", so
    // leaving the argument out clears the flag.
    setFlag(props, "ICClosed", !value.isMissing() && !value.isEmptyOrNull() && value.toBool());
    return true;
}

bool SystemService::isDisCivilExportSale(const std::string& props) { return flag(props, "DisCivilExportSale"); }

bool SystemService::isTimeOutDB(const std::string& props) { return flag(props, "TimeOutDB"); }

void SystemService::setTimeOutDB(bool value, const std::string& props) { setFlag(props, "TimeOutDB", value); }

// Returns a Vector with one Dictionary per button, in FIndex order, each keyed by column name. No
// rows, or no result set at all, gives an empty Vector.
automation::ObjectPtr SystemService::iniBtns(const std::string& props) {
    auto db = AccountSet::open(props);
    auto result = runSql(*db,
                         "select FFPicture, FSPicture, FToolTip, FISBtn, FLeft, FTop, FOpt "
                         "from t_HostToolbarButton order by FIndex");
    auto buttons = lumo::Vector::create();
    // Cells are read by position, so this list must keep the order of the select above. The type
    // depends on the position too: the first three are texts, the remaining four integers. A
    // column added in the middle means changing the select, this list, the count 7 and the limit 3
    // together.
    static const char* const names[] = {"FFPicture", "FSPicture", "FToolTip", "FISBtn", "FLeft", "FTop", "FOpt"};
    auto* rows = result.lastResultSet();
    for (size_t r = 0; rows && r < rows->rowCount(); ++r) {
        auto row = lumo::Dictionary::create();
        for (size_t c = 0; c < 7; ++c) {
            const auto& v = rows->at(r, c);
            // NULL never reaches the caller: it becomes an empty text here and 0 in the integer
            // columns.
            if (c < 3) row->setItem(names[c], automation::Variant(v.isNull() ? std::string() : v.toText()));
            else row->setItem(names[c], automation::Variant(static_cast<int32_t>(v.isNull() ? 0 : v.toInteger())));
        }
        buttons->add(automation::Variant(row));
    }
    return buttons;
}

const automation::ClassInfo& SystemService::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<SystemService>("System", [](auto& c) {
        c.method("ISStarted", &SystemService::isStarted);
        c.method("SetStarted", &SystemService::setStarted);
        c.method("ISDisCivilExportSale", &SystemService::isDisCivilExportSale);
        c.method("ISTimeOutDB", &SystemService::isTimeOutDB);
        c.method("SetTimeOutDB", &SystemService::setTimeOutDB);
        c.method("IniBtns", &SystemService::iniBtns);
    });
    return info;
}

// Deepest level among the class's group items, those with FDetail = 0. With groups on levels 1 and
// 2 and a detail item on level 3 the answer is 2.
int32_t ItemInfo::getItemMaxLevel(const std::string& props, int32_t itemClass) {
    auto db = AccountSet::open(props);
    auto level = firstValue(*db, "select max(FLevel) from t_Item where FItemClassID = ? and FDetail = 0", {itemClass});
    // max over no rows still returns one row holding NULL, so the null test is what turns a class
    // without groups into 0.
    return level && !level->isNull() ? static_cast<int32_t>(level->toInteger()) : 0;
}

const automation::ClassInfo& ItemInfo::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ItemInfo>(
        "ItemInfo", [](auto& c) { c.method("GetItemMaxLevel", &ItemInfo::getItemMaxLevel); });
    return info;
}

// Each class is registered under the ProgID its callers create it by. The prefixes differ, so they
// can't be derived from one common name.
void registerHostHelpers() {
    auto& registry = automation::Registry::instance();
    registry.addClass<HelpViewer>("ZarCHMResTool.ClsCHMHelp");
    registry.addClass<SystemService>("QelMSystem.System");
    registry.addClass<ItemInfo>("QelBasqGLItem.ItemInfo");
}

}  // namespace host
