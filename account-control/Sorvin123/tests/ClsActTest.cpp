// The older facade: its catalogue members over the same catalogue, its
// object control and the members of an earlier design that refuse.
#include <gtest/gtest.h>

#include "AcctCtlFixture.h"
#include "automation/Registry.h"
#include "lumo/Dictionary.h"
#include "system/SettingsStore.h"

namespace {

using acctctltest::AcctCtlTest;
using acctctltest::errorOf;
using automation::Variant;

// The unsigned literal lies above the int32_t range, so the cast turns it into -2147467263, the
// signed form in which the error number is compared below. It is the COM code E_NOTIMPL.
constexpr int32_t kNotImplemented = static_cast<int32_t>(0x80004001u);

// The facade is created late-bound by its program ID. Being a member initializer, this runs after
// the AcctCtlTest constructor but before any SetUp, so the class must already be creatable by
// then.
class OlderFacade : public AcctCtlTest {
protected:
    automation::ObjectPtr act = automation::CreateObject("Sorvin123.clsAct");
};

TEST_F(OlderFacade, RefusesTheEarlierDesignsMembers) {
    // Each row carries arguments of its own count and types, so one loop can drive members with
    // different signatures. The values are placeholders, since every row expects the same refusal.
    struct Case {
        const char* member;
        std::vector<Variant> args;
    } cases[] = {{"ShutDown", {}},
                 {"ForceClearEnv", {Variant("x")}},
                 {"GetDbServer", {Variant("x")}},
                 {"TaskExec", {Variant("p"), Variant(1), Variant("f"), Variant("s"), Variant(int16_t{1})}},
                 {"CommitTask", {Variant("p"), Variant(1)}},
                 {"AddNode", {Variant("s"), Variant(1), Variant("u")}},
                 {"DelNode", {Variant(1)}},
                 {"UpdateNode", {Variant(1), Variant("s"), Variant(1), Variant("u")}},
                 {"GetNodeInfo", {Variant(1)}},
                 {"GetNodeList", {}},
                 {"GetProperty", {Variant("k")}},
                 {"SetProperty", {Variant("k"), Variant("v")}}};
    for (auto& c : cases) {
        // The span lets the row's own vector serve as the argument list. It views mutable
        // Variants, which is why the loop takes each case by non-const reference.
        auto error = errorOf([&] { act->call(c.member, std::span<Variant>(c.args)); });
        EXPECT_EQ(error.number, kNotImplemented) << c.member;
        // The error source keeps a different prefix from the program ID used to create the object,
        // so the two strings must not be merged into one constant.
        EXPECT_EQ(error.source, "QelSvrmgr.clsAct") << c.member;
        EXPECT_EQ(error.description, "Not Implemented yet!") << c.member;
    }
    // A refusal is raised to the caller but leaves no trace in the log, unlike the failures
    // checked further down.
    EXPECT_EQ(log().find("Not Implemented"), std::string::npos);
    EXPECT_TRUE(act->call("IsAlive").toBool());
    EXPECT_FALSE(act->call("CanBePooled").toBool());
    EXPECT_EQ(act->call("GetLanguageSwitchValue", 936).toLong(), 255);
}

TEST_F(OlderFacade, ForwardsToTheCatalogueWithItsOwnDefaults) {
    EXPECT_EQ(act->call("GetProfile", "Version").toString(), "1.6");
    act->call("AddAccount", "12", "十二", "cs", 0, 1, ".", "sa", "pw", "DB12", "4.0");
    // AddAccount is given neither company name nor description, and each is stored as one space.
    // The brackets make that visible: "[ ][ ]" here, against "[][]" once UpdateAccount has stored
    // empty strings for the same omitted arguments.
    EXPECT_EQ(
        value("select '[' + FCompanyName + '][' + FDescription + ']' from t_ad_xwaccount_gl where FAcctNumber = '12'"),
        "[ ][ ]");
    int32_t id = count("select FAcctID from t_ad_xwaccount_gl where FAcctNumber = '12'");
    act->call("UpdateAccount", id, "12", "十二", "cs", 0, 1, ".", "sa", "pw", "DB12", "4.0");
    EXPECT_EQ(
        value("select '[' + FCompanyName + '][' + FDescription + ']' from t_ad_xwaccount_gl where FAcctNumber = '12'"),
        "[][]");
    EXPECT_EQ(act->call("GetAccountName", id).toString(), "十二");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // the rest of the text is left unchecked.
    EXPECT_TRUE(act->call("GetSuperProps", shopAcctId()).toString().rfind("ConnectString={", 0) == 0);

    auto company = lumo::Dictionary::create();
    company->setItem("FNumber", Variant("01"));
    company->setItem("FName", Variant("总部"));
    company->setItem("FPassword", Variant(""));
    act->call("AddCompany", Variant(company));
    // The same dictionary goes in twice. The first call must succeed, and the second is refused
    // because the code or name is already taken.
    auto refused = errorOf([&] { act->call("AddCompany", Variant(company)); });
    EXPECT_EQ(refused.number, 5);
    EXPECT_EQ(refused.source, "QelSvrmgr.AcctMgrImpl");
    EXPECT_EQ(refused.description, "公司代码或名称重复!");
    // One entry for two calls: only the refused one logs, and it does so under the facade's name
    // although the error's source is the implementation.
    EXPECT_EQ(logEntries("clsAct::AddCompany()"), 1);
}

TEST_F(OlderFacade, ReadsTheLoggerSettingsAgainWhenActivated) {
    sys::SettingsStore::current().setValue("HKLM\\Software\\Tessary\\Logger\\Sorvin123", "EnableLogging", int64_t{0});
    act->call("Deactivate");
    // The changed setting takes effect through Activate, so it must be written before this call.
    act->call("Activate");
    errorOf([&] { act->call("GetSuperProps", 9999); });
    EXPECT_EQ(logEntries("clsAct::GetSuperProps()"), 0);
    sys::SettingsStore::current().setValue("HKLM\\Software\\Tessary\\Logger\\Sorvin123", "EnableLogging", int64_t{1});
    act->call("Activate");
    errorOf([&] { act->call("GetSuperProps", 9999); });
    // The count covers both failing calls, so 1 means the first stayed unlogged and the second was
    // written. This time Activate alone, without a Deactivate before it, picked up the new value.
    EXPECT_EQ(logEntries("clsAct::GetSuperProps()"), 1);
}

}  // namespace
