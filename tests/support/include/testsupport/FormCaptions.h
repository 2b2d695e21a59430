#pragma once
// The texts a form shows, compared with those it must show: its caption and
// the captions of its controls, tabs and toolbar buttons.
//
//   EXPECT_EQ(testsupport::captionDifferences(form, {
//                 {"", "礼品兑换生成其他出库单"},        // the form itself
//                 {"Frame1", "其他出库单生成选项"},      // a control by its name
//                 {"lbl(1)", "收 银 员"},               // an element of a control array
//                 {"SSTab1[0]", "基本信息"},            // a tab of a tab control (from 0)
//                 {"tblViewItem!iNew", "新增"},         // a button of a toolbar, by its key
//                 {"*", "部    门:"},                  // a control of that caption, whatever its name
//             }),
//             "");
#include <string>
#include <vector>

#include "ui/Form.h"

namespace testsupport {

struct CaptionRow {
    std::string control;
    std::string caption;
};

// One line for each row the form does not show as given (a control that is
// missing, or another caption); empty when every row holds.
std::string captionDifferences(const ui::Form& form, const std::vector<CaptionRow>& rows);

}  // namespace testsupport
