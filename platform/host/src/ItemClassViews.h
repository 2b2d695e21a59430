#pragma once
// The two views of an item class that the host's item set joins (see
// ItemSet.h): `records`, aliased t1, the class's records as the item tree
// keeps them (FItemID, FNumber, FName, FParentID, FLevel, FDetail,
// FDeleted); `extension`, aliased x2, the same records with the class's own
// columns (FItemID, FNumber, FName, FParentID, FHelpCode and what the class
// has besides), without FDetail and FDeleted so that conditions naming
// those need no alias.
#include <cstdint>
#include <string>

namespace host {

struct ItemClassViews {
    std::string records;
    std::string extension;
};

// Every class has views: the classes with tables of their own (1 customers,
// 2 departments, 3 employees, 4 items, 5 warehouses, 8 suppliers, 10
// auxiliary properties, 34 settlement methods, 46 branch shops, 120
// currencies, 623 shop groups)
// and any other class, whose records are the rows of t_Item of that class
// (custom classes, such as 501).
ItemClassViews itemClassViews(int32_t itemClassId);

}  // namespace host
