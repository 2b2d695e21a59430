#pragma once
// The SQL that the POS and the gift bill runs share to list what their
// warehouses lack: #PosDetail holds what a run takes out of each warehouse
// (FStockID), item and auxiliary property (FQty_Out), #StoreDetail the stock
// each warehouse holds of them.
//
//   std::string sql = demand + ShortageList::kStoreDetail + "Select A.FQty_Out,IsNull(B.FQty,0)\r\n" +
//                     ShortageList::joins(true) + "Where ...\r\n" + ShortageList::kDropTemps;
#include <string>

namespace QelBusinessExchange::ShortageList {

// The positive stock of the warehouses, items and auxiliary properties of
// #PosDetail, summed into #StoreDetail.
extern const char* const kStoreDetail;

// "From #PosDetail A" with the warehouse (C), the item (D), its auxiliary
// property (E) and its unit (F), and where `withStock` its stock (B, from
// #StoreDetail, Null where it holds none).
std::string joins(bool withStock);

// Drops #StoreDetail and #PosDetail.
extern const char* const kDropTemps;

}  // namespace QelBusinessExchange::ShortageList
