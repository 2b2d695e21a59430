/*
 * Builds one SQL batch from the cards already in the database and runs it in a single call at the
 * end. Two queries pick the usable stored-value and points-only cards, and fixed positions in
 * those two lists decide which card gets a password, a shared mobile number or an edit record.
 * With too few cards it writes nothing at all.
 */
#include "DemoCardDesk.h"

#include <string>
#include <vector>

#include "sqldb/DateTime.h"

namespace schema {

namespace {

// Joins each card to its type to tell the two kinds apart. The order by matters: the caller
// addresses cards by position, so the same cards must come back in the same places.
std::vector<std::string> cardsInUse(sqldb::DbConnection& db, bool storedValue) {
    auto result =
        db.execute(std::string("select r.FCardId from T_Pos_VipRecord r, T_Pos_VipType t where t.FTypeId = "
                               "r.FCardType and r.FCardStatus = '0' and r.FDeleted = 0 and t.FSavingFlag = '") +
                   (storedValue ? "1" : "0") + "' order by r.FCardId");
    std::vector<std::string> ids;
    const auto* rows = result.lastResultSet();
    for (std::size_t i = 0; rows && i < rows->rowCount(); ++i) ids.push_back(rows->at(i, 0).toText());
    return ids;
}

// Adds the surrounding quotes and nothing else, so the text passed in must not hold a quote
// itself.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

void writeDemoCardDesk(sqldb::DbConnection& db, std::int64_t lastDay) {
    const auto storedValue = cardsInUse(db, true);
    const auto pointsOnly = cardsInUse(db, false);
    // Must cover the highest positions used below: storedValue up to 6 (passwords on 0 to 2, edits
    // on 3 to 6) and pointsOnly up to 1.
    if (storedValue.size() < 8 || pointsOnly.size() < 2) return;
    // Counts back from lastDay, so day(0) is lastDay itself; the result is already quoted for the
    // SQL text.
    auto day = [&](int back) { return quoted(sqldb::formatDateTime(sqldb::fromDayNumber(lastDay - back))); };

    // Passwords, in the form the POS reads them.
    const char* passwords[] = {"123456", "888888", "000000"};
    std::string sql;
    for (int i = 0; i < 3; ++i)
        sql += std::string("update T_Pos_VipRecord set password = '") + passwords[i] +
               "' where FCardId = " + quoted(storedValue[static_cast<std::size_t>(i)]) + "\n";
    // Two points cards of one member: one mobile number for both.
    sql += "update T_Pos_VipRecord set mobile = (select mobile from T_Pos_VipRecord where FCardId = " +
           quoted(pointsOnly[0]) + ") where FCardId = " + quoted(pointsOnly[1]) + "\n";

    // Edits waiting for approval: two of one card, one each of two others, and one approved before.
    struct Edit {
        // Position in storedValue, not a card number.
        std::size_t card;
        const char* flag;
        int daysBack;
        const char* name;     // nullptr: unchanged
        const char* mobile;   // nullptr: unchanged
        const char* company;  // nullptr: unchanged
    };
    const Edit edits[] = {
        {3, "0", 3, nullptr, "13812345678", nullptr},  {3, "0", 1, nullptr, "13812345678", "西湖电子"},
        {4, "0", 10, nullptr, nullptr, "钱江建设"},    {5, "0", 40, "王小明", nullptr, nullptr},
        {6, "1", 60, nullptr, "13700000000", nullptr},
    };
    for (const auto& e : edits) {
        // Each edit is a copy of the card's present record. A nullptr field puts the bare column
        // name into the select list, which carries the old value over, while a given value goes in
        // as a quoted literal.
        sql += std::string(
                   "insert into T_Pos_VipRecordEdit (FApproveFlag, FCardId, FCardFlowno, FCardType, FVipName, "
                   "FVipStartDate, FVipEndDate, FCardStatus, forderid, FUseNum, FVipTax, FOperDate, FModifyDate, "
                   "FVipSex, birthday, mobile, company, memo, fuserid, Fbranchid, FBranchno) select ") +
               quoted(e.flag) + ", FCardId, FCardFlowno, FCardType, " + (e.name ? quoted(e.name) : "FVipName") +
               ", FVipStartDate, FVipEndDate, FCardStatus, forderid, FUseNum, FVipTax, FOperDate, " + day(e.daysBack) +
               ", FVipSex, birthday, " + (e.mobile ? quoted(e.mobile) : "mobile") + ", " +
               (e.company ? quoted(e.company) : "company") +
               ", memo, fuserid, Fbranchid, '01' from T_Pos_VipRecord "
               "where FCardId = " +
               quoted(storedValue[e.card]) + "\n";
    }
    db.execute(sql);
}

}  // namespace schema
