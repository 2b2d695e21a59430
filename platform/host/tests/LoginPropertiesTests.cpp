/*
 * Checks that login strings of key=value entries are split, written and read back by one set of
 * rules. Braces protect a value that contains semicolons, and keys compare without regard to case.
 */
#include <gtest/gtest.h>

#include "HostTestShop.h"
#include "host/LoginProperties.h"

using host::LoginProperties;

TEST(LoginProperties, ReadLikeTheComponentsParser) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    // Blanks around keys and values are trimmed. Text between a closing brace and the next
    // semicolon is dropped, and an unclosed brace runs to the end. An empty key stops the reading,
    // so "A=1;=2;B=3" yields only A.
    const Case cases[] = {
        {"ConnectString={Provider=SQLOLEDB.1;Persist Security Info=False};DBMS Name=Microsoft SQL Server;UserID=16394",
         {{"ConnectString", "Provider=SQLOLEDB.1;Persist Security Info=False"},
          {"DBMS Name", "Microsoft SQL Server"},
          {"UserID", "16394"}}},
        {" A = 1 ; B = { x } ; ", {{"A", "1"}, {"B", "x"}}},
        {"A={x}y;B=2", {{"A", "x"}, {"B", "2"}}},
        {"A={x;y", {{"A", "x;y"}}},
        {"A=1;B", {{"A", "1"}, {"B", ""}}},
        {"A=1;=2;B=3", {{"A", "1"}}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(LoginProperties::parse(c.text).entries(), c.entries) << c.text;
    EXPECT_EQ(hosttest::errorOf([] { LoginProperties::parse("a=1;A=2"); }), automation::err::KeyAlreadyAssociated);
}

TEST(LoginProperties, WritesWhatReadsBackTheSame) {
    LoginProperties p;
    p.set("ConnectString", "Provider=SQLOLEDB.1;Initial Catalog=AIS;Data Source=SHOP");
    p.set("UserName", " padded ");
    p.set("LANGUAGE", "chs");
    // Replaces the entry above instead of adding a second one.
    p.set("language", "en");
    auto back = LoginProperties::parse(p.toString());
    EXPECT_EQ(back.entries(), p.entries());
    EXPECT_EQ(back.value("language"), "en") << "keys are one without regard to case";
    EXPECT_EQ(back.value("UserName"), "padded");
    EXPECT_EQ(back.value("missing"), "");
    // A brace in a value or an equals sign in a key could not be read back, so set() refuses both.
    EXPECT_EQ(hosttest::errorOf([&] { p.set("Bad", "has } inside"); }), automation::err::InvalidCall);
    EXPECT_EQ(hosttest::errorOf([&] { p.set("A=B", "x"); }), automation::err::InvalidCall);
    EXPECT_EQ(hosttest::errorOf([&] { p.userId(); }), automation::err::TypeMismatch);
    p.set("UserID", "16394");
    EXPECT_EQ(p.userId(), 16394);
}
