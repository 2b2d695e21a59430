/*
 * Exercises reading through a recordset: field types and values, cursor moves, bookmarks, sorting,
 * finding, filtering, clones and bulk reads. The fixture loads three cards, and a test queries
 * them and moves the cursor step by step. Each call starts from where the one before left the
 * cursor, so the order of the statements is part of what is checked. The last test takes records
 * out of a recordset and compares them with a second recordset read before any change.
 */
#include <gtest/gtest.h>

#include "AdoTestSupport.h"
#include "ado/RecordRows.h"
#include "automation/Convert.h"
#include "automation/SafeArray.h"

using namespace adotest;
using automation::Variant;
using automation::VarType;

namespace {

// The three rows differ on purpose: bob is in lower case to show case-blind sorting and finding,
// C002 has a null note where C003 has an empty one, and C003 has no points and no birthday.
class RecordsetTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        exec(
            "create table T_Card (FCardId varchar(20) collate TEXTCI not null primary key, "
            "FName nvarchar(40) collate TEXTCI, FTypeId char(2) collate TEXTCI, FPoints int, FLevel smallint, "
            "FActive bit, FBalance money, FRate decimal(18,2), FQty decimal(18,6), FWeight float, "
            "FBirthday datetime, FNote text, FPhoto image)");
        exec(
            "insert into T_Card values ('C001', 'Ann', '01', 120, 1, 1, 12.5, 0.1, 1.234567, 2.5, "
            "'1980-05-01 00:00:00.000', 'first', null)");
        // The photo is passed as a parameter of two bytes. It is the one card with a photo, so the
        // image column is checked on this row.
        exec(
            "insert into T_Card values ('C002', 'bob', '02', 80, 2, 0, 100, 3.25, 0, 1e10, "
            "'1975-12-31 13:07:05.250', null, ?)",
            {sqldb::Value::blob({1, 2})});
        exec("insert into T_Card values ('C003', 'Cid', '01', null, 3, 1, 0, 0, 0, 0, null, '', null)");
    }
};

TEST_F(RecordsetTest, FieldsReportTheirTypesAndValuesReadAsVbTypes) {
    auto rs = query("select * from T_Card order by FCardId");
    // What each field should report, and the type its value should have in the first row. FPhoto
    // is left out because it is null there. FRate and FQty are both decimals, but two places fit
    // Currency, which keeps four, while six do not, so FQty is expected as Double.
    struct Case {
        const char* field;
        int32_t type;
        int32_t size;
        VarType varType;
    } cases[] = {
        {"FCardId", ado::adVarChar, 20, VarType::String},
        {"fname", ado::adVarWChar, 40, VarType::String},
        {"FTypeId", ado::adChar, 2, VarType::String},
        {"FPoints", ado::adInteger, 4, VarType::Long},
        {"FLevel", ado::adSmallInt, 2, VarType::Integer},
        {"FActive", ado::adBoolean, 2, VarType::Boolean},
        {"FBalance", ado::adCurrency, 8, VarType::Currency},
        {"FRate", ado::adNumeric, 19, VarType::Currency},
        {"FQty", ado::adNumeric, 19, VarType::Double},
        {"FWeight", ado::adDouble, 8, VarType::Double},
        {"FBirthday", ado::adDBTimeStamp, 16, VarType::Date},
        {"FNote", ado::adLongVarChar, 2147483647, VarType::String},
    };
    auto fields = rs->fields();
    EXPECT_EQ(fields->count(), 13);
    for (const auto& c : cases) {
        auto f = fields->item(Variant(c.field));
        EXPECT_EQ(f->type(), c.type) << c.field;
        EXPECT_EQ(f->definedSize(), c.size) << c.field;
        // The cursor is on C001, where the fields listed are all filled; a null would report its
        // own type instead.
        EXPECT_EQ(f->value().type(), c.varType) << c.field;
    }
    EXPECT_EQ(fields->item(Variant("FRate"))->precision(), 18);
    EXPECT_EQ(fields->item(Variant("FRate"))->numericScale(), 2);
    // Attributes are bit flags, so each one is tested with a mask.
    EXPECT_TRUE(fields->item(Variant("FCardId"))->attributes() & ado::adFldKeyColumn);
    EXPECT_FALSE(fields->item(Variant("FCardId"))->attributes() & ado::adFldIsNullable);
    EXPECT_TRUE(fields->item(Variant("FName"))->attributes() & ado::adFldIsNullable);
    EXPECT_TRUE(fields->item(Variant("FNote"))->attributes() & ado::adFldLong);

    // Currency counts ten-thousandths: 0.1 is 1000, with none of the rounding a double would
    // bring.
    EXPECT_EQ(rs->value("FRate").toCurrency().scaled, 1000);  // 0.1 exactly
    EXPECT_EQ(rs->value("FBalance").toCurrency().scaled, 125000);
    EXPECT_DOUBLE_EQ(rs->value("FQty").toDouble(), 1.234567);
    EXPECT_TRUE(rs->value("FActive").toBool());
    // A time of midnight is not printed. The next row has a time of day, and its 250 milliseconds
    // are dropped from the text.
    EXPECT_EQ(automation::formatGeneralDate(rs->value("FBirthday").toDate()), "1980-05-01");
    rs->moveNext();
    EXPECT_FALSE(rs->value("FActive").toBool());
    EXPECT_EQ(automation::formatGeneralDate(rs->value("FBirthday").toDate()), "1975-12-31 13:07:05");
    EXPECT_TRUE(rs->value("FNote").isNull());
    // Image data reads as an array with one element for each byte.
    auto photo = rs->value("FPhoto");
    ASSERT_TRUE(photo.isArray());
    EXPECT_EQ(photo.arr()->size(), 2u);
    rs->moveNext();
    EXPECT_TRUE(rs->value("FPoints").isNull());
    EXPECT_TRUE(rs->value("FBirthday").isNull());

    // Columns without a type take the type of their values.
    auto expr = query("select count(*) as n, 1.5 as d, upper(max(FName)) as s, null as z from T_Card");
    EXPECT_EQ(expr->fields()->item(Variant("n"))->type(), ado::adInteger);
    EXPECT_EQ(expr->value("n").type(), VarType::Long);
    EXPECT_EQ(expr->value("d").toDouble(), 1.5);
    // max follows the column's case-blind collation and picks Cid. Compared by character code, bob
    // would be the largest and the result BOB.
    EXPECT_EQ(expr->value("s").toString(), "CID");
    EXPECT_TRUE(expr->value("z").isNull());
    EXPECT_EQ(errorOf([&] { expr->value("nothing"); }), ado::err::ItemNotFound);
}

