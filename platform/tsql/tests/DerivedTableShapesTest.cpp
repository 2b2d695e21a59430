// A derived table whose computed values the query over it names more than
// once, in every shape of query around it: the same rows, in the same
// order, or the same error, as the expressions written in place.

#include <gtest/gtest.h>

#include <string>

#include "AccountSetTest.h"

using fixture::query;
using fixture::render;

namespace {

using DerivedTableShapes = fixture::AccountSetTest;

// Turns a failure into text as well, so that two queries can be compared whether they return rows
// or fail. Two failures count as equal only when their messages are the same.
std::string answer(sqldb::DbConnection& db, const std::string& sql) {
    try {
        return render(query(db, sql));
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
}

// Both forms of a case run against the same #p, and neither changes it, so the expected answer is
// whatever the form in place gives on that backend; no figures are written down here.
TEST_P(DerivedTableShapes, AnswerAsTheExpressionsInPlace) {
    // The rows are chosen for their edge cases. Rows 2 and 4 have the same amount, so distinct has
    // something to merge and row_number needs k to break the tie. Row 5 has a null amount, which
    // the aggregates skip, and a quantity of 1, which makes 10/(qty-1) divide by zero. Row 1 gives
    // 11.70/1.17, exactly 10.
    fixture::run(*db,
                 "create table #p (k int, g int, amt decimal(18,2), qty decimal(18,4))\n"
                 "insert into #p values (1, 1, 11.70, 3), (2, 0, 5.00, 2), (3, 1, 100.00, 7), (4, 0, 5.00, 2), "
                 "(5, 1, null, 1)\n");
    // One shape of query: a label for the failure message, the query over a derived table, and the
    // same query with the expressions written out.
    struct Case {
        const char* what;
        const char* derived;
        const char* inPlace;
    };
    // In each case the outer query names a computed column at least twice. Rows are compared in
    // order, so a case that returns several rows has to sort them in both forms. Where the sort
    // column has ties, as with the equal amounts of rows 2 and 4 under order by 1, the tied rows
    // are identical and their order cannot show. A new case needs the same care, or it may fail on
    // row order alone.
    const Case cases[] = {
        {"outer group by and having",
         "select X.g, sum(X.n), max(X.n) from (select g, amt/1.17 n from #p) X group by X.g "
         "having sum(X.n) > 1 order by X.g",
         "select g, sum(amt/1.17), max(amt/1.17) from #p group by g having sum(amt/1.17) > 1 order by g"},
        {"outer aggregate", "select sum(X.n), count(X.n), min(X.n) from (select amt/1.17 n from #p) X",
         "select sum(amt/1.17), count(amt/1.17), min(amt/1.17) from #p"},
        {"outer window",
         "select X.k, X.n, sum(X.n) over (order by X.k) from (select k, amt/1.17 n from #p) X order by X.k",
         "select k, amt/1.17, sum(amt/1.17) over (order by k) from #p order by k"},
        {"inner distinct",
         "select X.c, X.c from (select distinct convert(varchar(10), amt) c from #p) X order by X.c",
         "select distinct convert(varchar(10), amt), convert(varchar(10), amt) from #p order by 1"},
        {"inner group by",
         "select X.g, X.s, X.s from (select g, sum(amt)/1.17 s from #p group by g) X order by X.g",
         "select g, sum(amt)/1.17, sum(amt)/1.17 from #p group by g order by g"},
        {"inner window",
         "select X.k, X.r * 2, X.r from (select k, convert(decimal(10,2), row_number() over (order by amt, k)) r "
         "from #p) X order by X.k",
         "select k, convert(decimal(10,2), row_number() over (order by amt, k)) * 2, "
         "convert(decimal(10,2), row_number() over (order by amt, k)) from #p order by k"},
        {"outer top and order by",
         "select top 2 X.k, X.n, X.n from (select k, amt/1.17 n from #p) X order by X.n desc",
         "select top 2 k, amt/1.17, amt/1.17 from #p order by amt/1.17 desc"},
        {"outer distinct", "select distinct X.n, X.n from (select amt/1.17 n from #p) X order by 1",
         "select distinct amt/1.17, amt/1.17 from #p order by 1"},
        {"outer union",
         "select X.n, X.n from (select amt/1.17 n from #p) X union all "
         "select Y.n, Y.n from (select amt/2.5 n from #p) Y order by 1",
         "select amt/1.17, amt/1.17 from #p union all select amt/2.5, amt/2.5 from #p order by 1"},
        {"outer join",
         "select X.k, X.n, X.n, q.k from (select k, amt/1.17 n from #p) X left join #p q on q.k = X.k + 1 "
         "order by X.k",
         "select p.k, p.amt/1.17, p.amt/1.17, q.k from #p p left join #p q on q.k = p.k + 1 order by p.k"},
        {"nested derived tables",
         "select Y.m, Y.m from (select X.n + X.n m from (select amt/1.17 n from #p) X) Y order by 1",
         "select amt/1.17 + amt/1.17, amt/1.17 + amt/1.17 from #p order by 1"},
        {"an alias to quote",
         "select [a \"b].n, [a \"b].n from (select amt/1.17 n from #p) [a \"b] order by 1",
         "select amt/1.17, amt/1.17 from #p order by 1"},
        {"a subquery reading the outer row",
         "select X.n, X.n, (select count(*) from #p q where q.amt/1.17 <= X.n) from (select amt/1.17 n from #p) X "
         "order by 1",
         "select p.amt/1.17, p.amt/1.17, (select count(*) from #p q where q.amt/1.17 <= p.amt/1.17) from #p p "
         "order by 1"},
        {"an error in a row read", "select X.q, X.q from (select 10/(qty-1) q from #p) X",
         "select 10/(qty-1), 10/(qty-1) from #p"},
    };
    // The label is printed on a mismatch, since the two answers alone do not tell which shape they
    // belong to. The loop goes on after a failure, so one run reports each shape that differs.
    for (const auto& c : cases) EXPECT_EQ(answer(*db, c.derived), answer(*db, c.inPlace)) << c.what;
}

// TEST_P only defines the pattern; this line makes the test run once for each backend, named by
// backendName.
INSTANTIATE_TEST_SUITE_P(Backends, DerivedTableShapes, fixture::bothBackends(), fixture::backendName);

}  // namespace
