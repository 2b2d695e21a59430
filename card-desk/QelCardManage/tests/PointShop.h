#pragma once
// The rows of the points window's tests, on top of a DeskShop:
//   card type 05 (points card) and 06 (no points); cards
//     P1 100 points of which 80 used (20 left), P2 100 of which 60 used (40 left),
//     P3 no points yet and no consumption row, P4 of type 06, P5 lost (status 2),
//     P6 ended yesterday (2023-12-31), P7 and P8 share the mobile 13700000078;
//   items 12 "G12" 杯子 and 13 "G13" 雨伞 (unit 个, barcode 690012), warehouses
//   3 "01.01" 门店仓 and 4 "01.02" 后仓, auxiliary item 21 "A21" 红色;
//   offers: item 12 for all types at warehouse 3 (1 piece for 30 points),
//   item 13 for type 05 at warehouse 3 (2 pieces for 50), item 13 for type
//   06 at warehouse 4 (1 for 10), item 12 for type 05 at warehouse 4 worth
//   500 points (more than any card has).
#include <string>
#include <vector>

std::string pointRows();

// The points (FAccNum - FDecNum) of a card in the shop's database.
class DeskShop;
double pointsOf(DeskShop& shop, const std::string& card);
// The first row of a query, its values joined by "/" (Null as "<null>"); "" when there is none.
std::string rowOf(DeskShop& shop, const std::string& sql);
// Every row of a query, each value as text (Null as "<null>").
std::vector<std::vector<std::string>> rowsOf(DeskShop& shop, const std::string& sql);
