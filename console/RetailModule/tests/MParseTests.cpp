/*
 * Pins down how property strings are split, looked up and rejected. A table covers the odd shapes
 * of input, and separate tests check the error numbers, what is left after a failed parse and the
 * replacement of old entries by a new parse.
 */
#include <gtest/gtest.h>

#include "RetailModule/MParse.h"
#include "automation/Error.h"
#include "automation/ErrorNumberOf.h"

using RetailModule::MParse;

TEST(MParse, ReadsKeysValuesAndBracedValues) {
    MParse p;
    // The ";" and "=" inside the braces belong to the value and must not split it; the braces
    // themselves are dropped.
    EXPECT_TRUE(
        p.parsePropsString("ConnectString={Provider=SQLOLEDB.1;Data Source=(local)};UserID=16;UserName=Manager"));
    ASSERT_EQ(p.entries().size(), 3u);
    EXPECT_EQ(p.getPropValue("ConnectString"), "Provider=SQLOLEDB.1;Data Source=(local)");
    // The key was written "UserID", so this also checks that lookups ignore case.
    EXPECT_EQ(p.getPropValue("userid"), "16");
    EXPECT_EQ(p.getUserID(), 16);
    EXPECT_EQ(p.getUserName(), "Manager");
}

TEST(MParse, TableOfShapes) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    const Case cases[] = {
        {"ConnectString={a;b};X=1", {{"ConnectString", "a;b"}, {"X", "1"}}},
        {"A=1;=2;B=3", {{"A", "1"}}},                   // stops at the empty key
        {"A=1;;B=2", {{"A", "1"}, {";B", "2"}}},        // the empty entry joins the next key
        {" A = 1 ; B = 2 ", {{"A", "1"}, {"B", "2"}}},  // blanks around signs dropped
        {"A=1;", {{"A", "1"}}},                         // a trailing ";" ends cleanly
        {"A=1;Last", {{"A", "1"}, {"Last", ""}}},       // a last key without "="
        {"A={x}junk;B=2", {{"A", "x"}, {"B", "2"}}},    // text after the brace is lost
        {"A={open", {{"A", "open"}}},                   // a brace never closed runs to the end
        {"", {}},
    };
    // Each case gets a fresh parser, and the input text is printed on a mismatch to tell the cases
    // apart.
    for (const auto& c : cases) {
        MParse p;
        p.parsePropsString(c.text);
        EXPECT_EQ(p.entries(), c.entries) << c.text;
    }
}

TEST(MParse, ErrorsReachTheCaller) {
    MParse p;
    EXPECT_EQ(automation::errorNumberOf([&] { p.getPropValue("UserID"); }),
              automation::err::InvalidCall);  // before any parse
    // "a" repeats "A" when case is ignored, so the parse stops there and "C" is never reached.
    EXPECT_EQ(automation::errorNumberOf([&] { p.parsePropsString("A=1;B=2;a=3;C=4"); }),
              automation::err::KeyAlreadyAssociated);
    EXPECT_EQ(p.getPropValue("B"), "2");  // the keys before the duplicate stay
    EXPECT_FALSE(p.hasKey("C"));

    // The id is a 16-bit integer with a maximum of 32767, so 40000 overflows, while text that is
    // no number is a type mismatch.
    p.parsePropsString("UserID=40000");
    EXPECT_EQ(automation::errorNumberOf([&] { p.getUserID(); }), automation::err::Overflow);
    p.parsePropsString("UserID=abc");
    EXPECT_EQ(automation::errorNumberOf([&] { p.getUserID(); }), automation::err::TypeMismatch);
    // Without the key the lookup itself fails, before any conversion.
    p.parsePropsString("UserName=x");
    EXPECT_EQ(automation::errorNumberOf([&] { p.getUserID(); }), automation::err::InvalidCall);
}

TEST(MParse, ParseReplacesTheTable) {
    MParse p;
    p.parsePropsString("UserID=5;UserName=a");
    p.parsePropsString("UserID=7");
    EXPECT_EQ(p.getUserID(), 7);
    EXPECT_FALSE(p.hasKey("UserName"));
}

TEST(MParse, IsAllDigits) {
    EXPECT_FALSE(RetailModule::isAllDigits(""));
    // A leading zero is accepted, as only the characters are checked and no number is formed.
    EXPECT_TRUE(RetailModule::isAllDigits("0123"));
    EXPECT_FALSE(RetailModule::isAllDigits("12a"));
    EXPECT_FALSE(RetailModule::isAllDigits("１２"));  // full-width digits are not digits
}
