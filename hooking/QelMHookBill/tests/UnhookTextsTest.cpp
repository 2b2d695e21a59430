// The unhook checks in the login's language: the texts they put into their
// statements reach SQL as quoted values, whatever a translation holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "HookTierFixture.h"
#include "testsupport/TemporaryDirectory.h"

namespace {

using automation::Variant;

// The host's texts read from a folder of the test's own while it lives.
class ResourceFolder {
public:
    explicit ResourceFolder(const std::string& englishTexts) {
        std::ofstream(dir_.path() / "D8UVIRIVAR.en.txt") << englishTexts;
        ::setenv("RETAIL_RESOURCE_DIR", dir_.path().c_str(), 1);
    }
    ~ResourceFolder() { ::unsetenv("RETAIL_RESOURCE_DIR"); }

private:
    testsupport::TemporaryDirectory dir_;
};

TEST(CheckHookInfos, AVoucherListReadsInATranslationWithApostrophes) {
    ResourceFolder texts("单号：\tBill's no.: \n凭证号：\tVoucher's no.: \n");
    HookTier tier(
        "update t_SystemProfile set FValue='1' where FCategory='IC' and FKey='MakeZanGuVoucher';"
        "insert into t_Voucher (FVoucherID, FGroupID, FNumber) values (9, 1, 7);");
    Variant numbers;
    ASSERT_TRUE(
        tier.save()->HookBill(tier.login(), HookTier::selection("10:1:4", "20:1:4"), 0, tier.profile(), numbers));
    tier.run("update ICPurchase set FVchInterID=9 where FInterID=10");

    std::string english = tier.login();
    english.replace(english.find("LANGUAGE=chs"), 12, "LANGUAGE=en");
    Variant info;
    bool allowed = true;
    auto raised = raisedBy([&] { allowed = tier.get()->CheckHookInfos(english, 0, 1, 1, info); });
    ASSERT_EQ(raised.number, 0) << raised.description;
    EXPECT_FALSE(allowed);
    auto answer = std::dynamic_pointer_cast<lumo::Dictionary>(info.obj());
    ASSERT_TRUE(answer);
    const std::string message = answer->getValue("RetMsg", Variant("")).toString();
    EXPECT_NE(message.find("Bill's no.: PI-10\tVoucher's no.: 记-7"), std::string::npos) << message;
}

}  // namespace
