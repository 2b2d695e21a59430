#pragma once
// The list types of the newer general-ledger name list (GLNameListTypes of
// ZarGLNameListLib2). Any other value is taken and stored; no list opens for it.
#include <cstdint>

namespace ZarGLNameListLib2 {

enum GLNameListTypes : int32_t {
    nlAccount = 4,
    nlCurrency = 5,
    nlItemClass = 9,
    nlItem = 1,
    nlUnit = 6,
    nlSubMes = 2,
    nlTavBase = 3,
    nlItemPrice = 99,
    nlMemberCard = 18,
    nlRetailData = 19,
    nlMyUnit = 98,
    nlMyBranchItem = 97,
    nlCustomCls = 501,
};

}  // namespace ZarGLNameListLib2
