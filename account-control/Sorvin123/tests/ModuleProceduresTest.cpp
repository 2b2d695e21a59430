// The service's shared procedures that need no database: the 6-bit coding
// and company passwords, the login properties string, the upgrade scripts'
// line reader, the password compare and the filters' literal forms.
#include <gtest/gtest.h>

#include "CacheAccess.h"
#include "CompanyPassword.h"
#include "ServerShared.h"
#include "Sorvin123/ServiceSettings.h"
#include "UpgradeScripts.h"
#include "automation/ErrorNumberOf.h"
#include "lumo/Dictionary.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"

namespace {

using namespace Sorvin123;

// Stores the company password key before each test, because coding, decoding and checking take it
// from the settings. The tests of a missing key must therefore not use this fixture.
class CompanyPasswords : public ::testing::Test {
protected:
    CompanyPasswords() {
        sys::SettingsStore::current().setValue(kServiceKey, kCompanyPasswordKeyValue, std::string(kCompanyPasswordKey));
    }
    sys::TemporarySettings settings;
};

// Each group of six bits, 0 to 63, becomes the character 32 places higher, and a short last group
// is filled with zero bits. 0xFF gives 111111 = 63, character 95 "_", then 110000 = 48, character
// 80 "P".
TEST(SixBitCode, GroupsBitsOfTheBytesSixToACharacter) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::string coded;
    } cases[] = {
        {{}, ""},
        {{0x00}, "  "},                // 000000 00(0000)
        {{0xFF}, "_P"},                // 111111 11(0000)
        {{0x41, 0x42, 0x43}, "04)#"},  // three bytes, four characters
        {{0x41, 0x00}, "00 "},         // 010000 010000 0000(00)
    };
    for (const auto& c : cases) EXPECT_EQ(Encode6Bit(c.bytes), c.coded);
    // Decoding: four characters give three bytes; two give two elements, the second 0.
    EXPECT_EQ(Decode6Bit("04)#"), (std::vector<uint8_t>{0x41, 0x42, 0x43}));
    // Two characters carry 12 bits: one whole byte and four bits of filling, which come back as a
    // second element 0. Decoding thus undoes encoding exactly only for whole groups of three
    // bytes; otherwise the caller has to allow for the extra element.
    EXPECT_EQ(Decode6Bit("_P"), (std::vector<uint8_t>{0xFF, 0x00}));
    EXPECT_TRUE(Decode6Bit("").empty());
}

TEST_F(CompanyPasswords, CodeTheKeyAndThePasswordAsStoredLengthsShow) {
    // The key alone: 38 bytes, 51 characters; 76 characters of password fit
    // the 255 of FPassWord, 77 do not.
    EXPECT_EQ(EncodeCompanyPassword("").size(), 51u);
    // A password character here takes two bytes: 38 + 152 = 190 bytes are 1520 bits, which need
    // 254 characters. One more gives 192 bytes, 1536 bits and 256 characters, so a length of 255
    // never comes up at this edge.
    EXPECT_EQ(EncodeCompanyPassword(std::string(76, 'x')).size(), 254u);
    EXPECT_EQ(EncodeCompanyPassword(std::string(77, 'x')).size(), 256u);
    // With the 38 bytes of the key, "", "a" and "ab" give 38, 40 and 42 bytes, which leave 2, 1
    // and 0 over when divided by three, so each form of the last group is tried. The emoji adds a
    // character that takes two UTF-16 units.
    for (const std::string& password :
         std::vector<std::string>{"", "a", "ab", "s3cret", "密码123", "Ünïcødé 😀", std::string(76, 'x')}) {
        std::string coded = EncodeCompanyPassword(password);
        // 32 to 95 is the whole range of the 6-bit code, so the stored text is plain ASCII
        // whatever the password holds.
        for (char c : coded) ASSERT_TRUE(c >= 32 && c <= 95) << password;
        EXPECT_EQ(DecodeCompanyPassword(coded), password);
        EXPECT_TRUE(CheckCompanyPassword(coded, password)) << password;
    }
}

