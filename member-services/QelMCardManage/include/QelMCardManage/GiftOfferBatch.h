#pragma once
// The statements that store gift offers (T_Pos_VipGift, one row per item,
// card type and warehouse; "All" stands for every card type).
//
//   std::string sql = GiftOfferBatch::replace(row, header);   // delete by key, then insert
//   std::string gone = GiftOfferBatch::remove("12", "", "3");  // item 12, all types, warehouse 3
//
// Every value is quoted through SqlString; column names come from the
// grid's own layout and must be plain names (error 5 otherwise).
#include <string>

namespace lumo {
class Dictionary;
}

namespace QelMCardManage {

struct GiftOfferBatch {
    // The card type as stored: an empty one is "All".
    static std::string storedCardType(const std::string& cardType);
    // Deletes the stored offer of the row's key (the header's PKCOL1..n) and
    // inserts the row's columns in entry order.
    static std::string replace(const lumo::Dictionary& row, const lumo::Dictionary& header);
    // Deletes one stored offer.
    static std::string remove(const std::string& itemId, const std::string& cardType, const std::string& branchId);
    // The key of an offer as one text ("item|type|warehouse"), for telling
    // whether a row was moved to another key since it was loaded.
    static std::string key(const std::string& itemId, const std::string& cardType, const std::string& branchId);
};

}  // namespace QelMCardManage
