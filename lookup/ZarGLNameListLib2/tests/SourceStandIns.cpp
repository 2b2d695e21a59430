/*
 * Registers factories under the programmatic identifiers the lookup creates its sources by, and
 * keeps each object made so a test can read its calls afterwards. The two middle tiers run their
 * queries against the current account set; the item set and price manager pass their work to the
 * real host classes. Install has to run before the lookup under test asks for a source, and it
 * empties the shared list of objects.
 */
#include "SourceStandIns.h"

#include "ado/Recordset.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/ItemSet.h"
#include "host/PriceManager.h"

namespace lookuptest {

using automation::DynamicObject;
using automation::Variant;

namespace {

// The extra reference keeps an object and its recorded calls alive after the lookup has released
// it.
std::shared_ptr<DynamicObject> keep(std::shared_ptr<DynamicObject> o) {
    StandIns::made().push_back(o);
    return o;
}

// A missing, empty or null argument counts as no text, so listOf leaves that clause out.
std::string text(std::span<Variant> a, size_t i) {
    return i < a.size() && !a[i].isMissing() && !a[i].isEmptyOrNull() ? a[i].toString() : std::string();
}

// "Select * From (list) VW Where (filter) Order By order", as the tiers run it.
Variant listOf(const std::string& query, const std::string& filter, const std::string& order) {
    // The inner select renames its columns, so as a derived table it lets conditions and order use
    // FNumber, whatever the real column is called.
    std::string sql = "Select * From (" + query + ") VW";
    if (!filter.empty()) sql += " Where (" + filter + ")";
    if (!order.empty()) sql += " Order By " + order;
    return Variant(automation::ObjectPtr(host::lastResultRecordset(host::AccountSet::openCurrent(), sql)));
}

std::shared_ptr<DynamicObject> vipMaintain() {
    auto o = keep(std::make_shared<DynamicObject>("VIPMaintain"));
    o->property("BaseNumber");
    // A raw pointer, because a shared one captured in the object's own handler would keep the
    // object alive forever.
    auto* self = o.get();
    o->on("GetList", [self](std::span<Variant> a) {
        std::string kind = self->get("BaseNumber").toString();
        // FCardStatus and FDeleted are selected only so that the form's condition can name them
        // outside the derived table.
        std::string query = kind == "50"
                                ? "select FCardId as FItemID, FCardId as FNumber, FCardFlowno as FName, FCardId, "
                                  "FCardFlowno, FCardType, FCardStatus, FDeleted from T_Pos_VipRecord"
                                : "select FTypeId as FItemID, FTypeId as FNumber, rtrim(type_name) as FName, FTypeId "
                                  "from T_Pos_VipType";
        return listOf(query, text(a, 0), text(a, 1));
    });
    return o;
}

std::shared_ptr<DynamicObject> baseDataMaintain() {
    auto o = keep(std::make_shared<DynamicObject>("BaseDataMaintain"));
    o->property("BaseNumber");
    auto* self = o.get();
    o->on("GetList", [self](std::span<Variant> a) {
        std::string kind = self->get("BaseNumber").toString();
        std::string query = kind == "47" ? "select PosID as FNumber, HostName from T_Pos_RegPos"
                                         : "select FCashierNo as FItemID, FCashierNo as FNumber, FCashierName as FName "
                                           "from T_Pos_cashier";
        // Condition and order are the second and third arguments here, one place later than in the
        // member tier.
        return listOf(query, text(a, 1), text(a, 2));
    });
    return o;
}

// The host's item set, its properties and calls recorded.
std::shared_ptr<DynamicObject> itemSet() {
    auto o = keep(std::make_shared<DynamicObject>("ItemSet"));
    auto real = std::make_shared<host::ItemSet>();
    // These four take plain values and go through let; Parameters takes an object and goes through
    // set.
    for (const char* p : {"ItemClassID", "ListOptions", "Filter", "Sort"})
        o->onPut(p, [real, p](std::span<Variant>, const Variant& v) { real->let(p, v); });
    o->onPut("Parameters", [real](std::span<Variant>, const Variant& v) { real->set("Parameters", v); });
    o->on("Refresh", [real](std::span<Variant>) {
        real->refresh();
        return Variant();
    });
    o->on("Recordset", [real](std::span<Variant>) { return Variant(real->recordset()); });
    return o;
}

std::shared_ptr<DynamicObject> priceManager() {
    auto o = keep(std::make_shared<DynamicObject>("Application"));
    auto real = std::make_shared<host::PriceManager>();
    o->on("GetItemPrice", [real](std::span<Variant> a) { return real->call("GetItemPrice", a[0], a[1], a[2], a[3]); });
    o->on("GetMyUnit", [real](std::span<Variant> a) {
        // Receives the by-reference result, which is dropped; only the return value goes back to
        // the caller.
        Variant unit;
        return real->call("GetMyUnit", a[0], automation::byRef(unit));
    });
    return o;
}

}  // namespace

std::vector<std::shared_ptr<DynamicObject>>& StandIns::made() {
    static std::vector<std::shared_ptr<DynamicObject>> objects;
    return objects;
}

// Calls come grouped by object in the order of creation, so the last entry is the latest call only
// while older objects are no longer used.
std::vector<DynamicObject::Call> StandIns::calls(std::string_view className, std::string_view member) {
    std::vector<DynamicObject::Call> out;
    for (const auto& o : made())
        if (o->className() == className)
            for (auto& c : o->callsOf(member)) out.push_back(c);
    return out;
}

void StandIns::install(bool withRetailTier) {
    made().clear();
    auto& registry = automation::Registry::instance();
    registry.add("ZarMMCBaseData.VIPMaintain", [] { return vipMaintain(); });
    // The registry outlives a single test, so leaving the tier out means removing what an earlier
    // install added.
    if (withRetailTier) registry.add("ZarLSMBaseData.BaseDataMaintain", [] { return baseDataMaintain(); });
    else registry.remove("ZarLSMBaseData.BaseDataMaintain");
    registry.add("ZarCorvGL.ItemSet", [] { return itemSet(); });
    registry.add("ZarPriceMgr.Application", [] { return priceManager(); });
}

}  // namespace lookuptest
