/*
 * Seeds the cards, gifts and branch totals that the points tests start from and reads the account
 * set back as plain text. The tests hand the seed script to a DeskShop, sometimes with rows of
 * their own added, and compare the tables after the window or a batch has run. Card points are
 * worked out as gained less spent, with null counted as 0. The row readers build on each other,
 * one fetching a whole result and the other joining its first row.
 */
#include "PointShop.h"

#include "DeskShop.h"
#include "sqldb/BatchResult.h"
#include "sqldb/ResultSet.h"
#include "vb/Numbers.h"

std::string pointRows() {
    // The expected numbers in the tests rest on these rows. P1 to P3 start with 20, 40 and no
    // points, P3 with nulls instead of zeros. P1 and P2 have branch totals equal to their card's
    // figures, while P3 and P6 have no such row, so a first save must create it. P7 and P8 share a
    // mobile number.
    return "insert into T_Pos_VipType (FTypeId, type_name, FSavingFlag, FAccFlag) values ('05', '积分卡', '0', '1'), "
           "('06', '普通卡', '0', '0');\n"
           "insert into T_Pos_VipRecord (FCardId, FCardType, FVipName, FCardStatus, FDeleted, FResidualAmt, FAccNum, "
           "FDecNum, mobile, FVipStartDate, FVipEndDate) values "
           "('P1', '05', '甲', '0', 0, '0', 100, 80, '13700000001', '2023-01-01', '2026-12-31'),"
           "('P2', '05', '乙', '0', 0, '0', 100, 60, '13700000002', '2023-01-01', '2026-12-31'),"
           "('P3', '05', '丙', '0', 0, '0', null, null, '13700000003', '2023-01-01', '2026-12-31'),"
           "('P4', '06', '丁', '0', 0, '0', 100, 0, '13700000004', '2023-01-01', '2026-12-31'),"
           "('P5', '05', '戊', '2', 0, '0', 100, 0, '13700000005', '2023-01-01', '2026-12-31'),"
           "('P6', '05', '己', '0', 0, '0', 100, 0, '13700000006', '2023-01-01', '2023-12-31'),"
           "('P7', '05', '庚', '0', 0, '0', 10, 0, '13700000078', '2023-01-01', '2026-12-31'),"
           "('P8', '05', '辛', '0', 0, '0', 10, 0, '13700000078', '2023-01-01', '2026-12-31');\n"
           "insert into T_Pos_VipConsume (FCardId, Fbranchid, FBranchno, FVipCurAccNum, FVipAccNum, "
           "FVipMinusTotalNum, FComFlag) values ('P1', 0, '', 100, 100, 80, '0'), ('P2', 0, '', 100, 100, 60, '0');\n"
           "insert into t_MeasureUnit (FMeasureUnitID, FNumber, FName) values (1, 'PCS', '个');\n"
           "insert into t_icitem (FItemID, FNumber, FName, FUnitID) values (12, 'G12', '杯子', 1), (13, 'G13', '雨伞', "
           "1);\n"
           "insert into t_ItemPrice (FItemID, FUnitID, FBarCode) values (12, 1, '690012');\n"
           "insert into t_stock (FItemID, FNumber, FName) values (3, '01.01', '门店仓'), (4, '01.02', '后仓');\n"
           "insert into t_AuxItem (FItemID, FNumber, FName) values (21, 'A21', '红色');\n"
           "insert into T_Pos_VipGift (FItemID, FCardType, FBranchID, FBranchNo, FItemNum, FVipNum, FBeginDate, "
           "FEndDate) values (12, 'All', 3, '01.01', 1, 30, '2023-01-01', '2026-12-31'), "
           "(13, '05', 3, '01.01', 2, 50, '2023-01-01', '2026-12-31'), "
           "(13, '06', 4, '01.02', 1, 10, '2023-01-01', '2026-12-31'), "
           "(12, '05', 4, '01.02', 1, 500, '2023-01-01', '2026-12-31');\n";
}

double pointsOf(DeskShop& shop, const std::string& card) {
    return vb::Val(
        shop.value("select isnull(FAccNum,0) - isnull(FDecNum,0) from T_Pos_VipRecord where FCardId = '" + card + "'"));
}

std::vector<std::vector<std::string>> rowsOf(DeskShop& shop, const std::string& sql) {
    auto result = shop.shop().shop().run(sql);
    const auto* rows = result.firstResultSet();
    std::vector<std::vector<std::string>> all;
    // A batch without a result set gives a null pointer, and the answer is then an empty list.
    for (size_t r = 0; rows && r < rows->rowCount(); ++r) {
        auto& values = all.emplace_back();
        for (size_t c = 0; c < rows->columnCount(); ++c) {
            const auto v = rows->at(r, c);
            // Null gets a text of its own, so a test can tell it from an empty string.
            values.push_back(v.isNull() ? std::string("<null>") : v.toText());
        }
    }
    return all;
}

std::string rowOf(DeskShop& shop, const std::string& sql) {
    const auto rows = rowsOf(shop, sql);
    // No row gives an empty string; rows after the first are ignored, so a query that may find
    // several needs its own order or count.
    if (rows.empty()) return {};
    std::string joined;
    for (size_t c = 0; c < rows.front().size(); ++c) joined += (c ? "/" : "") + rows.front()[c];
    return joined;
}
