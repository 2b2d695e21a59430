/*
 * Offers lookup lists to callers as recordsets that can be filtered and sorted. Each kind of set
 * gets its query from source(), and refresh wraps that query, runs it on the current account set
 * and keeps the result for recordset().
 */
#include "host/RecordSets.h"

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/ItemSet.h"

namespace host {

std::shared_ptr<RecordSet> RecordSet::fixed(const LookupSource& source) {
    auto set = std::make_shared<RecordSet>(Kind::Fixed);
    // The source must be set before refresh, because source() dereferences fixedSource_ for this
    // kind.
    set->fixedSource_ = source;
    set->refresh();
    return set;
}

LookupSource RecordSet::source() const {
    switch (kind_) {
        case Kind::Accounts: return LookupSources::accounts();
        case Kind::SubMessages: return LookupSources::subMessages(typeId_);
        case Kind::Fixed: return *fixedSource_;
    }
    return *fixedSource_;
}

void RecordSet::refresh() {
    LookupSource s = source();
    // As a derived table, the query lets filter and sort name its result columns. It can't end in
    // a plain order by, which SQL Server refuses there, and it must yield FNumber when no sort is
    // set.
    std::string sql = "select * from (" + s.query + ") t1";
    if (!filter_.empty()) sql += " where (" + filter_ + ")";
    sql += " order by " + (sort_.empty() ? std::string("FNumber") : sort_);
    // The member is replaced after the query succeeds, so a failed refresh keeps the former rows.
    // Callers holding the old recordset must fetch Recordset again.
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
        c.property("TypeID", &RecordSet::typeID, &RecordSet::setTypeID);
        c.objectProperty("Parameters", &RecordSet::parameters, &RecordSet::setParameters);
    });
    return info;
}

void registerRecordSets() {
    auto& registry = automation::Registry::instance();
    registerItemSet();
    registry.add("ZarCorvGL.AccountSet", [] { return std::make_shared<RecordSet>(RecordSet::Kind::Accounts); });
    registry.add("ZarCorvGL.SubMesSet", [] { return std::make_shared<RecordSet>(RecordSet::Kind::SubMessages); });
}

}  // namespace host
