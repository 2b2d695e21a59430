#pragma once
// A set of tool buttons as the host's function library hands them around:
// each with its pictures, tool tip, whether it is a button, its position
// and its option. Late-bound: Add (the seven values), Count, Item (i from 1,
// a record dictionary keyed by the value names).
#include <cstdint>
#include <string>
#include <vector>

#include "automation/ClassInfo.h"

namespace QelRetail {

struct Btn {
    std::string picture;          // FFPicture
    std::string selectedPicture;  // FSPicture
    std::string toolTip;          // FToolTip
    int32_t isButton = 0;         // FISBtn
    int32_t left = 0;             // FLeft
    int32_t top = 0;              // FTop
    int32_t option = 0;           // FOpt
};

class Btns : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    void add(const std::string& picture, const std::string& selectedPicture, const std::string& toolTip,
             int32_t isButton, int32_t left, int32_t top, int32_t option);
    int32_t count() const { return static_cast<int32_t>(items_.size()); }
    const std::vector<Btn>& items() const { return items_; }
    // Error 9 outside 1..count.
    automation::Variant item(int32_t i) const;

private:
    std::vector<Btn> items_;
};

}  // namespace QelRetail
