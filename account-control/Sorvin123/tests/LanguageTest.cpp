// The server's language: translation of its messages and the language switch.
#include <gtest/gtest.h>

#include "Language.h"
#include "Sorvin123/SystemInfo.h"
#include "automation/DynamicObject.h"
#include "automation/Registry.h"
#include "lumo/Registration.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"

namespace {

using namespace Sorvin123;
using automation::Variant;

// The host's language service and text loader, as stand-ins that record.
class ServerLanguage : public ::testing::Test {
protected:
    explicit ServerLanguage(const char* language = "en") {
        langInfo->property("CurrentLanguage", Variant(language));
        loader->property("ResDirectory").property("ResFileBaseName").property("LanguageID");
        // Knows exactly one text, already trimmed, and raises for any other, which is how the
        // tests reach the path for a missing translation.
        loader->on("LoadString", [](std::span<Variant> args) -> Variant {
            if (args[0].toString() == "该公司代码不存在!") return Variant("No such company!");
            automation::raise(5, "Loader", "no text");
        });
        // The factory hands out the same shared object each time, so a test can inspect the very
        // instance that the code under test used.
        override.add("QelLangInfo.LangInfo", [this] { return langInfo; });
        override.add("D8AdeZiduza.Loader", [this] { return loader; });
        resetLanguageState();
    }
    ~ServerLanguage() override { resetLanguageState(); }

    std::shared_ptr<automation::DynamicObject> langInfo = std::make_shared<automation::DynamicObject>("LangInfo");
    std::shared_ptr<automation::DynamicObject> loader = std::make_shared<automation::DynamicObject>("Loader");
    // Declared last and therefore destroyed first: its factories capture this and read the two
    // pointers above.
    automation::Registry::Override override;
};

// The language has to be fixed during construction, and the test framework needs a default
// constructor, hence a derived fixture instead of an argument.
class ChineseServer : public ServerLanguage {
protected:
    ChineseServer() : ServerLanguage("chs") {}
};

TEST_F(ServerLanguage, AsksTheLoaderForTheTrimmedTextAndKeepsTheSpaces) {
    // The two leading spaces and the one trailing space are put back around the translated text,
    // although the loader is asked without them.
    EXPECT_EQ(Translate("  该公司代码不存在! "), "  No such company! ");
    EXPECT_EQ(loader->callsOf("LoadString").back().args[0].toString(), "该公司代码不存在!");
    EXPECT_EQ(loader->get("ResFileBaseName").toString(), "J8Base");
    EXPECT_EQ(loader->get("LanguageID").toString(), "en");
    EXPECT_EQ(CurrentLanguageNumber(), 2);
    // A text the loader lacks, and blank texts, come back as they were.
    EXPECT_EQ(Translate("密码有误!"), "密码有误!");
    EXPECT_EQ(Translate("   "), "   ");
    EXPECT_EQ(Translate(""), "");
    // Simplified Chinese by name needs no loader.
    loader->clearCalls();
    EXPECT_EQ(TranslateTo("该公司代码不存在!", "chs"), "该公司代码不存在!");
    EXPECT_TRUE(loader->callsOf("LoadString").empty());
}

TEST_F(ServerLanguage, KeepsTheCallersPendingError) {
    // The loader raises number 5 as well, so the number alone could not show an overwrite; the
    // description "pending" can.
    automation::Err().set(automation::AutomationError(5, "Caller", "pending"));
    Translate("密码有误!");
    EXPECT_EQ(automation::Err().number(), 5);
    EXPECT_EQ(automation::Err().description(), "pending");
    automation::Err().clear();
}

TEST_F(ChineseServer, ReturnsTextsUnchangedWithoutALoader) {
    EXPECT_EQ(Translate("  该公司代码不存在!"), "  该公司代码不存在!");
    // Checks every recorded call, not just LoadString, so the loader is not touched at all for
    // this language.
    EXPECT_TRUE(loader->calls().empty());
    EXPECT_EQ(CurrentLanguageCode(), "chs");
}

TEST(LanguageSwitch, AnswersByCodePageAndTheSwitchSetting) {
    sys::TemporarySettings settings;
    lumo::registerClasses();
    const char* key = "HKLM\\Software\\Tessary\\MLang";
    // Without the setting, or with 0, the answers are 0 except for code page 936, which gives 255
    // regardless. With 16 stored, 950 adds 2 for 18, 1252 adds 1 for 17, and 437 adds nothing.
    struct Case {
        std::optional<int64_t> enableSwitch;
        int32_t codePage;
        int32_t answer;
    } cases[] = {{std::nullopt, 936, 255}, {std::nullopt, 950, 0},  {int64_t{0}, 1252, 0}, {int64_t{16}, 936, 255},
                 {int64_t{16}, 950, 18},   {int64_t{16}, 1252, 17}, {int64_t{16}, 437, 16}};
    for (const auto& c : cases) {
        // The store keeps its value from row to row, so a row without a setting has to delete it.
        if (c.enableSwitch) sys::SettingsStore::current().setValue(key, "EnableSwitch", *c.enableSwitch);
        else sys::SettingsStore::current().deleteValue(key, "EnableSwitch");
        // A new object for each row keeps anything held from an earlier setting out of the answer.
        auto info = std::make_shared<SystemInfo>();
        EXPECT_EQ(info->call("GetLanguageSwitchValue", c.codePage).toLong(), c.answer) << c.codePage;
    }
}

}  // namespace
