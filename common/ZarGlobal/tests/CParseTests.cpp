/*
 * Splits login strings of the form key=value;key={value} and checks what can be read back. The
 * table-driven cases compare the ordered entries with the text they came from. The single tests
 * then cover lookup without regard to letter case, the named properties built on the same entries,
 * and the errors raised for an unparsed object, an absent key or a bad user ID. A parser holds one
 * text at a time, and a new parse replaces the entries of the last one.
 */
#include <gtest/gtest.h>

#include "ErrorNumber.h"
#include "ZarGlobal/CParse.h"

using automation::Variant;
using ZarGlobal::CParse;
namespace err = automation::err;

namespace {

struct ParseCase {
    const char* text;
    std::vector<std::pair<std::string, std::string>> entries;
};

class ParseTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, ReadsTheEntries) {
    CParse p;
    EXPECT_TRUE(p.parseString(GetParam().text));
    EXPECT_EQ(p.entries(), GetParam().entries);
    EXPECT_EQ(p.propsString(), GetParam().text);
}

// Braces protect semicolons and equals signs, and what follows a closing brace is dropped up to
// the next semicolon, so A={x}y gives x. A brace left open takes the rest of the text. An empty
// key ends the reading without an error: A=1;=2;B=3 keeps A alone. A doubled semicolon instead
// becomes part of the next key, giving ;B.
INSTANTIATE_TEST_SUITE_P(
    LoginProperties, ParseTable,
    testing::Values(ParseCase{"ConnectString={Provider=SQLOLEDB.1;Persist Security Info=False};DBMS Name=Microsoft SQL "
                              "Server;UserID=16394",
                              {{"ConnectString", "Provider=SQLOLEDB.1;Persist Security Info=False"},
                               {"DBMS Name", "Microsoft SQL Server"},
                               {"UserID", "16394"}}},
                    ParseCase{" A = 1 ; B = { x } ; ", {{"A", "1"}, {"B", "x"}}},
                    ParseCase{"A={x}y;B=2", {{"A", "x"}, {"B", "2"}}}, ParseCase{"A={x;y", {{"A", "x;y"}}},
                    ParseCase{"A={a=b}", {{"A", "a=b"}}}, ParseCase{"A=1;", {{"A", "1"}}},
                    ParseCase{"A=1;B", {{"A", "1"}, {"B", ""}}}, ParseCase{"A=1;=2;B=3", {{"A", "1"}}},
                    ParseCase{"A=1;;B=2", {{"A", "1"}, {";B", "2"}}},
                    ParseCase{"A=\t1\t;B=2", {{"A", "\t1\t"}, {"B", "2"}}},  // only spaces are trimmed
                    ParseCase{"", {}}));

TEST(CParse, DuplicateKeyInAnotherCaseFailsAfterStoringWhatCameBefore) {
    CParse p;
    // A and a are one key, so the second pair raises. The first pair and the full text stay
    // readable afterwards: a failed parse does not return the object to its unparsed state.
    EXPECT_EQ(errorNumberOf([&] { p.parseString("a=1;A=2"); }), err::KeyAlreadyAssociated);
    EXPECT_EQ(p.propsString(), "a=1;A=2");
    EXPECT_EQ(p.getProperty("A"), "1");
    // A new parse starts a new table.
    p.parseString("B=3");
    EXPECT_EQ(errorNumberOf([&] { p.getProperty("a"); }), err::InvalidCall);
}

TEST(CParse, KnownKeysAndTheirErrors) {
    CParse p;
    EXPECT_EQ(p.propsString(), "");
    // Before the first parse a lookup fails with ObjectNotSet; once a text has been parsed, a key
    // it lacks gives InvalidCall instead, as Password does below.
    EXPECT_EQ(errorNumberOf([&] { p.getProperty("UserID"); }), err::ObjectNotSet);
    EXPECT_EQ(errorNumberOf([&] { p.get("ConStr"); }), err::ObjectNotSet);

    p.parseString(
        "ConnectString={Provider=SQLite;Data Source=a.db};DBMS Name=Oracle;DBMS Version=9;"
        "LANGUAGE=chs;AcctType= gy ;SubID=7;UserID=16394;UserName=张三;MachineName=PC1");
    EXPECT_EQ(p.getProperty("connectstring"), "Provider=SQLite;Data Source=a.db");
    EXPECT_EQ(p.get("ConStr").toString(), "Provider=SQLite;Data Source=a.db");
    EXPECT_EQ(p.get("ConDBMSName").toString(), "Oracle");
    EXPECT_EQ(p.get("ConDBMSVersion").toString(), "9");
    EXPECT_EQ(p.get("LanguageID").toString(), "chs");
    EXPECT_EQ(p.get("SubID").toString(), "7");
    EXPECT_EQ(p.get("UserName").toString(), "张三");
    EXPECT_EQ(p.call("GetProperty", "MACHINENAME").toString(), "PC1");
    EXPECT_TRUE(p.call("IsIndustry").toBool());
    // 16394 fits in 16 bits, so the late-bound property yields an Integer and not a Long.
    Variant id = p.get("UserID");
    EXPECT_EQ(id.type(), automation::VarType::Integer);
    EXPECT_EQ(id.toLong(), 16394);
    EXPECT_EQ(errorNumberOf([&] { p.getProperty("Password"); }), err::InvalidCall);
}

// The value is trimmed and capitalised before it is compared as a whole, so " GY " matches and GYX
// does not. An empty account type is simply not industry, while a missing one raises.
TEST(CParse, IsIndustryComparesTheAccountTypeInCapitals) {
    const std::pair<const char*, bool> cases[] = {
        {"AcctType=gy", true}, {"AcctType= GY ", true}, {"AcctType=GYX", false}, {"AcctType=", false}};
    for (const auto& [text, industry] : cases) {
        CParse p;
        p.parseString(text);
        EXPECT_EQ(p.isIndustry(), industry) << text;
    }
    CParse none;
    none.parseString("A=1");
    EXPECT_EQ(errorNumberOf([&] { none.isIndustry(); }), err::InvalidCall);
}

// The typed userID() returns 32 bits for any accepted value; the property read by name picks the
// narrowest type, so 32767 stays Integer and 40000 becomes Long. Text that is no number and a
// number beyond 32 bits fail with different errors.
TEST(CParse, UserIdKeepsIntegerAndWidensAboveIt) {
    struct Case {
        const char* value;
        int error;
        int32_t id;
        automation::VarType type;
    };
    const Case cases[] = {
        {"32767", 0, 32767, automation::VarType::Integer},
        {"-5", 0, -5, automation::VarType::Integer},
        {"40000", 0, 40000, automation::VarType::Long},
        {"abc", err::TypeMismatch, 0, {}},
        {"", err::TypeMismatch, 0, {}},
        {"99999999999", err::Overflow, 0, {}},
    };
    for (const auto& c : cases) {
        CParse p;
        p.parseString(std::string("UserID=") + c.value);
        EXPECT_EQ(errorNumberOf([&] { p.userID(); }), c.error) << c.value;
        EXPECT_EQ(errorNumberOf([&] { p.get("UserID"); }), c.error) << c.value;
        // A failing case has no value to compare, and reading it again here would throw out of the
        // loop.
        if (c.error) continue;
        EXPECT_EQ(p.userID(), c.id);
        EXPECT_EQ(p.get("UserID").type(), c.type) << c.value;
    }
}

}  // namespace
