// The module procedures the bill writers and forms build on: the next
// internal id of a bill table, a text as a SQL literal, a value of the login
// and the value of one field of a table.
#include <gtest/gtest.h>

#include "ExchangeFixture.h"
#include "automation/ErrorNumberOf.h"
#include "host/LoginProperties.h"
#include "modPublic.h"
#include "ui/Session.h"
#include "vb/Strings.h"

namespace {

using namespace QelBusinessExchange;

class ModuleProcedures : public exchangetest::ExchangeTest {};

TEST_F(ModuleProcedures, TheNextBillIdStartsAt1000AndMovesOnOnlyWhenAdvanced) {
    EXPECT_EQ(rows("select count(*) from ICMaxNum"), "0");
    EXPECT_EQ(GetNextBillID(21, false), 1000);
    EXPECT_EQ(rows("select count(*) from ICMaxNum"), "0") << "not advanced: nothing kept";
    EXPECT_EQ(GetNextBillID(21, true), 1000);
    EXPECT_EQ(GetNextBillID(21, false), 1001);
    EXPECT_EQ(GetNextBillID(29, true), 1001) << "sales-out and other issue bills share ICStockBill";
    EXPECT_EQ(GetNextBillID(80, true), 1000) << "the sales invoices count on their own";
    EXPECT_EQ(rows("select FTableName, FMaxNum from ICMaxNum order by 1"), "ICSale|1000;ICStockBill|1001");
}

TEST_F(ModuleProcedures, ALiteralHoldsItsTextWhateverItHolds) {
    const struct {
        const char* text;
        bool quote, nullIfEmpty, trim;
        const char* literal;
    } cases[] = {
        {"O'Neil", true, false, true, "'O''Neil'"},
        {"  批次 1 ", true, false, true, "'批次 1'"},
        {"   ", true, true, true, "Null"},
        {"   ", true, true, false, "'   '"},
        {"", true, false, true, "''"},
        {"it's", false, false, true, "it''s"},
    };
    for (const auto& c : cases) {
        const std::string literal = SqlLiteral(c.text, c.quote, c.nullIfEmpty, c.trim);
        EXPECT_EQ(literal, c.literal) << c.text;
        if (c.quote && literal != "Null") {
            EXPECT_EQ(rows("select " + literal), c.trim ? vb::Trim(c.text) : std::string(c.text)) << c.text;
        }
    }
}

TEST_F(ModuleProcedures, ALoginValueIsReadByItsKeyInCapitals) {
    const std::string props = GetPropsString();
    ASSERT_NE(props.find("UserName="), std::string::npos) << props;
    std::string name = props.substr(props.find("UserName=") + 9);
    name = name.substr(0, name.find(';'));
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(GetPropsValue("USERNAME"), vb::UCase(name));
    EXPECT_EQ(GetPropsValue("NoSuchKey"), "");
}

TEST_F(ModuleProcedures, AFieldValueOrTheDefault) {
    ui::Session s(R"(
        expect dialog-contains 执行语句
        answer OK
    )");
    EXPECT_EQ(GetFieldValue("t_Stock", "FName", "FNumber='02'", automation::Variant("-")).toString(), "二店仓");
    EXPECT_EQ(GetFieldValue("t_Stock", "FName", "FNumber='09'", automation::Variant("-")).toString(), "-");
    EXPECT_EQ(GetFieldValue("t_Stock", "null", "", automation::Variant(7)).toLong(), 7) << "Null gives the default";
    EXPECT_EQ(GetFieldValue("t_Stock", "FName", "", automation::Variant("-")).toString(), "一店仓") << "the first row";
    // A statement that fails is shown with its text and answers Empty.
    EXPECT_TRUE(GetFieldValue("t_Nowhere", "FName", "", automation::Variant("-")).isEmpty());
    ASSERT_EQ(s.dialogs().size(), 1u);
    EXPECT_NE(s.dialogs()[0].request.text.find("Select top 1 FName From t_Nowhere"), std::string::npos);
}

// Bills are dated by the database server's clock: read, it gives the date
// in the format asked; one that cannot be read (here an account set that is
// not there) raises its failure, never an empty date.
TEST_F(ModuleProcedures, TheServersTimeOrItsFailureNeverAnEmptyDate) {
    const std::string today = GetServerTime("yyyy-mm-dd");
    EXPECT_EQ(today.size(), 10u) << today;
    EXPECT_EQ(rows("select convert(varchar(10), getdate(), 120)"), today);
    host::LoginProperties elsewhere = host::LoginProperties::parse(GetPropsString());
    elsewhere.set(host::LoginProperties::ConnectString,
                  "Provider=SQLOLEDB.1;User ID=sa;Password=;Data Source=.;Initial Catalog=NoSuchAccountSet");
    std::string dated = "not asked";
    EXPECT_NE(automation::errorNumberOf([&] { dated = GetServerTime("yyyy-mm-dd", elsewhere.toString()); }), 0)
        << dated;
}

}  // namespace