TEST_F(CompanyPasswords, MatchOnlyTheSamePasswordExactly) {
    std::string empty = EncodeCompanyPassword("");
    EXPECT_TRUE(CheckCompanyPassword(empty, ""));
    EXPECT_FALSE(CheckCompanyPassword(empty, "x"));
    EXPECT_TRUE(CheckCompanyPassword("", ""));
    EXPECT_FALSE(CheckCompanyPassword("", "x"));
    std::string coded = EncodeCompanyPassword("Secret");
    EXPECT_FALSE(CheckCompanyPassword(coded, "secret"));
    EXPECT_FALSE(CheckCompanyPassword(coded, "Secret "));
    // A coded text shorter than the key never matches, not even no password.
    std::string shortText = Encode6Bit(utf16leBytes("short"));
    EXPECT_FALSE(CheckCompanyPassword(shortText, ""));
    EXPECT_EQ(DecodeCompanyPassword(shortText), "");
}

TEST(CompanyPasswordKey, IsASettingWithoutWhichPasswordsAreRefused) {
    // These settings hold no key, so both directions must raise error 5 and not work on with an
    // empty key.
    sys::TemporarySettings settings;
    EXPECT_EQ(automation::errorNumberOf([] { EncodeCompanyPassword("x"); }), 5);
    EXPECT_EQ(automation::errorNumberOf([] { CheckCompanyPassword("04)#04)#", "x"); }), 5);
    // Stores the default key where none is set, after which coding and checking work.
    ensureCompanyPasswordKey();
    EXPECT_EQ(companyPasswordKey(), kCompanyPasswordKey);
    // An existing key is kept.
    sys::SettingsStore::current().setValue(kServiceKey, kCompanyPasswordKeyValue, std::string("other"));
    // Replacing a key already in use would change what the stored passwords are checked against.
    ensureCompanyPasswordKey();
    EXPECT_EQ(companyPasswordKey(), "other");
}

// The answer is true when the two are not the same, so a caller must not read it as a match. The
// last row has two texts of equal length that part only at the second character.
TEST(PasswordDiffers, ComparesLengthThenEachCharacterWithCase) {
    struct Case {
        const char* a;
        const char* b;
        bool differs;
    } cases[] = {{"", "", false},       {"abc", "abc", false}, {"abc", "abd", true},    {"abc", "ABC", true},
                 {"abc", "abcd", true}, {"", "a", true},       {"密码", "密码", false}, {"密码", "密马", true}};
    for (const auto& c : cases) EXPECT_EQ(PasswordDiffers(c.a, c.b), c.differs) << c.a << " / " << c.b;
}

TEST(BuildPropsString, WrapsTheConnectStringAndAddsOnlyWhatIsGiven) {
    const std::string connect = "Provider=SQLOLEDB.1;Data Source=.;Initial Catalog=RETAIL";
    // The connect string holds semicolons of its own; the braces keep them apart from those
    // between the properties.
    EXPECT_EQ(BuildPropsString(connect, "administrator", 16394, "Microsoft SQL Server", "2000", "super", "gy",
                               "industry", "", nullptr),
              "ConnectString={" + connect +
                  "};UserName=administrator;UserID=16394;DBMS Name=Microsoft SQL Server;DBMS Version=2000;"
                  "SubID=super;AcctType=gy;Setuptype=industry");
    // The extra keys bring their own ";" and "=", and key and value are appended as they stand in
    // the order they were set. The number 2 is written as text.
    auto extra = lumo::Dictionary::create();
    extra->setItem(";A=", automation::Variant("1"));
    extra->setItem(";B=", automation::Variant(2));
    EXPECT_EQ(BuildPropsString("x", "u", 1, "d", "v", "s", "a", "t", "en", extra),
              "ConnectString={x};UserName=u;UserID=1;DBMS Name=d;DBMS Version=v;SubID=s;AcctType=a;Setuptype=t;"
              "Language=en;A=1;B=2");
}

