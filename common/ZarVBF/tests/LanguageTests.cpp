// The language of the process and the translation of single texts.
#include "Fixture.h"
#include "ui/CommandButton.h"

namespace zarvbf_test {

using Language = ZarVBFTest;

// The names are compared exactly: "EN" in capitals is as unknown as "jp", and both fall back to
// Simplified Chinese, code 1.
TEST_F(Language, TheServiceDecidesTheLanguageOnceForTheProcess) {
    struct Case {
        const char* reported;
        int32_t code;
        const char* name;
    };
    for (const Case& c : {Case{"chs", 1, "chs"}, Case{"en", 2, "en"}, Case{"cht", 3, "cht"}, Case{"jp", 1, "chs"},
                          Case{"EN", 1, "chs"}}) {
        useLanguage(c.reported);
        EXPECT_EQ(ZarVBF::languageCode(), c.code) << c.reported;
        EXPECT_EQ(ZarVBF::languageName(), c.name) << c.reported;
    }

    useLanguage("en");
    EXPECT_EQ(ZarVBF::translate("信息提示"), "Information");
    // Only the service is exchanged here, without useLanguage, so the language already stored for
    // the process stays. translate goes by the stored one, while getLanguageCode asks the service
    // again and gets 3.
    auto service = std::make_shared<automation::DynamicObject>("LangInfo");
    service->property("CurrentLanguage", Variant("cht"));
    standIns.addGlobal("ZarLangInfo.LangInfo", service);
    EXPECT_EQ(ZarVBF::translate("信息提示"), "Information") << "a later switch is not seen";
    EXPECT_EQ(ZarVBF::getLanguageCode(), 3) << "though asking anew sees it";
}

TEST_F(Language, WithoutALanguageServiceTextsStaySimplifiedChinese) {
    EXPECT_EQ(ZarVBF::languageCode(), ZarVBF::LanguageSimplifiedChinese);
    EXPECT_EQ(ZarVBF::translate("信息提示"), "信息提示");

    // A service that fails counts as Simplified Chinese too.
    auto broken = std::make_shared<automation::DynamicObject>("LangInfo");
    broken->on("CurrentLanguage", [](std::span<Variant>) -> Variant { automation::raise(70); });
    standIns.addGlobal("ZarLangInfo.LangInfo", broken);
    // The checks above have already fixed the language, so without this reset the failing service
    // would never be asked.
    ZarVBF::resetLanguage();
    EXPECT_EQ(ZarVBF::languageCode(), ZarVBF::LanguageSimplifiedChinese);
    // Error 70 from the service must not stay behind in Err, where the caller would take it for
    // its own.
    EXPECT_EQ(automation::Err().number(), 0);
}

// The loader gets the key without its blanks, and they are put back around the answer: two in
// front and one behind. Without the trimming the padded text would not match its entry.
TEST_F(Language, TheLoaderIsAskedForTheTrimmedKeyInTheLanguage) {
    useLanguage("en");
    EXPECT_EQ(ZarVBF::translate("  确定(&O) "), "  &OK ");
    auto calls = textLoader->callsOf("LoadString");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0].toString(), "确定(&O)");
    EXPECT_EQ(textLoader->get("ResFileBaseName").toString(), "J8Base");
    EXPECT_EQ(textLoader->get("ResDirectory").toString(), "");
    EXPECT_EQ(textLoader->get("LanguageID").toString(), "en");

    textLoader->clearCalls();
    EXPECT_EQ(ZarVBF::translate("   "), "   ");
    EXPECT_EQ(ZarVBF::translate(""), "");
    EXPECT_TRUE(textLoader->callsOf("LoadString").empty()) << "blank texts are not looked up";
}

// The language asked for may differ from that of the process. Simplified Chinese returns the text
// as written, and a text that is alike in both scripts comes back unchanged.
TEST_F(Language, TranslateToPicksItsOwnLanguage) {
    useLanguage("en");
    EXPECT_EQ(ZarVBF::translateTo("信息提示", "chs"), "信息提示");
    EXPECT_EQ(ZarVBF::translateTo("取消(&C)", "cht"), "取消(&C)");
    EXPECT_EQ(ZarVBF::translateTo("没有权限", "cht"), "沒有權限");
    // The call before used the loader for "cht", so translate has to set it back to "en" before it
    // looks up its text.
    EXPECT_EQ(ZarVBF::translate("没有权限"), "No permission") << "the loader's language follows each call";

    useLanguage("chs");
    EXPECT_EQ(ZarVBF::translateTo("没有权限", "en"), "No permission");
}

// Translating may happen while an error is being handled. A failed lookup must therefore leave
// number and source in Err as they were.
TEST_F(Language, AnUnknownTextStaysAndTheCallersErrorSurvives) {
    useLanguage("en");
    automation::Err().set(automation::AutomationError(91, "frmCard.Save", "Object variable not set"));
    EXPECT_EQ(ZarVBF::translate("没有的文字"), "没有的文字");
    EXPECT_EQ(automation::Err().number(), 91);
    EXPECT_EQ(automation::Err().source(), "frmCard.Save");
    automation::Err().clear();

    // A loader that answers with nothing leaves the text as written.
    useLanguage("en", {{"空白", ""}});
    EXPECT_EQ(ZarVBF::translate("空白"), "空白");

    // No loader at all: texts stay as written.
    standIns.remove("D8AdeZiduza.Loader");
    // Looks for the loader anew after its removal.
    ZarVBF::resetLanguage();
    EXPECT_EQ(ZarVBF::translate("信息提示"), "信息提示");
}

// The returned string has two meanings: the error's description if the loader is missing,
// otherwise the new captions, each ended by a line break, in the order in which the controls were
// added.
TEST_F(Language, TheFormLoaderSetsFormTextsAndFonts) {
    auto form = std::make_shared<ui::Form>("frmTest");
    EXPECT_FALSE(ZarVBF::loadFormTexts(*form).empty()) << "without a loader: the error's description";

    useLanguage("en");
    auto& ok = form->add<ui::CommandButton>("cmdOK");
    ok.setCaption("确定(&O)");
    auto& cancel = form->add<ui::CommandButton>("cmdCancel");
    cancel.setCaption("取消(&C)");
    EXPECT_EQ(ZarVBF::loadFormTexts(*form), "&OK\r\n&Cancel\r\n");
    EXPECT_EQ(ok.caption(), "&OK");
    EXPECT_EQ(ZarVBF::setFormFont(*form), "");
}

}  // namespace zarvbf_test
