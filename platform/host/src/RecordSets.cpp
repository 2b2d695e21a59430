#include "host/RecordSets.h"

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "lumo/Dictionary.h"

namespace host {
namespace {

// Items keep the table aliases that callers' conditions use: t1 the record
// table, x2 the inventory columns (renamed apart so that no column name is
// ambiguous).
LookupSource itemSource(int32_t itemClassId) {
    if (itemClassId == 4) {
        return LookupSource{"物料",
                            "select t1.*, x2.FModel, x2.FHelpCode, x2.FUnitGroupID, x2.FUnitID, x2.FSalePrice "
                            "from t_Item t1 left join (select FItemID as FICItemID, FModel, FHelpCode, "
                            "FUnitGroupID, FUnitID, FSalePrice from t_ICItem) x2 on x2.FICItemID = t1.FItemID "
                            "where t1.FItemClassID = 4 and isnull(t1.FDeleted, 0) = 0",
                            {}};
    }
    auto source = LookupSources::itemClass(itemClassId);
    if (!source)
        automation::raise(automation::err::InvalidCall, "ZarCorvGL.ItemSet.Refresh",
                          "There is no item list for the item class " + std::to_string(itemClassId) + ".");
    source->query = "select t1.* from (" + source->query + ") t1";
    return *source;
}

}  // namespace

std::shared_ptr<RecordSet> RecordSet::fixed(const LookupSource& source) {
    auto set = std::make_shared<RecordSet>(Kind::Fixed);
    set->fixedSource_ = source;
    set->refresh();
    return set;
}

LookupSource RecordSet::source() const {
    switch (kind_) {
        case Kind::Items: return itemSource(itemClassId_);
        case Kind::Accounts: return LookupSources::accounts();
        case Kind::SubMessages: return LookupSources::subMessages(typeId_);
        case Kind::Fixed: return *fixedSource_;
    }
    return *fixedSource_;
}

void RecordSet::refresh() {
    LookupSource s = source();
    std::string sql = "select * from (" + s.query + ") t1";
    if (kind_ == Kind::Items) sql = s.query;  // keeps t1 and x2 visible to the filter
    bool hasWhere = kind_ == Kind::Items && itemClassId_ == 4;
    if (!filter_.empty()) sql += std::string(hasWhere ? " and (" : " where (") + filter_ + ")";
    sql += " order by " + (sort_.empty() ? std::string("FNumber") : sort_);
    if (auto options = std::dynamic_pointer_cast<lumo::Dictionary>(parameters_)) {
        auto top = options->item("TopN");
        if (!top.isEmptyOrNull() && top.toLong() > 0) {
            sql.insert(7, "top " + std::to_string(top.toLong()) + " ");  // after "select "
        }
    }
    recordset_ = lastResultRecordset(AccountSet::openCurrent(), sql, s.params);
}

automation::ObjectPtr RecordSet::recordset() const { return recordset_; }

const automation::ClassInfo& RecordSet::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<RecordSet>("RecordSet", [](auto& c) {
        c.method("Refresh", &RecordSet::refresh);
        c.property("Recordset", &RecordSet::recordset);
        c.property("Filter", &RecordSet::filter, &RecordSet::setFilter);
        c.property("Sort", &RecordSet::sort, &RecordSet::setSort);
        c.property("ListOptions", &RecordSet::listOptions, &RecordSet::setListOptions);
        c.property("DataAuthority", &RecordSet::dataAuthority, &RecordSet::setDataAuthority);
        c.property("ItemClassID", &RecordSet::itemClassID, &RecordSet::setItemClassID);
        c.property("TypeID", &RecordSet::typeID, &RecordSet::setTypeID);
        c.objectProperty("Parameters", &RecordSet::parameters, &RecordSet::setParameters);
    });
    return info;
}

void registerRecordSets() {
    auto& registry = automation::Registry::instance();
    registry.add("ZarCorvGL.ItemSet", [] { return std::make_shared<RecordSet>(RecordSet::Kind::Items); });
    registry.add("ZarCorvGL.AccountSet", [] { return std::make_shared<RecordSet>(RecordSet::Kind::Accounts); });
    registry.add("ZarCorvGL.SubMesSet", [] { return std::make_shared<RecordSet>(RecordSet::Kind::SubMessages); });
}

}  // namespace host
