#pragma once
// The statements that store gift offers (T_Pos_VipGift, one row per item,
// card type and warehouse; "All" stands for every card type). A save of the
// gift set-up writes only the rows its clerk changed: a new row inserted, a
// changed one updated on its key, a removed one deleted.
//
//   std::string sql = GiftOfferBatch::insert(row, header);       // the row's columns in entry order
//   sql += GiftOfferBatch::update(row, header);                  // by the header's key (PKCOL1..n)
//   std::string gone = GiftOfferBatch::remove("12", "", "3");    // item 12, all types, warehouse 3
//   std::string where = GiftOfferBatch::keyCondition("12", "", "3");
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
    // Inserts the row's columns in entry order.
    static std::string insert(const lumo::Dictionary& row, const lumo::Dictionary& header);
    // Sets the row's columns other than its key on the stored offer of its
    // key (the header's PKCOL1..n); "" for a row of key columns only.
    static std::string update(const lumo::Dictionary& row, const lumo::Dictionary& header);
    // Deletes one stored offer.
    static std::string remove(const std::string& itemId, const std::string& cardType, const std::string& branchId);
    // The condition that finds one stored offer ("FItemID=12 and FCardType='All' and FBranchID=3").
    static std::string keyCondition(const std::string& itemId, const std::string& cardType,
                                    const std::string& branchId);
    // The key of an offer as one text ("item|type|warehouse"), for telling
    // whether a row was moved to another key since it was loaded.
    static std::string key(const std::string& itemId, const std::string& cardType, const std::string& branchId);
};

}  // namespace QelMCardManage