// The kind of break decides, not its place: a CR LF anywhere in the rest wins over an earlier CR,
// and a CR over an earlier LF. So "ab\rcd\r\n" is one line "ab\rcd" with the next at 7, and
// "ab\n\rcd" gives "ab\n" with the next at 4.
TEST(ReadNextLine, BreaksAtCrLfThenCrThenLf) {
    struct Case {
        std::string text;
        int64_t from;
        std::string line;
        int64_t next;
    } cases[] = {
        {"ab\r\ncd", 0, "ab", 4}, {"ab\r\ncd", 4, "cd", -1}, {"ab\rcd\r\n", 0, "ab\rcd", 7},
        {"ab\rcd", 0, "ab", 3},   {"ab\ncd", 0, "ab", 3},    {"ab\n\rcd", 0, "ab\n", 4},
        {"abc", 0, "abc", -1},    {"", 0, "", -1},           {"abc", -1, "", -1},
    };
    for (const auto& c : cases) {
        // The position goes in as the start and comes back as the start of the next line, or -1
        // when no break was found. Passing -1 in again gives an empty line and leaves it at -1, so
        // a loop can stop on it.
        int64_t position = c.from;
        EXPECT_EQ(ReadNextLine(c.text, position), c.line) << c.text;
        EXPECT_EQ(position, c.next) << c.text;
    }
}

TEST(UpgradeScripts, RunTheStatementsBeforeEachSemicolonLine) {
    // Lines are trimmed, empty ones dropped and the rest joined again with CR LF. Only a line
    // holding nothing but ";" ends a statement, so "left over" never becomes one.
    EXPECT_EQ(scriptStatements("  create x  \r\n\r\n   ( a )\r\n  ;  \r\ndrop y\r\n;\r\nleft over\r\n"),
              (std::vector<std::string>{"create x\r\n( a )\r\n", "drop y\r\n"}));
    // Step 1.2 holds a statement without its ";" line and runs nothing; 1.3 is empty.
    EXPECT_TRUE(scriptStatements(LoadResString(2512)).empty());
    EXPECT_TRUE(scriptStatements(LoadResString(2513)).empty());
    // The last two digits of the number follow the step's version, 2511 for 1.1. No text exists
    // for 2517, and asking for it raises error 5.
    EXPECT_EQ(scriptStatements(LoadResString(2511)).size(), 3u);
    EXPECT_EQ(automation::errorNumberOf([] { LoadResString(2517); }), 5);
}

TEST(CompanyAccountFilter, MatchesNumbersLiterallyAndHiddenListsOnlyAsWholeNumbers) {
    // In LIKE the characters "%", "_" and "[" are wildcards, and each stands for itself when put
    // in brackets. An account number such as "0_" then matches only that text and not "01".
    EXPECT_EQ(likeLiteral("01"), "01");
    EXPECT_EQ(likeLiteral("0_"), "0[_]");
    EXPECT_EQ(likeLiteral("a%b[c"), "a[%]b[[]c");
    // An accepted list comes back with its blanks removed. Anything else between, before or after
    // the parentheses, an empty place or an empty list included, gives no list at all, and no part
    // of it is kept.
    struct Case {
        const char* text;
        std::optional<std::string> list;
    } cases[] = {{"(1,2,3)", "(1,2,3)"},     {" ( 4 , -5 ) ", "(4,-5)"},   {"(7)", "(7)"},
                 {"()", std::nullopt},       {"1,2", std::nullopt},        {"(1,2) or 1=1", std::nullopt},
                 {"(1;drop)", std::nullopt}, {"(select 1)", std::nullopt}, {"(1,,2)", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(hiddenAccountList(c.text), c.list) << c.text;
}

}  // namespace
