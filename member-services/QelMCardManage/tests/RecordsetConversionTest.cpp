/*
 * Turns recordsets read from an in-memory SQLite table into lumo vectors of dictionaries, and
 * checks that keys, value types and nulls come through. Conversion starts at the recordset's
 * current row and runs to its end, so the order of reads on one recordset matters. The single-row
 * conversion serves as the yardstick for the whole-set one, and the trimming variant is checked on
 * its own.
 */
#include <gtest/gtest.h>

#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeReplay.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "tsql/Engine.h"

namespace {

using automation::Variant;

class RecordsetConversion : public ::testing::Test {
protected:
    void SetUp() override {
        tsql::installAsDefaultExecutor();
        cn_->open("Provider=SQLite;Data Source=:memory:");
        cn_->execute("create table T (FCardId varchar(20), FName varchar(20), FAmt float, FDate datetime)");
        // Row 1 has a padded name, so kept and trimmed text can be told apart; row 2 is null in
        // all but its key.
        cn_->execute("insert into T values ('1', '  A1 ', 5, '2024-03-01'), ('2', null, null, null)");
    }
    // `i` counts from 1, as the vector does. An item that is not a dictionary gives a null
    // pointer.
    std::shared_ptr<lumo::Dictionary> row(lumo::Vector& rows, int i) {
        return std::dynamic_pointer_cast<lumo::Dictionary>(rows.item(i).toObject());
    }
    std::shared_ptr<ado::Connection> cn_ = std::make_shared<ado::Connection>();
};

TEST_F(RecordsetConversion, RowsBecomeRecordDictionariesWithNullsKept) {
    auto rs = cn_->execute("select FCardId, FName, FAmt, FDate from T order by FCardId");
    auto rows = QelMCardManage::RecordsetToCollection(*rs);
    ASSERT_EQ(rows->count(), 2);
    EXPECT_TRUE(rs->eof()) << "the recordset is left at its end";
    auto first = row(*rows, 1);
    EXPECT_EQ(first->key(1), "FCardId");
    EXPECT_EQ(first->key(4), "FDate");
    EXPECT_EQ(first->item("FName").toString(), "  A1 ");
    EXPECT_DOUBLE_EQ(first->item("FAmt").toDouble(), 5);
    EXPECT_TRUE(first->item("FDate").isDate());
    auto second = row(*rows, 2);
    EXPECT_TRUE(second->item("FName").isNull());
    EXPECT_TRUE(second->item("FAmt").isNull());

    // The first conversion used up the rows and nothing rewinds the recordset, so converting it
    // again gives an empty vector, not the two rows once more.
    auto atEnd = QelMCardManage::RecordsetToCollection(*rs);
    EXPECT_EQ(atEnd->count(), 0);
}

TEST_F(RecordsetConversion, CollectionRowsMatchSingleRowsAndChangeAlone) {
    // A repeated name is one key holding the later column's value.
    const std::string sql = "select FCardId, FName, FAmt, FDate, FCardId as fname from T order by FCardId";
    auto rows = QelMCardManage::RecordsetToCollection(*cn_->execute(sql));
    auto single = cn_->execute(sql);
    ASSERT_EQ(rows->count(), 2);
    // The single-row conversion reads the current row without moving on, so the loop steps
    // `single` to keep it level with `i`.
    for (int i = 1; i <= 2; ++i, single->moveNext()) {
        auto expected = QelMCardManage::RecordsetToDictionary(*single);
        auto got = row(*rows, i);
        // Five columns are selected, but `fname` falls on the key `FName`, which leaves four.
        ASSERT_EQ(got->count(), 4);
        ASSERT_EQ(expected->count(), 4);
        for (int32_t k = 1; k <= 4; ++k) {
            EXPECT_EQ(got->key(k), expected->key(k));
            // Null gets a text of its own so that it cannot match an empty string.
            auto text = [](const Variant& v) { return v.isNull() ? std::string("<null>") : v.toString(); };
            const Variant& want = expected->valueAt(k);
            EXPECT_EQ(got->item(got->key(k)).type(), want.type()) << got->key(k);
            EXPECT_EQ(text(got->valueAt(k)), text(want)) << got->key(k);
        }
    }
    // Row 1's `FName` was '  A1 ' until the later column put the card number '1' there; the lookup
    // ignores case.
    EXPECT_EQ(row(*rows, 1)->item("FNAME").toString(), "1");

    // The rows share their keys: one changed leaves the other as it was.
    auto first = row(*rows, 1);
    auto second = row(*rows, 2);
    first->setItem("FCardId", "9");
    first->setItem("FNew", 1);
    first->remove("FAmt");
    EXPECT_EQ(second->item("FCardId").toString(), "2");
    EXPECT_EQ(second->count(), 4);
    EXPECT_TRUE(second->lookup("FAmt"));
    EXPECT_FALSE(second->lookup("FNew"));
}

TEST_F(RecordsetConversion, TrimmedVectorHoldsTrimmedTexts) {
    cn_->setCursorLocation(3);
    auto rs = cn_->execute("select FCardId, FName, FAmt from T order by FCardId");
    auto rows = QelMCardManage::RecordsetToTrimmedVector(*rs);
    ASSERT_EQ(rows->count(), 2);
    auto first = row(*rows, 1);
    EXPECT_EQ(first->item("FName").toString(), "A1");
    // The float 5 comes out as the string "5", while a null stays null and does not become empty
    // text.
    EXPECT_TRUE(first->item("FAmt").isString());
    EXPECT_EQ(first->item("FAmt").toString(), "5");
    EXPECT_TRUE(row(*rows, 2)->item("FName").isNull());

    // An update returns no rows to read, and converting its recordset must give an empty vector,
    // not an error.
    auto closed = cn_->execute("update T set FAmt = 1 where 1 = 0");
    EXPECT_EQ(QelMCardManage::RecordsetToTrimmedVector(*closed)->count(), 0);
}

}  // namespace
