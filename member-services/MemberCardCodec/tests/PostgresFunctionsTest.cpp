// The balance functions created on a PostgreSQL server answer exactly what
// the client's own functions answer: every card of the demo shop, and the
// amounts and damaged texts at the edges.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MemberCardCodec/AmountScrambler.h"
#include "MemberCardCodec/DecryptFunction.h"
#include "MemberCardCodec/EncryptFunction.h"
#include "MemberCardCodec/PostgresFunctions.h"
#include "schema/DemoShop.h"
#include "sqldb/DbError.h"
#include "sqldb/PgConnection.h"
#include "sqldb/ProcedureRegistry.h"
#include "testsupport/PgCluster.h"
#include "testsupport/TestDatabase.h"

namespace {

// A function's answer, or the error code it failed with.
struct Answer {
    std::optional<sqldb::Value> value;
    std::optional<sqldb::ErrorCode> error;
    // Compares the value and the error code but not the message, so client and server may word a
    // refusal differently.
    bool operator==(const Answer&) const = default;
};

std::string describeAnswer(const Answer& a) {
    if (a.error) return std::string("error ") + sqldb::errorCodeName(*a.error);
    if (!a.value || a.value->isNull()) return "null";
    return a.value->isReal() ? sqldb::formatReal(a.value->real()) : a.value->toText();
}

// Calls the registered C++ body directly, without a SQL statement around it. The function must be
// registered already, since the definition is used without a test; exceptions other than DbError
// pass through and fail the test.
Answer clientCall(const char* function, const sqldb::Value& argument) {
    auto definition = sqldb::ProcedureRegistry::instance().findFunction(function);
    std::vector<sqldb::Value> args{argument};
    try {
        return {definition->body(args), std::nullopt};
    } catch (const sqldb::DbError& e) {
        return {std::nullopt, e.code()};
    }
}

}  // namespace

class PostgresBalanceFunctions : public ::testing::Test {
protected:
    // One database and one connection serve the whole suite; the tests only select from it, so
    // they cannot disturb each other. The functions must be registered before clientCall looks
    // them up, and the script must run before the first query.
    static void SetUpTestSuite() {
        MemberCardCodec::registerDecryptFunction();
        MemberCardCodec::registerEncryptFunction();
        auto& server = testsupport::PgCluster::shared();
        server_ = std::make_unique<sqldb::PgConnection>(server.parameters(server.createDatabase("balances")));
        server_->exec(MemberCardCodec::postgresFunctionsSql());
    }
    // Closes the connection at the end of the suite instead of at program exit, when other statics
    // are being destroyed.
    static void TearDownTestSuite() { server_.reset(); }

    // The call is pasted into the statement and refers to the argument as $1; a cast in it chooses
    // between the overloads.
    static Answer serverCall(const std::string& call, const sqldb::Value& argument) {
        try {
            return {server_->query("SELECT " + call, std::vector<sqldb::Value>{argument}).at(0, 0).value(),
                    std::nullopt};
        } catch (const sqldb::DbError& e) {
            return {std::nullopt, e.code()};
        }
    }

    static inline std::unique_ptr<sqldb::PgConnection> server_;
};

TEST_F(PostgresBalanceFunctions, EqualTheClientFunctionsForEveryCardOfTheDemo) {
    auto accountSet = testsupport::TestDatabase::accountSet();
    auto options = schema::DemoShopOptions::small();
    options.lastDay = sqldb::DateTime{2024, 5, 31};
    options.saleRows = 200;
    options.days = 3;
    options.encryptBalance = [](std::string_view amount) { return MemberCardCodec::EncryptAmount(amount); };
    auto summary = schema::generateDemoShop(accountSet.db(), options);
    auto cards = accountSet.run("select FResidualAmt from T_Pos_VipRecord").takeFirstResultSet();
    ASSERT_TRUE(cards);
    ASSERT_EQ(cards->rowCount(), static_cast<std::size_t>(summary.memberCards));

    // One round trip for every card: the stored texts as an array.
    std::vector<sqldb::Value> stored;
    // Builds a PostgreSQL array literal. Each text is quoted, since a comma would otherwise split
    // it and an empty one would be malformed; NULL stays unquoted to mean null instead of the
    // word.
    std::string list = "{";
    for (std::size_t r = 0; r < cards->rowCount(); ++r) {
        stored.push_back(cards->at(r, 0).value());
        if (r) list += ',';
        if (stored.back().isNull()) {
            list += "NULL";
            continue;
        }
        list += '"';
        for (char c : stored.back().text()) {
            if (c == '"' || c == '\\') list += '\\';
            list += c;
        }
        list += '"';
    }
    list += '}';
    // The ordinality keeps the order of the array, so that row r answers stored[r]. A single
    // damaged text would fail the entire query.
    auto answers = server_->query(
        "SELECT dbo.f_decrypt(s), dbo.f_encrypt(dbo.f_decrypt(s)) FROM unnest($1::text[]) WITH ORDINALITY AS c(s, n) "
        "ORDER BY n",
        std::vector<sqldb::Value>{sqldb::Value(list)});
    ASSERT_EQ(answers.rowCount(), stored.size());
    int differences = 0;
    for (std::size_t r = 0; r < stored.size(); ++r) {
        Answer decrypted = clientCall("f_decrypt", stored[r]);
        Answer serverDecrypted{answers.at(r, 0).value(), std::nullopt};
        // Mirrors the nested server call: the client's own decrypted number goes into f_encrypt,
        // and a null passes through both.
        Answer encrypted = decrypted.value ? clientCall("f_encrypt", *decrypted.value) : Answer{};
        Answer serverEncrypted{answers.at(r, 1).value(), std::nullopt};
        if (decrypted == serverDecrypted && encrypted == serverEncrypted) continue;
        if (++differences <= 5)
            ADD_FAILURE() << "card " << r << " stored '" << stored[r].toText() << "': client "
                          << describeAnswer(decrypted) << " / " << describeAnswer(encrypted) << ", server "
                          << describeAnswer(serverDecrypted) << " / " << describeAnswer(serverEncrypted);
    }
    EXPECT_EQ(differences, 0);
}

