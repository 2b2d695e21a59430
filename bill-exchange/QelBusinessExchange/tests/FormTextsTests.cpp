// Each window of the bill exchange shows the texts it was designed with.
#include <gtest/gtest.h>

#include "ExchangeFixture.h"
#include "frmCreateOtherOutBill.h"
#include "frmCreateSaleBill.h"
#include "frmList.h"
#include "frmSaleInfoExport.h"
#include "testsupport/FormCaptions.h"

namespace {

using namespace QelBusinessExchange;
using testsupport::CaptionRow;

// Adds nothing to the base fixture, whose constructor registers the library's classes and begins a
// host session before the test body builds a window. With no extra rows passed, the account set
// holds only the small shop.
class FormTexts : public exchangetest::ExchangeTest {};

TEST_F(FormTexts, EachWindowShowsItsDesignTexts) {
    // A row under the empty name gives the window's own title. The texts are those a window has
    // before it is used: the tip of frmList is expected here in its plain wording, although a sale
    // run shows a longer one there. The array keeps the windows alive to the end of the test body,
    // so they go before the fixture ends the session.
    const std::pair<std::shared_ptr<ui::Form>, std::vector<CaptionRow>> windows[] = {
        {std::make_shared<frmCreateOtherOutBill>(),
         {{"", "礼品兑换生成其他出库单"},
          {"framStep", "礼品兑换过滤条件"},
          {"*", "当前会计期间:"},
          {"*", "业务日期: 从"},
          {"*", "到"},
          {"Frame1", "其他出库单生成选项"},
          {"chkCreateByDay", "按日分别生成其他出库单"},
          {"*", "部    门:"},
          {"*", "客户名称:"},
          {"cmdRun", "生成(&O)"},
          {"cmdExit", "退出(&X)"}}},
        {std::make_shared<frmCreateSaleBill>(),
         {{"", "零售流水生成销售出库单"},
          {"*", "销售单生成选项"},
          {"*", "制单人:"},
          {"*", "业务员:"},
          {"*", "客户名称:"},
          {"*", "销售方式:"},
          {"*", "销售部门:"},
          {"framStep", "POS单过滤条件"},
          {"*", "当前会计期间:"},
          {"*", "业务日期: 从"},
          {"*", "到"},
          {"cmdRun", "生成(&O)"},
          {"cmdExit", "退出(&X)"}}},
        {std::make_shared<frmList>(),
         {{"", "库存不足列表"},
          {"lblTip", "以下货品库存不足，请通知采购及时入库!"},
          {"cmdOK", "确定(&O)"},
          {"cmdExcel", "导出到&Excel"}}},
        {std::make_shared<frmSaleInfoExport>(),
         {{"", "零售资料导入"},
          {"lblCaption", "Excel文件(&F):"},
          {"cmdSelect", "浏览(&B)"},
          {"cmdExportOut", "导出零售资料(&U)"},
          {"cmdTemplate", "获取导入模板(&T)"},
          {"cmdOK", "导入(&O)"},
          {"cmdExit", "退出(&X)"},
          {"lblPrompt", "正在初始化环境..."}}},
    };
    // Comparing with an empty string makes a failure print the differences themselves, and the
    // class name tells which window they belong to.
    for (const auto& [form, rows] : windows)
        EXPECT_EQ(testsupport::captionDifferences(*form, rows), "") << form->className();
}

}  // namespace
