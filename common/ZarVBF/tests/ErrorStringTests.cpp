// The error-string file and the lookups of XWF, and the error log.
#include "ErrorTable.h"
#include "Fixture.h"
#include "ZarVBF/CaughtError.h"
#include "ZarVBF/XWF.h"
#include "vb/Gbk.h"

namespace zarvbf_test {

using ZarVBF::XWF;

namespace {

// Returns the number of the AutomationError that f raises, or 0 if it raises none, in which case
// description and source keep their values. Exceptions of other types pass through to the test.
int32_t errorOf(const std::function<void()>& f, std::string* description = nullptr, std::string* source = nullptr) {
    try {
        f();
    } catch (const automation::AutomationError& e) {
        if (description) *description = e.description();
        if (source) *source = e.source();
        return e.number();
    }
    return 0;
}

class ErrorStrings : public ZarVBFTest {
protected:
    // With inGbk false the bytes are written as given, for a file in another encoding. Pointing
    // the lookup at the folder comes after the write, so the file is there for the first lookup.
    void useErrorFile(const std::string& text, bool inGbk = true) {
        folder.write("ZarVBF.els", inGbk ? vb::gbk::toGbk(text) : text);
        ZarVBF::useErrorFileFolders({folder.path()});
    }
    TempFolder folder;
};

TEST_F(ErrorStrings, TheShippedFileCarriesTheSystemsErrors) {
    // Found beside the program, as the build puts it there.
    auto& xwf = XWF::global();
    EXPECT_EQ(xwf.loadString(16456), "已有业务发生或已被使用，不能删除！");
    EXPECT_EQ(xwf.loadString(100), "多账套操作现在还不支持");
    EXPECT_FALSE(xwf.loadString(16449).empty());  // 0x80044041
    EXPECT_FALSE(xwf.loadString(16451).empty());  // 0x80044043
    // The key is the low word of the negative number: 65536 - 7000 = 58536.
    EXPECT_FALSE(xwf.loadString(58536).empty());  // -7000
    EXPECT_EQ(xwf.loadString(5), "") << "error 5 shows its own description";
    // Every text of the file has its English and Traditional Chinese translation.
    auto en = readTranslations("en");
    auto cht = readTranslations("cht");
    for (int32_t n : {100, 201, 202, 16448, 16449, 16450, 16451, 16452, 16453, 16456, 58536,
                      6,   9,   13,  91,    94,    424,   429,   438,   3021,  3265}) {
        std::string text = xwf.loadString(n);
        // Stops at the first missing text, since looking up an empty key in the translations would
        // say nothing about the number n.
        ASSERT_FALSE(text.empty()) << n;
        EXPECT_TRUE(en.count(text)) << text;
        EXPECT_TRUE(cht.count(text)) << text;
    }
}

// Section names match whatever their case and surrounding blanks, and a section may be resumed
// later, as [xwerrors] does for 6. Keys and values are trimmed, "2 = two " giving "two". The first
// of two equal numbers wins, and a line splits at its first equals sign, so 4 yields "a=b".
TEST_F(ErrorStrings, OnlyNumberedLinesOfTheErrorSectionCount) {
    useErrorFile(
        "; comment\n"
        "1=outside any section\n"
        "[ XWErrors ]\n"
        "  ; a comment inside\n"
        "# another\n"
        "2 = two \n"
        "no number=skipped\n"
        "without equals sign\n"
        "3=first\n"
        "3=second\n"
        "4=a=b\n"
        "[Other]\n"
        "5=other section\n"
        "[xwerrors]\n"
        "6=中文\n");
    auto& xwf = XWF::global();
    EXPECT_EQ(xwf.loadString(1), "");
    EXPECT_EQ(xwf.loadString(2), "two");
    EXPECT_EQ(xwf.loadString(3), "first");
    EXPECT_EQ(xwf.loadString(4), "a=b");
    EXPECT_EQ(xwf.loadString(5), "");
    EXPECT_EQ(xwf.loadString(6), "中文");
}

// An empty table counts as not yet loaded, so the second lookup reads the rewritten file and finds
// "now". From then on the table has an entry, and the third version of the file is not read.
TEST_F(ErrorStrings, AFileWithoutEntriesIsReadAgainAtEveryLookup) {
    useErrorFile("[XWErrors]\n; nothing yet\n[Other]\n7=x\n");
    EXPECT_EQ(XWF::global().loadString(7), "");
    folder.write("ZarVBF.els", "[XWErrors]\n7=now\n");
    EXPECT_EQ(XWF::global().loadString(7), "now");
    folder.write("ZarVBF.els", "[XWErrors]\n7=changed\n");
    EXPECT_EQ(XWF::global().loadString(7), "now") << "once filled the table stays";
}

TEST_F(ErrorStrings, AUtf8FileWithByteOrderMarkIsReadAsUtf8) {
    // The three leading bytes are the UTF-8 byte order mark. The false keeps useErrorFile from
    // converting the text to GBK.
    useErrorFile("\xEF\xBB\xBF[XWErrors]\r\n8=已被使用\r\n", false);
    EXPECT_EQ(XWF::global().loadString(8), "已被使用");
}

// loadErrorString translates into the current language, loadErrorStringEx into the one it is
// given, and loadString not at all. Number 40000 has no text of its own, so it gets the general
// wording, or the default when the caller passes one; 11 gets the run-time text.
TEST_F(ErrorStrings, LookupsTranslateAndFallBack) {
    useLanguage("en");
    auto& xwf = XWF::global();
    EXPECT_EQ(xwf.loadErrorString(16456), "It has business transactions or is in use, and cannot be deleted!");
    EXPECT_EQ(xwf.loadErrorStringEx(16456, "chs"), "已有业务发生或已被使用，不能删除！");
    EXPECT_EQ(xwf.loadErrorStringEx(16456, "cht"), "已有業務發生或已被使用，不能刪除！");
    EXPECT_EQ(xwf.loadString(16456), "已有业务发生或已被使用，不能删除！") << "raw, untranslated";
    EXPECT_EQ(xwf.loadErrorString(40000), "Application-defined or object-defined error");
    EXPECT_EQ(ZarVBF::loadErrorString(40000, "默认"), "默认");
    EXPECT_EQ(xwf.loadErrorString(11), "Division by zero");
}

// The fixture's folder holds no file. The low word of the expected number, 0xC9, is 201. Unlike
// handleError, which falls back to the description, a direct lookup lets this error reach its
// caller.
TEST_F(ErrorStrings, LookupsWithoutTheFileRaiseTheirOwnErrors) {
    ZarVBF::useErrorFileFolders({folder.path()});
    std::string description, source;
    EXPECT_EQ(errorOf([] { XWF::global().loadErrorString(16456); }, &description, &source),
              static_cast<int32_t>(0x800400C9u));
    EXPECT_EQ(description, "Could not locate file ZarVBF.els!");
    EXPECT_EQ(source, "ZarVBF.Funs");
}

TEST_F(ErrorStrings, TheFileIsSearchedInTheSystemFolderFirstThenBesideTheProgram) {
    auto folders = ZarVBF::errorFileFolders();
    ASSERT_GE(folders.size(), 2u);
    EXPECT_EQ(folders[0], std::filesystem::path("/etc/retail"));
    EXPECT_EQ(folders[1], outputFolder());

    TempFolder first;
    first.write("ZarVBF.els", "[XWErrors]\n9=first folder\n");
    folder.write("ZarVBF.els", "[XWErrors]\n9=second folder\n");
    // Both files define 9, so the result shows that the order of the folders decides.
    ZarVBF::useErrorFileFolders({first.path(), folder.path()});
    EXPECT_EQ(XWF::global().loadString(9), "first folder");
}

TEST_F(ErrorStrings, ErrorsAreLoggedThroughTheLogManager) {
    auto logger = std::make_shared<automation::DynamicObject>("Logger");
    logger->on("LogError", [](std::span<Variant>) { return Variant(); });
    auto manager = std::make_shared<automation::DynamicObject>("LogManager");
    manager->on("GetLogger", [logger](std::span<Variant>) { return Variant(logger); });
    int created = 0;
    standIns.add("ZarLog4Vb.LogManager", [&] {
        ++created;
        return manager;
    });

    auto error = ZarVBF::CaughtError::of(automation::AutomationError(53, "ZarVBF.Profile", "File not found"));
    ZarVBF::writeErrorLog(Variant(error), "Profile::GetItemValue()");
    ZarVBF::writeErrorLog(Variant(error), "[QelRetail]frmMain::Load()");

    EXPECT_EQ(created, 2) << "a new log manager for every entry";
    auto calls = logger->callsOf("LogError");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args[0].obj(), error);
    EXPECT_EQ(calls[0].args[1].toString(), "[ZarVBF]Profile::GetItemValue()");
    EXPECT_EQ(calls[1].args[1].toString(), "[QelRetail]frmMain::Load()");
}

TEST_F(ErrorStrings, WithoutALogManagerTheEntryGoesToStandardError) {
    auto error = ZarVBF::CaughtError::of(automation::AutomationError(53, "ZarVBF.Profile", "File not found"));
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(ZarVBF::writeErrorLog(Variant(error), "Profile::ParseIniFile()"));
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("[ZarVBF]Profile::ParseIniFile()"), std::string::npos);
    EXPECT_NE(logged.find("File not found"), std::string::npos);
}

}  // namespace

}  // namespace zarvbf_test
