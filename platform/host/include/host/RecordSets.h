#pragma once
// The host's record lists that the lookup lists query ("ZarCorvGL.ItemSet",
// "ZarCorvGL.AccountSet", "ZarCorvGL.SubMesSet"), over the account set of
// this process's login: set the properties, call Refresh, read Recordset.
//
//   Filter        an SQL condition; in an item set "t1" names the item
//                 table and "x2" the inventory columns (FModel, FUnitID ...)
//   Sort          an ORDER BY list ("FNumber" when empty)
//   ListOptions, DataAuthority, Parameters   taken and kept; Parameters
//                 ("TopN") limits the rows of an item set
//   ItemClassID (item sets), TypeID (auxiliary data)
//
// A fixed set (the data object's AccountSet ...) is one of these already
// refreshed.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/ClassInfo.h"
#include "host/LookupSource.h"

namespace ado {
class Recordset;
}

namespace host {

class RecordSet : public automation::Object {
public:
    enum class Kind { Items, Accounts, SubMessages, Fixed };
    explicit RecordSet(Kind kind = Kind::Items) : kind_(kind) {}
    // A set over a fixed source, refreshed at once.
    static std::shared_ptr<RecordSet> fixed(const LookupSource& source);

    void refresh();
    automation::ObjectPtr recordset() const;

    std::string filter() const { return filter_; }
    void setFilter(const std::string& v) { filter_ = v; }
    std::string sort() const { return sort_; }
    void setSort(const std::string& v) { sort_ = v; }
    int32_t listOptions() const { return listOptions_; }
    void setListOptions(int32_t v) { listOptions_ = v; }
    int32_t dataAuthority() const { return dataAuthority_; }
    void setDataAuthority(int32_t v) { dataAuthority_ = v; }
    int32_t itemClassID() const { return itemClassId_; }
    void setItemClassID(int32_t v) { itemClassId_ = v; }
    int32_t typeID() const { return typeId_; }
    void setTypeID(int32_t v) { typeId_ = v; }
    automation::ObjectPtr parameters() const { return parameters_; }
    void setParameters(const automation::ObjectPtr& v) { parameters_ = v; }

    const automation::ClassInfo& classInfo() const override;

private:
    LookupSource source() const;

    Kind kind_;
    std::optional<LookupSource> fixedSource_;
    std::string filter_;
    std::string sort_;
    int32_t listOptions_ = 0;
    int32_t dataAuthority_ = 0;
    int32_t itemClassId_ = 4;
    int32_t typeId_ = 0;
    automation::ObjectPtr parameters_;
    std::shared_ptr<ado::Recordset> recordset_;
};

void registerRecordSets();

}  // namespace host
