#pragma once
// The 31 front-end rights of a cashier, position n (from 1) of the rights
// string FCashierGrant ("1" granted, "0" refused; a shorter stored string
// refuses the missing positions), each in one of three groups. Hidden rights
// are stored like the others but have no box on the windows.
#include <array>
#include <string>

namespace QelLSBaseData {

enum RightGroup { OperationRights = 0, QueryRights = 1, SystemRights = 2 };

struct CashierRight {
    const char* caption;
    RightGroup group;
    bool shown;
    const char* toolTip;
};

constexpr int CashierRightCount = 31;
const std::array<CashierRight, CashierRightCount>& cashierRights();
extern const char* const RightGroupCaptions[3];

// Whether position n (from 1) of a stored rights string is granted.
bool rightGranted(const std::string& grant, int n);

}  // namespace QelLSBaseData