TEST_F(PostgresBalanceFunctions, AgreeOnAmountsAtTheEdgesAndOnWhatTheyRefuse) {
    // 0.005 scales to half a cent and rounds up to one, but 1.005 scales to slightly under 100.5
    // and rounds to 100: both sides must multiply before rounding to agree.
    const std::vector<sqldb::Value> amounts{
        sqldb::Value(0.0),
        sqldb::Value(-0.0),
        sqldb::Value(0.005),
        sqldb::Value(-0.005),
        sqldb::Value(0.015),
        sqldb::Value(1.005),
        sqldb::Value(150.5),
        sqldb::Value(-3),
        sqldb::Value(99999999.99),
        sqldb::Value(0.1 + 0.2),
        sqldb::Value(123456789012.34),
        sqldb::Value(9999999999999.99),
        sqldb::Value(-9999999999999.99),
        sqldb::Value(99999999999999.0),
        sqldb::Value("1e17"),
        sqldb::Value(" +12.345 "),
        sqldb::Value("1e3"),
        sqldb::Value("-.5"),
        sqldb::Value("5."),
        sqldb::Value("abc"),
        sqldb::Value(""),
        sqldb::Value("1e400"),
        sqldb::Value("12,5"),
        sqldb::Value("inf"),
        sqldb::Value(),
    };
    for (const auto& amount : amounts) {
        // Text goes to the overload that parses it, other values to the numeric one.
        const char* call = amount.isText() ? "dbo.f_encrypt($1::text)" : "dbo.f_encrypt($1::double precision)";
        Answer client = clientCall("f_encrypt", amount);
        // For 99999999999999 the client throws a Conversion error and the server raises SQLSTATE
        // 22003, so equality also needs the connection to report that state as Conversion.
        Answer server = serverCall(call, amount);
        EXPECT_EQ(client, server) << "amount '" << amount.toText() << "': client " << describeAnswer(client)
                                  << ", server " << describeAnswer(server);
    }

    // The text 1 is a coded zero. abc unshifts to three carets and !!!! to control characters, so
    // both pass the range test and fail as numbers. On the server the euro sign counts as 128 and
    // lands on 127, the emoji counts as a question mark and lands on a greater-than sign, and the
    // two Chinese characters are out of range.
    const std::vector<sqldb::Value> storedTexts{
        sqldb::Value("0"),
        sqldb::Value(""),
        sqldb::Value("1"),
        sqldb::Value(MemberCardCodec::EncryptAmount("150.5")),
        sqldb::Value(MemberCardCodec::EncryptAmount("-0.01")),
        sqldb::Value("abc"),
        sqldb::Value("!!!!"),
        sqldb::Value("\xe2\x82\xac"),
        sqldb::Value("\xe4\xb8\xad\xe6\x96\x87"),
        sqldb::Value("\xf0\x9f\x98\x80"),
        sqldb::Value(),
    };
    for (const auto& text : storedTexts) {
        Answer client = clientCall("f_decrypt", text);
        Answer server = serverCall("dbo.f_decrypt($1)", text);
        EXPECT_EQ(client, server) << "stored '" << text.toText() << "': client " << describeAnswer(client)
                                  << ", server " << describeAnswer(server);
    }
}
