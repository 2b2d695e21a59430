#pragma once
// The fourteen 16 x 16 pictures of the name lists' rows, one image list per
// user-interface thread, loaded on first use: "Item", "Detail", "Cash",
// "Bank", "Parent", "Open", "Asset", "ARAP", "CostDiff", "Depr", "Apple",
// "Purchase", "PurchaseTax", "SaleTax" (ui::StdPicture objects, named by
// their keys). The same key always gives the same object.
#include <string_view>

#include "automation/Variant.h"

namespace glnamelist {

// The picture under `key`; error 35601 ("Element not found") for another key.
automation::Variant picture(std::string_view key);

}  // namespace glnamelist
