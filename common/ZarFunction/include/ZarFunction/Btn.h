#pragma once
// One toolbar button descriptor of the host's inventory screens: nine
// values, all read and write, zero, empty or False when made. Btns numbers
// the ones it creates (ID) and marks the first (BLoad).
#include <cstdint>
#include <string>

#include "automation/ClassInfo.h"

namespace ZarFunction {

class Btn : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    int32_t Top = 0;
    int32_t Left = 0;
    int32_t ISBtn = 0;
    std::string ToolTip;
    std::string FPicture;
    std::string SPicture;
    int32_t opt = 0;
    int32_t ID = 0;
    bool BLoad = false;
};

}  // namespace ZarFunction
