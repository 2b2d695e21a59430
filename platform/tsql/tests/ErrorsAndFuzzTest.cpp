// Unknown or malformed texts are refused with an error that names the
// construct and its place; random and mutated texts never bring the engine down.

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "Fixture.h"

using sqldb::DbError;
using sqldb::ErrorCode;

namespace {

// One refused text and the error it must give. The code, line and column are compared exactly,
// with lines and columns counted from 1, while `mentions` only has to occur somewhere in the
// message.
struct Refusal {
    const char* text;
    ErrorCode code;
    int line;
    int column;
    const char* mentions;
};

// Runs every text on one account set and expects a DbError from each. An exception of another type
// is not caught here, so it fails the test and ends the table early.
TEST(Errors, RefusalsNameTheConstructAndItsPlace) {
    auto set = fixture::accountSet();
    auto* db = &set.db();
    // CRLF is one line break and columns restart after it: in the lag case two blanks, the twelve
    // characters of lag(FNumber) and one more blank put OVER at column 16. An error at the end of
    // the text is placed one past its last character, so the 31 characters ending in "where" give
    // column 32. An unclosed string is placed at its opening quote, column 41.
    const Refusal cases[] = {
        {"WITH x AS (select 1 a) select * from x", ErrorCode::Unsupported, 1, 1, "WITH"},
        {"select FNumber,\r\n  lag(FNumber) over (order by FNumber) from t_Stock", ErrorCode::Unsupported, 2, 16,
         "OVER"},
        {"select * from t_Stock a cross apply t_Item b", ErrorCode::Unsupported, 1, 25, "APPLY"},
        {"select FName from t_Stock\r\nwhere FNumber = '01'\r\n  revert t_Stock", ErrorCode::Syntax, 3, 3, "revert"},
        {"select FName from t_Stock where", ErrorCode::Syntax, 1, 32, "end"},
        {"select FName from t_Stock where FName = 'abc", ErrorCode::Syntax, 1, 41, "quotation"},
        {"select frobnicate(FName) from t_Stock", ErrorCode::Unsupported, 1, 8, "frobnicate"},
        {"declare @t table (a int)", ErrorCode::Unsupported, 1, 12, "table variable"},
        {"select top 10 percent * from t_Stock", ErrorCode::Unsupported, 1, 8, "PERCENT"},
        {"select a.* from t_Stock", ErrorCode::NoSuchTable, 1, 8, "'a'"},
        // The whole batch is read before any of it runs.
        {"select 1\r\nselect * from t_Stock except select * from t_Stock", ErrorCode::Unsupported, 2, 23, "EXCEPT"},
        {"update t_Stock set FName = 'x' where FNumber = @missing", ErrorCode::Syntax, 1, 48, "@missing"},
        {"insert into t_Stock (FItemID, FNumber) values (1)", ErrorCode::Syntax, 1, 1, "more columns"},
        {"select * from t_Stock where FItemID in (select FItemID, FNumber from t_Stock)", ErrorCode::Syntax, 1, 37,
         "Only one expression"},
        {"goto done", ErrorCode::Unsupported, 1, 1, "GOTO"},
        {"select 1 union select 1, 2", ErrorCode::Syntax, 1, 16, "UNION"},
        // Errors of the engine's own, never a failure of another kind.
        {"select @nobody = FName from t_Stock", ErrorCode::Syntax, 1, 1, "@nobody"},
        {"select @nobody = 1 from t_Stock where 1 = 0", ErrorCode::Syntax, 1, 1, "@nobody"},
        {"select square() from t_Stock", ErrorCode::Syntax, 1, 8, "square"},
    };
    for (const auto& c : cases) {
        try {
            tsql::Engine::shared()->execute(*db, c.text, {});
            // Reached only when execute returned without throwing. The failure is recorded and the
            // loop goes on, so one run shows all the accepted texts.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), c.code) << c.text << " -> " << e.what();
            EXPECT_EQ(e.line(), c.line) << c.text << " -> " << e.what();
            EXPECT_EQ(e.position(), c.column) << c.text << " -> " << e.what();
            EXPECT_NE(e.message().find(c.mentions), std::string::npos) << c.text << " -> " << e.what();
        }
    }
}

// A message may end up in a log or on a screen, and a literal may be a password, so errors must
// not quote one. Only thrown errors are checked; a text that runs is no failure here.
TEST(Errors, MessagesDoNotRepeatStringLiterals) {
    auto set = fixture::accountSet();
    auto* db = &set.db();
    for (const char* text : {"select * from t_Stock where FName = 'Secret1' 'Secret2'",
                             "update T_Pos_VipRecord set password = 'Secret1' where FCardId = 12 + 'Secret2x'",
                             "select * from T_Pos_VipRecord where password = 5 and FCardId = 'A001'"}) {
        try {
            tsql::Engine::shared()->execute(*db, text, {});
            // Runs only when the text above was accepted. It compares the password column with a
            // number while the test rows hold the password 'pw' for card A002, which is why the
            // handler looks for "pw" as well as "Secret".
            fixture::query(*db, "select count(*) from T_Pos_VipRecord where password = 123");
        } catch (const DbError& e) {
            EXPECT_EQ(std::string(e.what()).find("Secret"), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("pw"), std::string::npos) << e.what();
        }
    }
}

// Running out of stack cannot be caught as an exception and would end the whole test program, so
// the engine has to stop at some depth and throw.
TEST(Errors, DeepNestingIsRefusedNotFatal) {
    auto set = fixture::accountSet();
    auto* db = &set.db();
    // The parentheses are balanced, 5000 on each side of the 1, so only the depth can be a reason
    // to refuse the text.
    std::string deep = "select " + std::string(5000, '(') + "1" + std::string(5000, ')');
    EXPECT_THROW(tsql::Engine::shared()->execute(*db, deep, {}), DbError);
}

// ---- fuzzing -----------------------------------------------------------------

const char* kSeeds[] = {
    "select top 1 FPointValue,FRebateAmount from t_LS_PointRebate where FPointValue < = 100  order by FPointValue desc",
    "Select * From (select FItemID,FNumber,FName from t_stock) VW Where (FNumber like '01%') Order By FNumber",
    "select FItemID = FTypeId,FNumber = FTypeId,FName = Rtrim(ltrim(type_name)) from T_Pos_VipType",
    "update T_Pos_VipRecord set FDecNum=case when 150>500 then 500 else 150 end,FAccNum= 500 where FCardId='A001'",
    "declare @blnIsinset1 int set @blnIsinset1=1 If Not Exists(select 1 from T_Pos_VipConsume where FCardId='A001' and "
    "FBranchID=3) begin insert into T_Pos_VipConsume (FCardId,Fbranchid,FBranchno,FVipMinusTotalNum,FComFlag) select "
    "'A001',3,'01',50,'1' set @blnIsinset1=0 end Else update T_Pos_VipConsume set "
    "FVipMinusTotalNum=isnull(FVipMinusTotalNum,0)+50 "
    "where FCardId='A001' and FBranchID=3",
    "select convert(varchar(10),getdate(),120), datediff(day,getdate(),FVipEndDate), Cast(FAccNum As varchar(4)) + '-' "
    "+ "
    "Right(Cast(FUseNum+100 As Varchar(3)),2) from T_Pos_VipRecord",
    "insert T_Pos_AddMoneyList(FCardId, FPlusAmt, fuserid, FOperDate) select 'A001',100,16394,'2024-05-15 10:30:00'",
    "Select top 1 1 From syscolumns Where ID=Object_ID('ICSale') And [name]='FFromPos'",
    "If Object_ID('tempdb..#t') Is Not Null Drop Table #t select FItemID into #t from t_Stock select count(*) from #t",
    "select a.FPayWay, Case when charindex(a.FPayWay,'RMB,CHQ')>0 then b.FExchangeRate else a.rate end as Rate from "
    "T_Pos_PaymentType a left join t_Currency b on a.FCurrencyID=b.FCurrencyID",
};

// Pieces for the random texts. The line comment carries its own newline, as it would otherwise
// swallow every word after it. Some pieces are only fragments, such as "(10)" or "..", so that
// broken constructs come up often.
const char* kWords[] = {
    "select",  "from",     "where", "and",      "or",     "not",        "in",      "(",         ")",
    ",",       "=",        "<",     ">",        "<=",     "+",          "-",       "*",         "/",
    "'x'",     "''",       "1",     "2.5",      "1e3",    "null",       "is",      "like",      "between",
    "case",    "when",     "then",  "else",     "end",    "top",        "order",   "by",        "group",
    "having",  "union",    "all",   "distinct", "as",     "t_Stock",    "FNumber", "FItemID",   "T_Pos_VipRecord",
    "FCardId", "insert",   "into",  "values",   "update", "set",        "delete",  "declare",   "@a",
    "int",     "if",       "begin", "exists",   "cast",   "convert",    "varchar", "(10)",      "getdate()",
    "isnull",  "count(*)", "sum",   "join",     "left",   "on",         ".",       ";",         "@@rowcount",
    "#t",      "create",   "table", "drop",     "exec",   "?",          "N'中'",   "[name]",    "dbo.",
    "..",      "cursor",   "fetch", "open",     "close",  "deallocate", "next",    "raiserror", "print",
    "return",  "break",    "--c\n", "/*c*/",    "0x1F",
};

// Looks for the letters anywhere and in any case, so a name that merely contains them is left out
// too. Neither the words nor the seeds contain them; only an edit could spell them by chance.
bool mayLoopForever(const std::string& text) {
    // WHILE without an end condition would run forever; fuzzing leaves it out.
    std::string lower = text;
    // std::tolower is undefined for negative values, and an edit can put in bytes above 127, hence
    // the step through unsigned char.
    for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower.find("while") != std::string::npos;
}

// Even runs join random words, odd runs damage a seed statement. All runs share one account set,
// so what an accepted text changed is there for the later ones.
TEST(Fuzz, RandomAndMutatedTextsNeverCrashTheEngine) {
    auto set = fixture::accountSet();
    auto* db = &set.db();
    // The fixed seed repeats the same sequence of texts. A slower machine gets less far along it
    // before the deadline.
    std::mt19937 rng(20240515);
    // Gives an index from 0 to n - 1; n must not be 0.
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    int runs = 0, refused = 0;
    while (std::chrono::steady_clock::now() < deadline && runs < 20000) {
        std::string text;
        if (runs % 2 == 0) {
            int n = 1 + static_cast<int>(pick(25));
            for (int i = 0; i < n; ++i) text += std::string(kWords[pick(std::size(kWords))]) + " ";
        } else {
            text = kSeeds[pick(std::size(kSeeds))];
            int edits = 1 + static_cast<int>(pick(4));
            // An erase or a cut at position 0 can empty the text, and pick(0) would divide by
            // zero, so the edits stop there.
            for (int i = 0; i < edits && !text.empty(); ++i) {
                std::size_t at = pick(text.size());
                switch (pick(4)) {
                    case 0: text.erase(at, 1 + pick(8)); break;
                    case 1: text.insert(at, kWords[pick(std::size(kWords))]); break;
                    // Any byte value may be written, including zero and bytes that break a UTF-8
                    // character.
                    case 2: text[at] = static_cast<char>(pick(256)); break;
                    default: text = text.substr(0, at); break;
                }
            }
        }
        // A skipped text does not count as a run, so the next attempt is of the same kind.
        if (mayLoopForever(text)) continue;
        ++runs;
        try {
            // Two values for the "?" markers, which the word list can put into a text.
            std::vector<sqldb::Value> params{sqldb::Value(1), sqldb::Value("x")};
            tsql::Engine::shared()->execute(*db, text, params);
        } catch (const DbError&) {
            ++refused;
        }
    }
    // Guards against a pass that proved little: more than 200 texts must have run, and at least
    // one must have been refused.
    EXPECT_GT(runs, 200);
    EXPECT_GT(refused, 0);
}

}  // namespace
