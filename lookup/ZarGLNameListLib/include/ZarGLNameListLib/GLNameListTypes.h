#pragma once
// The list types of the older general-ledger name list (GLNameListTypes of
// ZarGLNameListLib; numbered apart from the newer list's).
#include <cstdint>

namespace ZarGLNameListLib {

enum GLNameListTypes : int32_t {
    nlAccount = 1,
    nlCurrency = 2,
    nlItemClass = 3,
    nlItem = 4,
    nlUnitGroup = 5,
    nlUnit = 6,
    nlVchExp = 7,
    nlSubMes = 8,
    nlAsset = 9,  // taken, but neither key opens a list
    nlSettleType = 10,
};

}  // namespace ZarGLNameListLib
