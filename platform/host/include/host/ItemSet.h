#pragma once
// The host's item list ("ZarCorvGL.ItemSet") over the account set of this
// process's login: set the properties, call Refresh, read Recordset.
//
//   auto items = automation::CreateObject("ZarCorvGL.ItemSet");
//   items->let("ItemClassID", 4);
//   items->let("Filter", " (x2.FNumber Like '%A1%' OR x2.FModel Like '%A1%') and FSaleFlag <> 3");
//   items->let("Sort", "x2.FNumber");
//   items->set("Parameters", options);   // Lumo dictionary, see below
//   items->call("Refresh");
//   auto rs = items->get("Recordset");   // FItemID, then the selected columns
//
// The query reads the records of the class as "t1" (FItemID, FNumber, FName,
// FParentID, FLevel, FDetail, FDeleted) and, when the filter, the sort or
// the column list names "x2", joins the class's own columns as "x2"
// (FItemID, FNumber, FName, FParentID, FHelpCode; items also FModel,
// FCustom1, FUnitGroupID, FUnitID, FSalePrice, FBarcode (the barcode of the
// item's own unit) and FSaleFlag). A condition may name a column without an
// alias where only one of the two has it. Every item class is served; a
// class without a table of its own lists its rows of t_Item.
//
//   ItemClassID   the class (4 items; 5 warehouses; 46 branch shops ...)
//   Filter        an SQL condition of the caller, run as given
//   Sort          an ORDER BY list; "t1.FNumber" when empty
//   ListOptions   16 lists deleted records as well; other bits are kept only
//   Parameters    "TopN" (at most that many records), "SELECTEXT" (or
//                 "SelectExt": the column list, "t1.*" when absent),
//                 "GetItemID" (1: FItemID leads the columns); "SearchGoods",
//                 "GetDataType", "IncludeAll" and "Category" are kept only
//
// Refresh raises the database's error for a condition that does not run.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/ClassInfo.h"

namespace ado {
class Recordset;
}

namespace host {

class ItemSet : public automation::Object {
public:
    void refresh();
    automation::ObjectPtr recordset() const;

    int32_t itemClassID() const { return itemClassId_; }
    void setItemClassID(int32_t v) { itemClassId_ = v; }
    std::string filter() const { return filter_; }
    void setFilter(const std::string& v) { filter_ = v; }
    std::string sort() const { return sort_; }
    void setSort(const std::string& v) { sort_ = v; }
    int32_t listOptions() const { return listOptions_; }
    void setListOptions(int32_t v) { listOptions_ = v; }
    automation::ObjectPtr parameters() const { return parameters_; }
    void setParameters(const automation::ObjectPtr& v) { parameters_ = v; }

    // The text that Refresh runs.
    std::string queryText() const;

    const automation::ClassInfo& classInfo() const override;

private:
    automation::Variant parameter(const char* name) const;

    int32_t itemClassId_ = 4;
    std::string filter_;
    std::string sort_;
    int32_t listOptions_ = 0;
    automation::ObjectPtr parameters_;
    std::shared_ptr<ado::Recordset> recordset_;
};

void registerItemSet();

}  // namespace host
