#pragma once
// The branch rows of the shop-group windows: the columns of a branch list,
// a branch record as a numbered row (key "a#" + its item id), the rows of
// the cached group vector or of the cached branch vector, and the texts of
// a branch's property codes.
//
//   InitBranchColumns(lvShopInfo);
//   FillBranchList(lvShopInfo, 0, "");        // every branch of the group selected
//   FillBranchList(lvShopInfo, 1, "12");      // the branch of item id 12
#include <cstdint>
#include <memory>
#include <string>

namespace lumo {
class Dictionary;
class Vector;
}  // namespace lumo
namespace ui {
class ListView;
}

namespace QelLSBaseData {

void InitBranchColumns(ui::ListView& lv);
// Mode 0: the cached group vector, every record. Mode 1: the cached branch
// vector, the record whose FItemID is the id. Other modes: the cached branch
// vector by FGroupID. An id "001" (all shops) adds every record.
void FillBranchList(ui::ListView& lv, int16_t mode, const std::string& id);
void AddBranchRow(ui::ListView& lv, const lumo::Dictionary& branch);
// FProperty 0 and 1 as their texts, 2 and 3 as empty text.
void SetPropertyNames(lumo::Vector& branches);
// The cached branch vector (all branches) and the cached group vector.
std::shared_ptr<lumo::Vector>& cachedBranchVector();

}  // namespace QelLSBaseData
