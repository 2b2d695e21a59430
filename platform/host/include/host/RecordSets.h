#pragma once
// The host's record lists that the lookup lists query ("ZarCorvGL.AccountSet",
// "ZarCorvGL.SubMesSet"; the item list "ZarCorvGL.ItemSet" is ItemSet.h),
// over the account set of this process's login: set the properties, call
// Refresh, read Recordset.
//
//   Filter        an SQL condition over the set's columns (accounts: those
//                 of LookupSources::accounts; auxiliary data: FID, FNumber,
//                 FName, FParentID, FDetail, FFixed ...)
//   Sort          an ORDER BY list ("FNumber" when empty)
//   ListOptions, DataAuthority, Parameters   taken and kept
//   TypeID (auxiliary data)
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
    enum class Kind { Accounts, SubMessages, Fixed };
    explicit RecordSet(Kind kind = Kind::Fixed) : kind_(kind) {}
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
    int32_t typeId_ = 0;
    automation::ObjectPtr parameters_;
    std::shared_ptr<ado::Recordset> recordset_;
};

void registerRecordSets();

}  // namespace host
