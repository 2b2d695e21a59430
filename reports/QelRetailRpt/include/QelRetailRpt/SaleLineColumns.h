#pragma once
// The columns of a POS sale line that the retail journal and the members'
// sale lines both show, in the order both show them: the item with its
// quantity and prices, then the discount and how the line was sold. A
// report joins them with its own columns into one table.
//
//   constexpr RptColumn kLead[] = {{"单据编号$", "1", "FID"}};
//   constexpr RptColumn kTail[] = {{"备注$", "1", "FMemo"}};
//   constexpr auto kColumns = joinColumns(kLead, kSaleLineItemColumns, kSaleLineTermColumns, kTail);
#include <algorithm>
#include <array>
#include <cstddef>

#include "QelRetailRpt/QueryReport.h"

namespace QelRetailRpt {

inline constexpr RptColumn kSaleLineItemColumns[] = {
    {"商品编码$", "1", "FNumber"},    {"商品名称$", "1", "FName"},     {"规格型号$", "1", "FModel"},
    {"条形码$", "1", "FBrNo", false}, {"辅助属性$", "1", "FAuxiName"}, {"单位$", "1", "FUnitName"},
    {"数量$", "2", "FQty"},           {"销售价$", "4", "FSalePrice"},  {"销售金额$", "6", "FSaleAmount"},
    {"原价$", "4", "FPrice"},         {"原价金额$", "6", "FAmount"},
};

inline constexpr RptColumn kSaleLineTermColumns[] = {
    {"折让金额$", "6", "FDiscountAmount"},
    {"销售方式$", "1", "FSaleWay"},
    {"让利类型$", "1", "FDiscountType"},
};

// The parts one after the other, as one table a report's row can hold.
template <std::size_t... N>
constexpr std::array<RptColumn, (N + ...)> joinColumns(const RptColumn (&... parts)[N]) {
    std::array<RptColumn, (N + ...)> joined{};
    auto at = joined.begin();
    ((at = std::copy(parts, parts + N, at)), ...);
    return joined;
}

}  // namespace QelRetailRpt
