/*
 * Checks which rows a recordset shows under a filter, given as criteria text, as a constant or as
 * an array of bookmarks. The fixture opens a small card table for batch updating, and the
 * table-driven tests put criteria through one helper that returns the visible card ids as a single
 * string. The rest covers what surrounds the matching: very long chains, the current position
 * after filtering, pending changes, and refused criteria that must leave the earlier filter in
 * force.
 */
#include <gtest/gtest.h>

#include "AdoTestSupport.h"
#include "automation/SafeArray.h"

using namespace adotest;
using automation::Variant;

namespace {

// Four rows chosen so that comparisons have something to tell apart: mixed case, a quote inside a
// name, trailing blanks, a negative amount, and nulls in the last row.
class FilterTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        exec(
            "create table T_Pos_VipRecord (FCardId varchar(20) collate TEXTCI, FCardFlowno varchar(20) collate TEXTCI, "
            "Mobile varchar(20) collate TEXTCI, FCardType char(2) collate TEXTCI, FCardStatus int, "
            "FVipName nvarchar(30) collate TEXTCI, FDetail bit, FAmount decimal(18,2), birthday datetime, "
            "BirthMD varchar(5) collate TEXTCI)");
        exec(
            "insert into T_Pos_VipRecord values ('8001', 'F-01', '13900000001', '01', 0, 'Ann Lee', 1, 12.5, "
            "'1980-05-01 00:00:00.000', '05-01')");
        exec(
            "insert into T_Pos_VipRecord values ('8002', 'F-02', '13900000002', '02', 1, 'bob', 0, 100, "
            "'1900-01-01 00:00:00.000', '01-01')");
        exec(
            "insert into T_Pos_VipRecord values ('9003', 'X-03', '13800000003', '01', 2, 'Cid O''Neil', 1, 0, "
            "'1999-12-31 23:59:59.000', '12-31')");
        exec("insert into T_Pos_VipRecord values ('9004', null, null, '03', 0, 'dee  ', null, -3.5, null, null)");
        // Opened after the inserts so that it holds the four rows. The batch lock lets a test keep
        // an update pending instead of writing it at once.
        rs = openRs("select * from T_Pos_VipRecord", ado::adLockBatchOptimistic);
    }

    // Sets the filter and joins the FCardId of the visible rows with commas, in recordset order.
    // It does no moveFirst: the previous call left the recordset at its end, so setFilter itself
    // must go to the first matching row. No match gives an empty string.
    std::string matches(const std::string& criteria) {
        rs->setFilter(Variant(criteria));
        std::string ids;
        for (; !rs->eof(); rs->moveNext()) ids += (ids.empty() ? "" : ",") + rs->value("FCardId").toString();
        return ids;
    }

    std::shared_ptr<ado::Recordset> rs;
};

TEST_F(FilterTest, CriteriaSelectTheRowsTheyDescribe) {
    // Row 9004 shows the rule for nulls: "FDetail = 0" gives only 8002, and "birthday<>..." leaves
    // 9004 out, since a null satisfies neither; "Mobile = Null" does find it. Amounts compare as
    // numbers: 12.5 and 100 pass "> 12.4 and <= 100", while 0 and -3.5 do not.
    struct Case {
        const char* criteria;
        const char* ids;
    } cases[] = {
        {"FCardId = '8001'", "8001"},
        {"fcardid='8001'", "8001"},    // field named in another case
        {"FVipName = 'BOB'", "8002"},  // text ignores case
        {"FVipName = 'dee'", "9004"},  // and trailing blanks
        {"FCardId like '80%'", "8001,8002"},
        {"FCardId Like '*03'", "9003"},
        {"Mobile like '%0000%'", "8001,8002,9003"},
        {"FVipName like '*o''n*'", "9003"},
        {"FCardFlowno like '*[-]0[2]'", "8002"},  // a bracketed character stands for itself
        {"FCardFlowno like '[*]*'", ""},          // a bracketed wildcard is no wildcard
        {"FVipName like '*[[]*'", ""},
        {"FCardStatus = '1'", "8002"},  // a number field compares numbers
        {"FCardStatus >= 1", "8002,9003"},
        {"FCardStatus <> 0", "8002,9003"},
        {"FAmount < 0", "9004"},
        {"FAmount > 12.4 and FAmount <= 100", "8001,8002"},
        {"FDetail = 1", "8001,9003"},  // a bit field compares truth
        {"FDetail = True", "8001,9003"},
        {"FDetail = 0", "8002"},
        {"Mobile = Null", "9004"},
        {"Mobile is not null", "8001,8002,9003"},
        {"birthday > #1/1/1990#", "9003"},
        {"birthday >= '1980-05-01'", "8001,9003"},
        {"birthday<>'1900-01-01 00:00:00.000'", "8001,9003"},
        {"(FCardType = '01' or FCardType = '02') and FCardStatus = 0", "8001"},
        {"FCardType = '03' or (FCardType = '01' and FCardStatus > 1)", "9003,9004"},
        {"( FCardType ='01' and  FCardId like '%00%')  or  (FCardType ='01'  and  FCardFlowno like '%00%')",
         "8001,9003"},
        {"FCardType ='01'and birthday<>'1900-01-01 00:00:00.000' and ( BirthMD>= '05-01' and BirthMD<='12-31')",
         "8001,9003"},
        {"FCardStatus = 7", ""},
    };
    // The criteria text is printed on failure, because the ids alone would not tell which case it
    // was.
    for (const auto& c : cases) EXPECT_EQ(matches(c.criteria), c.ids) << c.criteria;
}

