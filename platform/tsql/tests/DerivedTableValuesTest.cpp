// A derived table's computed values, named several times by the query over
// it: the same values as the expressions written in each place, each worked
// out once a row.

#include <gtest/gtest.h>

#include <atomic>

#include "AccountSetTest.h"
#include "sqldb/ProcedureRegistry.h"

using fixture::query;
using fixture::render;

namespace {

using DerivedTableValues = fixture::AccountSetTest;

// Bill rows: an amount and a quantity, one of them 0.
const char* kRows =
    "create table #p (k int, amt decimal(18,2), qty decimal(18,4))\n"
    "insert into #p values (1, 11.70, 3), (2, 5.00, 0), (3, 100.00, 7)\n";

// The figures of each row: the price (0 for a quantity of 0), the price
// without tax, the amount without tax, the tax, the amount to the cent.
const char* kDerived =
    "select X.k, X.p, X.p, convert(decimal(28,10), X.p/1.17), X.n, X.n, X.a - X.n, X.h, X.h, X.h from "
    "(select k, (case when qty=0 then 0 else amt/qty end) p, amt a, amt/1.17 n, convert(decimal(20,2), amt/1.17) h "
    "from #p) X";
const char* kInPlace =
    "select k, (case when qty=0 then 0 else amt/qty end), (case when qty=0 then 0 else amt/qty end), "
    "convert(decimal(28,10), (case when qty=0 then 0 else amt/qty end)/1.17), amt/1.17, amt/1.17, amt - amt/1.17, "
    "convert(decimal(20,2), amt/1.17), convert(decimal(20,2), amt/1.17), convert(decimal(20,2), amt/1.17) from #p";

TEST_P(DerivedTableValues, AreTheValuesOfTheExpressionsInPlace) {
    fixture::run(*db, kRows);
    const std::string inPlace = render(query(*db, std::string(kInPlace) + " order by k"));
    EXPECT_EQ(render(query(*db, std::string(kDerived) + " order by X.k")), inPlace);
    EXPECT_EQ(inPlace.substr(0, inPlace.find(';')),
              "1|3.9|3.9|3.3333333333|10|10|1.7|10|10|10");
    // Written into columns of other types, each value converted for its column.
    const std::string into =
        "create table #r (k int, p decimal(20,4), p2 decimal(20,4), net decimal(28,10), n decimal(20,2), "
        "n2 decimal(20,2), tax decimal(20,2), h decimal(20,2), h2 decimal(20,2), h3 decimal(20,2))\n";
    fixture::run(*db, into + "insert into #r " + kInPlace);
    const std::string written = render(query(*db, "select * from #r order by k"));
    fixture::run(*db, "drop table #r\n" + into + "insert into #r " + kDerived);
    EXPECT_EQ(render(query(*db, "select * from #r order by k")), written);
    // Grouped over, the figures sum as the rows hold them.
    EXPECT_EQ(render(query(*db, "select sum(X.n), sum(X.a - X.n), count(*) from (select amt a, amt/1.17 n from #p) X")),
              render(query(*db, "select sum(amt/1.17), sum(amt - amt/1.17), count(*) from #p")));
}

TEST_P(DerivedTableValues, ARowTheOuterQueryLeavesOutIsNotWorkedOut) {
    // Row 2's quantity is 0: dividing by it fails, but the query over the
    // derived table does not read that row.
    fixture::run(*db, kRows);
    EXPECT_EQ(render(query(*db, "select X.k, X.q, X.q from (select k, 10/qty q from #p) X where X.k <> 2 order by X.k")),
              "1|3.3333333333333335|3.3333333333333335;3|1.4285714285714286|1.4285714285714286");
}

// A function of the system's counts its calls: the derived table's value is
// worked out once a row however many times the query over it names it.
TEST(DerivedTableValuesOnFile, AValueNamedSeveralTimesIsWorkedOutOnceARow) {
    static std::atomic<int> calls{0};
    sqldb::ScalarFunctionDefinition counted;
    counted.name = "fn_CountedPrice";
    counted.arity = 2;
    counted.body = [](std::span<const sqldb::Value> args) {
        ++calls;
        return sqldb::Value(args[0].toReal() / args[1].toReal());
    };
    sqldb::ProcedureRegistry::instance().registerFunction(std::move(counted));
    auto set = fixture::accountSet();
    fixture::run(set.db(), "create table #p (k int, amt float, qty float)\n"
                           "insert into #p values (1, 12, 3), (2, 5, 2), (3, 100, 8)\n"
                           "create table #r (k int, p float, p2 float, twice float)");
    const std::string derived = "select X.k, X.p, X.p, X.p * 2 from (select k, dbo.fn_CountedPrice(amt, qty) p from #p) X";
    EXPECT_EQ(render(query(set.db(), derived + " order by X.k")), "1|4|4|8;2|2.5|2.5|5;3|12.5|12.5|25");
    EXPECT_EQ(calls.exchange(0), 3);
    fixture::run(set.db(), "insert into #r " + derived);
    EXPECT_EQ(calls.exchange(0), 3);
    EXPECT_EQ(render(query(set.db(), "select * from #r order by k")), "1|4|4|8;2|2.5|2.5|5;3|12.5|12.5|25");
    sqldb::ProcedureRegistry::instance().unregisterFunction("fn_CountedPrice");
}

INSTANTIATE_TEST_SUITE_P(Backends, DerivedTableValues, fixture::bothBackends(), fixture::backendName);

}  // namespace
