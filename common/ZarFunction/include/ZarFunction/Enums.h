#pragma once
// The enumerations the library publishes: the bill kinds handed to the
// bill-number procedure, and the fill styles its clients name.
#include <cstdint>

namespace ZarFunction {

enum Enu_BillType : int32_t {
    BillInstock = 0,
    BillOutStock = 1,
    BillAdjust = 2,
    BillTransfer = 3,
    BillCheck = 4,
    BillAgent = 5,
    BillPur = 8,
    BillPurBack = 9,
    BillWout = 10,
    BillWBack = 11,
};

enum FillTypeEnum : int32_t {
    blackwhite = 0,
    System = 1,
    blue = 2,
    Green = 3,
    Yellow = 4,
};

}  // namespace ZarFunction