TEST_F(RecordsetTest, MovesOverTheRowsWithPositionsAndBookmarks) {
    auto rs = query("select FCardId from T_Card order by FCardId");
    EXPECT_FALSE(rs->bof());
    EXPECT_EQ(rs->recordCount(), 3);
    // Positions count from 1.
    EXPECT_EQ(rs->absolutePosition(), 1);
    rs->moveLast();
    EXPECT_EQ(rs->value(0).toString(), "C003");
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->absolutePosition(), ado::adPosEOF);
    // The first step past the last row is allowed and sets eof; a further step from there is an
    // error. From eof, movePrevious comes back to the last row. The start of the rows behaves the
    // same way with bof.
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), ado::err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->value(0); }), ado::err::NoCurrentRecord);
    rs->movePrevious();
    EXPECT_EQ(rs->value(0).toString(), "C003");
    rs->moveFirst();
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(errorOf([&] { rs->movePrevious(); }), ado::err::NoCurrentRecord);
    // Before the first row counts as position 0, so a move of 2 lands on the second row.
    rs->move(2);
    EXPECT_EQ(rs->value(0).toString(), "C002");
    rs->setAbsolutePosition(3);
    EXPECT_EQ(rs->value(0).toString(), "C003");
    auto mark = rs->bookmark();
    rs->moveFirst();
    rs->setBookmark(mark);
    EXPECT_EQ(rs->value(0).toString(), "C003");
    // The offset counts from the bookmarked row, C003, so -1 gives C002.
    rs->move(-1, mark);
    EXPECT_EQ(rs->value(0).toString(), "C002");
    // Bookmarks here are row numbers from 1 to 3. The values tried lie just below, at zero, just
    // above, and far beyond what an integer can hold, which must be refused before any conversion
    // to one.
    for (double noRow : {-1.0, 0.0, 4.0, 1e300}) {
        EXPECT_EQ(errorOf([&] { rs->setBookmark(Variant(noRow)); }), ado::err::InvalidArgument) << noRow;
        EXPECT_EQ(errorOf([&] { rs->move(0, Variant(noRow)); }), ado::err::InvalidArgument) << noRow;
        EXPECT_EQ(errorOf([&] { rs->find("FCardId = 'C001'", 0, ado::adSearchForward, Variant(noRow)); }),
                  ado::err::InvalidArgument)
            << noRow;
    }
    // The refused calls left the cursor where it was.
    EXPECT_EQ(rs->value(0).toString(), "C002");
    // A relative move beyond the end stops at eof without an error, while setting an absolute
    // position past the last row is refused.
    rs->move(5);
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(errorOf([&] { rs->setAbsolutePosition(4); }), ado::err::InvalidArgument);

    auto empty = query("select * from T_Card where 1 = 0");
    EXPECT_TRUE(empty->bof());
    EXPECT_TRUE(empty->eof());
    EXPECT_EQ(empty->recordCount(), 0);
    // With no rows bof and eof are both true, and even moveFirst has nowhere to go.
    EXPECT_EQ(errorOf([&] { empty->moveFirst(); }), ado::err::NoCurrentRecord);
}

