#pragma once
// The 31 front-end rights of a cashier, position n (from 1) of the rights
// string FCashierGrant ("1" granted, "0" refused; a shorter stored string
// refuses the missing positions), each in one of three groups. Hidden rights
// are stored like the others but have no box on the windows.
#include <array>
#include <string>
#include <vector>

namespace ui {
class CheckBox;
class Control;
class FormLayout;
}  // namespace ui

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

// Lays the rights out group by group, top to bottom in the groups' order:
// the group's heading (`headingWidth` wide, 0: as it needs), then its shown
// rights under it, `perRow` to a row (hidden rights keep no place). Both
// cashier windows show the rights so.
void layOutRights(ui::FormLayout& layout, const std::array<ui::Control*, 3>& headings,
                  const std::vector<ui::CheckBox*>& rights, int headingWidth, int perRow);

}  // namespace QelLSBaseData
