#pragma once
// "Sorvin123.SystemInfo": which language switches a client may offer.
//
//     automation::CreateObject("Sorvin123.SystemInfo")->call("GetLanguageSwitchValue", 950);
//
// 936 (Simplified Chinese) answers 255; any other code page answers the
// setting "EnableSwitch" under HKLM\Software\Tessary\MLang (0 when absent),
// with bit 2 added for 950 and bit 1 for 1252 when that setting is not 0.
// A settings store that cannot be read raises its error.
#include <cstdint>

#include "automation/Object.h"

namespace Sorvin123 {

class SystemInfo : public automation::Object {
public:
    int32_t getLanguageSwitchValue(int32_t clientCodePage);
    const automation::ClassInfo& classInfo() const override;
};

// The answer of GetLanguageSwitchValue (SystemInfo and clsAct).
int32_t languageSwitchValue(int32_t clientCodePage);

}  // namespace Sorvin123