TEST_F(RecordsetTest, DisconnectedRecordsetStaysReadable) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->setActiveConnection(Variant(cn));
    rs->open(Variant("select FCardId, FName from T_Card order by FCardId"));
    // Assigning Nothing cuts the recordset off from its connection but leaves it open.
    rs->setActiveConnection(Variant::nothing());
    EXPECT_TRUE(rs->activeConnection().isNothing());
    // Emptying the table shows that the three rows read below come from the recordset's own
    // memory.
    exec("delete from T_Card");
    EXPECT_EQ(rs->recordCount(), 3);
    rs->moveLast();
    EXPECT_EQ(rs->value("FName").toString(), "Cid");
    rs->close();
    EXPECT_EQ(rs->state(), ado::adStateClosed);
    EXPECT_EQ(errorOf([&] { rs->recordCount(); }), ado::err::ObjectClosed);
}

TEST_F(RecordsetTest, SortsByTwoKeysAndFindsRows) {
    auto rs = query("select FCardId, FTypeId, FName from T_Card");
    rs->setSort("FTypeId DESC, fname ASC");
    std::vector<std::string> order;
    for (; !rs->eof(); rs->moveNext()) order.push_back(rs->value("FCardId").toString());
    // Type 02 comes first, so C002 leads; the two cards of type 01 then follow by name, Ann before
    // Cid.
    EXPECT_EQ(order, (std::vector<std::string>{"C002", "C001", "C003"}));
    rs->setSort("FName desc");
    // The loop above ended at eof and nothing has moved since: setting a sort puts the cursor on
    // the first row of the new order.
    EXPECT_EQ(rs->value("FName").toString(), "Cid");  // text sorts without regard to case
    EXPECT_EQ(errorOf([&] { rs->setSort("NoSuchField"); }), ado::err::ItemNotFound);
    // An empty sort brings back the order as read, which the searches below depend on.
    rs->setSort("");

    rs->moveFirst();
    // The search begins with the current row and compares text without regard to case.
    rs->find("FName = 'BOB'");
    EXPECT_EQ(rs->value("FCardId").toString(), "C002");
    rs->find("FTypeId = '01'", 1);  // skips the current row
    EXPECT_EQ(rs->value("FCardId").toString(), "C003");
    // Going back from C003 with one row skipped, C002 has type 02 and is passed over, so the match
    // is C001.
    rs->find("FTypeId = '01'", 1, ado::adSearchBackward);
    EXPECT_EQ(rs->value("FCardId").toString(), "C001");
    // A forward search without a match ends at eof.
    rs->find("FName like 'z*'");
    EXPECT_TRUE(rs->eof());
    // The cursor is at eof, so the search is told to start from the last row instead.
    rs->find("FName = 'Ann'", 0, ado::adSearchBackward, Variant(int32_t(ado::adBookmarkLast)));
    EXPECT_EQ(rs->value("FCardId").toString(), "C001");
}

TEST_F(RecordsetTest, CloneHasItsOwnCursorFilterAndSortButSharesChanges) {
    auto rs = openRs("select FCardId, FName from T_Card order by FCardId", ado::adLockBatchOptimistic);
    // Hides C001 in this recordset. The clone made next does not take the filter over and still
    // counts 3 rows.
    rs->setFilter(Variant("FCardId <> 'C001'"));
    auto copy = rs->clone();
    EXPECT_EQ(copy->recordCount(), 3);
    EXPECT_EQ(rs->recordCount(), 2);
    copy->moveLast();
    // Moving the clone to its last row has not moved this cursor, which stays on the first row the
    // filter lets through.
    EXPECT_EQ(rs->value(0).toString(), "C002");
    copy->setValue(1, Variant("Cyd"));
    copy->update();
    // The last row here is C003, the same one the clone changed, so the new name is seen without
    // reading again.
    rs->moveLast();
    EXPECT_EQ(rs->value(1).toString(), "Cyd");
    copy->setSort("FCardId desc");
    EXPECT_EQ(copy->value(0).toString(), "C003");
    EXPECT_EQ(rs->sort(), "");
}

