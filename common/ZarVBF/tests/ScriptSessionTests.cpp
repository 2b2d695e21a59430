// XWF's dialogs under the user-interface layer's own test script, as the
// forms of other libraries meet them in their tests.
#include <gtest/gtest.h>

#include "ZarVBF/ErrorReporting.h"
#include "ZarVBF/Language.h"
#include "ZarVBF/XWF.h"
#include "ui/Session.h"

namespace zarvbf_test {

using automation::Variant;
using ZarVBF::XWF;

// Drives XWF's dialogs through a ui::Session, whose script lists the expected titles and texts and
// the answer to each dialog in order. The calls below must therefore come in the script's order,
// and finished() confirms that no line is left over. Canceling or answering No makes the XWF call
// return False.
TEST(ScriptSession, EveryDialogIsSeenAndAnsweredByTheScript) {
    // The script expects Chinese wording, so a language chosen by an earlier test must not remain.
    ZarVBF::resetLanguage();
    ZarVBF::useErrorFileFolders({});
    ui::Session s(R"(
        expect title 会员卡
        expect dialog 卡号:
        answer "VIP-9"
        expect title 信息提示
        expect dialog 已有业务发生或已被使用，不能删除！
        answer OK
        expect dialog 是否删除?
        answer No
        expect dialog 折扣率
        answer Cancel
    )");
    auto& xwf = XWF::global();
    Variant card("");
    EXPECT_TRUE(xwf.inputString("会员卡", "卡号:", card));
    EXPECT_EQ(card.toString(), "VIP-9");
    // The number does not fit a signed 32-bit integer, so it is cast and carried as a negative
    // value.
    xwf.handleError(automation::AutomationError(static_cast<int32_t>(0x80044048u), "QelMMCBaseData.VIPMaintain.Delete",
                                                "已有业务发生或已被使用，不能删除！"));
    EXPECT_FALSE(xwf.confirm("是否删除?"));
    Variant rate(0.9);
    EXPECT_FALSE(xwf.inputNumber("折扣", "折扣率", rate));
    EXPECT_TRUE(s.finished());
    ASSERT_EQ(s.dialogs().size(), 4u);
    // Index 1 is the error, the second of four dialogs: it offers only OK and shows the critical
    // icon.
    EXPECT_EQ(s.dialogs()[1].request.style, ui::vbOKOnly | ui::vbCritical);
}

TEST(ScriptSession, AnErrorNobodyAnswersFailsTheScript) {
    ZarVBF::resetLanguage();
    // Without a script nothing answers the error dialog, so it surfaces as a ScriptFailure and the
    // test does not hang.
    ui::Session s;
    EXPECT_THROW(XWF::global().handleError(automation::AutomationError(13, "frmCard", "Type mismatch")),
                 ui::ScriptFailure);
}

}  // namespace zarvbf_test