TEST_F(FilterTest, BracketedWildcardsMatchOnlyThemselves) {
    // The name holds both wildcards and both brackets as plain characters; columns not listed stay
    // null.
    exec("insert into T_Pos_VipRecord (FCardId, FVipName) values ('9005', '50%*off [A]')");
    // Opened anew so that the row just inserted is among its records.
    rs = openRs("select * from T_Pos_VipRecord", ado::adLockBatchOptimistic);
    // In '50%*off [A]' the "%" and "*" stand side by side, so '*[%][*]*' matches. '5[%]*' fails
    // because the second character is 0, and '*[*]' fails because the last one is "]".
    const std::pair<const char*, const char*> cases[] = {
        {"FVipName like '*[%][*]*'", "9005"},
        {"FVipName like '*[[]a]'", "9005"},  // letters in brackets still ignore case
        {"FVipName like '5[%]*'", ""},
        {"FVipName like '*[*]'", ""},
    };
    for (const auto& [criteria, ids] : cases) EXPECT_EQ(matches(criteria), ids) << criteria;
}

// A criterion built from a long list of keys is one chain, however long.
TEST_F(FilterTest, LongChainsOfTermsAreTakenWhole) {
    std::string criteria = "FCardId = '9003'";
    // None of the 200000 added keys exists in the table, so only the first and the last term can
    // match. A parser or evaluator that went one call deeper for each term could run out of stack
    // here.
    for (int i = 0; i < 200000; ++i) criteria += " or FCardId = 'K" + std::to_string(i) + "'";
    // The ids come in row order, not in the order of the terms: 8002 is named last but listed
    // first.
    EXPECT_EQ(matches(criteria + " or FCardId = '8002'"), "8002,9003");
    EXPECT_EQ(matches("FCardType = '01' and FCardStatus < 5 and FDetail = 1 and FAmount >= 0"), "8001,9003");
}

TEST_F(FilterTest, FilterCountsMovesAndClears) {
    // Starting from the last row makes the position 1 checked below the work of setFilter.
    rs->moveLast();
    rs->setFilter(Variant("FCardType = '01'"));
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->absolutePosition(), 1);
    EXPECT_EQ(rs->filter().toString(), "FCardType = '01'");
    rs->setFilter(Variant(""));
    EXPECT_EQ(rs->recordCount(), 4);
    // With no filter set, the property gives the adFilterNone number and not a text.
    EXPECT_EQ(rs->filter().toLong(), ado::adFilterNone);

    rs->setValue(rs->fieldIndex(Variant("FVipName")), Variant("Ann B"));
    // Under the batch lock the update stays in the recordset, which makes this one row the pending
    // record counted next.
    rs->update();
    // The cast makes the variant hold a number, so it is taken as a filter constant and not as
    // criteria text.
    rs->setFilter(Variant(int32_t(ado::adFilterPendingRecords)));
    EXPECT_EQ(rs->recordCount(), 1);
    rs->setFilter(Variant(int32_t(ado::adFilterNone)));

    // Bad criteria are refused and leave the filter as it was.
    rs->setFilter(Variant("FCardType = '02'"));
    EXPECT_EQ(errorOf([&] { rs->setFilter(Variant("FCardType = ")); }), ado::err::InvalidArgument);
    EXPECT_EQ(errorOf([&] { rs->setFilter(Variant("NoField = 1")); }), ado::err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { rs->setFilter(Variant("FCardStatus = 'abc'")); }), ado::err::InvalidArgument);
    EXPECT_EQ(errorOf([&] { rs->setFilter(Variant("(FCardStatus = 1")); }), ado::err::InvalidArgument);
    EXPECT_EQ(errorOf([&] { rs->setFilter(Variant("birthday = 1e300")); }), ado::err::InvalidArgument);
    // Nesting differs from a long chain: 100000 open parentheses are refused with an ordinary
    // error, though the text is well formed.
    std::string deep = std::string(100000, '(') + "FCardStatus = 1" + std::string(100000, ')');
    EXPECT_EQ(errorOf([&] { rs->setFilter(Variant(deep)); }), ado::err::InvalidArgument);
    // Still the one row of type '02', after six refused criteria.
    EXPECT_EQ(rs->recordCount(), 1);

    // A filter of bookmarks.
    rs->setFilter(Variant(""));
    // The filter was cleared before this, so the two bookmarks are of the first and last of the
    // whole four rows, and exactly these two stay visible.
    auto first = rs->bookmark();
    rs->moveLast();
    auto last = rs->bookmark();
    rs->setFilter(Variant(automation::SafeArray::of({first, last})));
    EXPECT_EQ(rs->recordCount(), 2);
}

}  // namespace