TEST_F(RecordsetTest, GetRowsAndGetString) {
    auto rs = query("select FCardId, FPoints, FNote from T_Card order by FCardId");
    auto rows = rs->getRows(2);
    ASSERT_TRUE(rows.isArray());
    auto& a = *rows.arr();
    // Dimension 1 runs over the fields and dimension 2 over the rows, both from 0: three fields
    // give 2, two rows give 1.
    EXPECT_EQ(a.ubound(1), 2);
    EXPECT_EQ(a.ubound(2), 1);
    EXPECT_EQ(a.at(0, 1).toString(), "C002");
    EXPECT_EQ(a.at(1, 0).toLong(), 120);
    EXPECT_EQ(rs->value(0).toString(), "C003");
    // Without a count the rest is taken, here the single row C003, and the cursor ends at eof.
    auto rest = rs->getRows();
    EXPECT_EQ(rest.arr()->ubound(2), 0);
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(errorOf([&] { rs->getRows(); }), ado::err::NoCurrentRecord);

    rs->moveFirst();
    // A count of -1 also means the rest. The start is left out, and naming one field makes the
    // first dimension one long.
    auto one = rs->getRows(-1, Variant::missing(), Variant("FPoints"));
    EXPECT_EQ(one.arr()->ubound(1), 0);
    EXPECT_TRUE(one.arr()->at(0, 2).isNull());

    rs->moveFirst();
    // By default a tab separates columns and a carriage return ends each row, the last one too.
    // Null and empty text look the same here.
    EXPECT_EQ(rs->getString(), "C001\t120\tfirst\rC002\t80\t\rC003\t\t\r");
    rs->moveFirst();
    // With a text given for nulls, the null note of C002 can be told apart. Only two rows are
    // taken, so the cursor stops on C003.
    EXPECT_EQ(rs->getString(ado::adClipString, 2, std::string(","), std::string("\r\n"), std::string("<null>")),
              "C001,120,first\r\nC002,80,<null>\r\n");
    EXPECT_EQ(rs->value(0).toString(), "C003");
}

TEST_F(RecordsetTest, TakenRecordsReadAsTheRecordsetAndStayAsTaken) {
    // What the recordset itself reads at each record, text by text.
    auto shown = [](const Variant& v) {
        // Puts the type number before the text, so that a value with the same text but another
        // type counts as different. Arrays and nulls are compared by type alone.
        return std::to_string(int(v.type())) + ":" + (v.isArray() || v.isNull() ? "" : v.toString());
    };
    // The expected values come from a recordset of their own, read to its end before the other one
    // is changed.
    auto reference = openRs("select * from T_Card", ado::adLockBatchOptimistic);
    reference->setSort("FCardId DESC");
    reference->moveNext();
    std::vector<std::vector<std::string>> expected;
    for (; !reference->eof(); reference->moveNext()) {
        expected.emplace_back();
        for (size_t f = 0; f < reference->fieldCount(); ++f) expected.back().push_back(shown(reference->value(f)));
    }

    auto rs = openRs("select * from T_Card", ado::adLockBatchOptimistic);
    rs->setSort("FCardId DESC");
    // In descending order C003 comes first; stepping past it leaves C002 and C001 to be taken.
    rs->moveNext();  // from the current record on, in the view's order
    auto records = rs->takeRecords();
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->takeRecords()->recordCount(), 0u);  // at the end nothing is left to take
    ASSERT_EQ(records->recordCount(), 2u);
    ASSERT_EQ(records->fieldCount(), 13u);
    auto read = [&] {
        std::vector<std::vector<std::string>> got(records->recordCount());
        // Reads the taken records afresh on each call, so the same comparison can be made before
        // and after the changes.
        for (size_t r = 0; r < records->recordCount(); ++r)
            for (size_t f = 0; f < records->fieldCount(); ++f) got[r].push_back(shown(records->value(r, f)));
        return got;
    };
    EXPECT_EQ(read(), expected);
    EXPECT_EQ(records->value(0, 0).toString(), "C002");

    // Changed, added to and deleted from afterwards, through the recordset
    // and its clone: the records taken keep their values.
    rs->moveFirst();
    rs->moveNext();
    // Changes the row that was taken as record 0, the case where sharing data with the recordset
    // would show.
    rs->setValue(0, Variant("C009"));
    rs->setValue(1, Variant("changed"));
    rs->update();
    rs->addNew();
    rs->setValue(0, Variant("C010"));
    rs->update();
    auto clone = rs->clone();
    clone->moveFirst();
    clone->deleteRecords();
    EXPECT_EQ(read(), expected);

    // Before the first record is no record to start from.
    rs->moveFirst();
    rs->movePrevious();
    // At bof the call is an error, unlike at eof, where it returns an empty set.
    EXPECT_EQ(errorOf([&] { rs->takeRecords(); }), ado::err::NoCurrentRecord);
}

}  // namespace
