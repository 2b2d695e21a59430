/*
 * Exercises changes made through a recordset: rows added to one built by hand, a read-only one
 * refusing edits, and edits written back to a table under batch and optimistic locking. The
 * fixture fills a small table, a test opens a recordset on it and edits at the cursor, and a
 * separate query then shows what the table really holds. Under batch locking edits stay in the
 * recordset until updateBatch; under optimistic locking update, a delete or leaving the row writes
 * at once. The failure tests put a good change next to the bad one, so that a half-written batch
 * would show.
 */
#include <gtest/gtest.h>

#include "AdoTestSupport.h"
#include "automation/SafeArray.h"
#include "sqldb/Statement.h"

using namespace adotest;
using automation::SafeArray;
using automation::Variant;

namespace {

// The tests count on this starting state: rows A1, B2 and C3 with keys 1, 2 and 3, so that the
// next row inserted gets 4. A row added here would change the expected names, counts and keys
// throughout.
class EditTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        exec("create table T_Item (" + numberedKey("FItemID") +
             ", FNumber varchar(20) collate TEXTCI not null, "
             "FName nvarchar(40) collate TEXTCI, FPrice money, FDate datetime)");
        // FItemID is left out so that the database numbers the rows, and FDate stays null.
        exec("insert into T_Item (FNumber, FName, FPrice) values ('A1', 'Apple', 2.5)");
        exec("insert into T_Item (FNumber, FName, FPrice) values ('B2', 'Bean', 1)");
        exec("insert into T_Item (FNumber, FName, FPrice) values ('C3', 'Corn', 3)");
    }

    // Reads through a query of its own, so pending changes in a recordset under test do not
    // appear. Key order makes the result fixed: a deleted row drops out of the list and a new one
    // comes last.
    std::string names() {
        auto rs = query("select FName from T_Item order by FItemID");
        std::string out;
        for (; !rs->eof(); rs->moveNext()) out += (out.empty() ? "" : ",") + rs->value(0).toString();
        return out;
    }
};

TEST_F(EditTest, FabricatedRecordsetTakesRowsFromFieldAndValueArrays) {
    auto source = query("select FItemID, FNumber, FName, FPrice from T_Item order by FItemID");
    auto target = std::make_shared<ado::Recordset>();
    auto fields = source->fields();
    // Copies the definition of each source field while the target is still closed; once it is
    // open, append is refused, as the end of this test checks.
    for (int32_t i = 0; i < fields->count(); ++i) {
        auto f = fields->item(Variant(i));
        target->fields()->append(f->name(), f->type(), f->definedSize(), f->attributes(), Variant::missing());
    }
    // A fifth field with no counterpart in the source. The copy loop fills it with a running
    // number.
    target->fields()->append("PrimaryIndex", ado::adInteger, {}, {}, Variant::missing());
    target->open();
    // No lock type was asked for: a recordset opened without a connection takes batch locking by
    // itself.
    EXPECT_EQ(target->lockType(), ado::adLockBatchOptimistic);
    EXPECT_TRUE(target->eof());
    // The copier's loop: GetRows(100) from the source, one AddNew per row.
    auto positions = SafeArray::of({Variant(0), Variant(1), Variant(2), Variant(3), Variant(4)});
    int32_t group = 0;
    while (!source->eof()) {
        // getRows moves the source past the rows it returns, which is what ends the loop. With
        // three rows, one pass fetches them all although 100 were asked for.
        auto rows = source->getRows(100);
        auto& a = *rows.arr();
        // The array is indexed by field first and row second, so the upper bound of dimension 2 is
        // the last row: here 2, for rows 0 to 2.
        for (int32_t r = 0; r <= a.ubound(2); ++r) {
            // The values stand in the order of the positions 0 to 4, the last one being the
            // counter for PrimaryIndex.
            auto values = SafeArray::of({a.at(0, r), a.at(1, r), a.at(2, r), a.at(3, r), Variant(++group)});
            target->addNew(Variant(positions), Variant(values));
        }
    }
    EXPECT_EQ(target->recordCount(), 3);
    target->moveFirst();
    EXPECT_EQ(target->value("FName").toString(), "Apple");
    // Currency is held as an integer count of ten-thousandths, so 2.5 is 25000.
    EXPECT_EQ(target->value("FPrice").toCurrency().scaled, 25000);
    EXPECT_EQ(target->value("PrimaryIndex").toLong(), 1);
    target->moveLast();
    // Field names are found without regard to case.
    EXPECT_EQ(target->value("fnumber").toString(), "C3");

    // Single AddNew with values set afterwards, then cancelled.
    target->addNew();
    EXPECT_EQ(target->editMode(), ado::adEditAdd);
    target->setValue(1, Variant("D4"));
    // Cancelling an add takes the whole new row away, not just the value set in it, so the count
    // is back to 3.
    target->cancelUpdate();
    EXPECT_EQ(target->recordCount(), 3);
    EXPECT_EQ(errorOf([&] { target->fields()->append("Late", ado::adInteger, {}, {}, Variant::missing()); }),
              ado::err::ObjectOpen);
}

TEST_F(EditTest, ReadOnlyRecordsetRefusesChanges) {
    auto rs = query("select * from T_Item");
    // The recordset from query() is read-only, so both adding a row and setting a value fail at
    // the call itself, before any update.
    EXPECT_EQ(errorOf([&] { rs->addNew(); }), ado::err::FeatureNotAvailable);
    EXPECT_EQ(errorOf([&] { rs->setValue(1, Variant("x")); }), ado::err::FeatureNotAvailable);
    EXPECT_FALSE(rs->supports(ado::adAddNew));
    // The flags are asked for together, and the answer is true only if the recordset can do them
    // all.
    EXPECT_TRUE(rs->supports(ado::adBookmark | ado::adMovePrevious | ado::adFind));
}

TEST_F(EditTest, UpdateBatchWritesInsertsChangesAndDeletesBack) {
    auto rs = openRs("select FItemID, FNumber, FName, FPrice, FDate from T_Item order by FItemID",
                     ado::adLockBatchOptimistic);
    EXPECT_TRUE(rs->supports(ado::adUpdateBatch));
    rs->setValue(2, Variant("Apricot"));  // A1
    rs->update();
    EXPECT_EQ(rs->status(), ado::adRecModified);
    // update() ends the edit of the row but writes nothing, so the value read from the database is
    // still kept beside the new one. updateBatch needs such a value to notice a row changed by
    // others.
    EXPECT_EQ(rs->originalValue(2).toString(), "Apple");
    rs->moveNext();
    rs->deleteRecords();  // B2
    // The deleted row stays under the cursor until the next move, and reading it is an error
    // rather than an empty value.
    EXPECT_EQ(errorOf([&] { rs->value(0); }), ado::err::RowDeleted);
    rs->moveNext();
    EXPECT_EQ(rs->value(1).toString(), "C3");
    // Adds a finished row in one call, by field names. FItemID is left out for the database to
    // number.
    rs->addNew(Variant(SafeArray::of({Variant("FNumber"), Variant("FName"), Variant("FDate")})),
               Variant(SafeArray::of({Variant("D4"), Variant("Date"), Variant(automation::Date{45413.5})})));
    // Three rows read, one deleted and one added make 3 again.
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(names(), "Apple,Bean,Corn");  // nothing written yet

    rs->updateBatch();
    EXPECT_EQ(names(), "Apricot,Corn,Date");
    // Reads the column straight from the database, to check the stored text itself and not a date
    // converted back by a recordset.
    sqldb::Statement stored(cn->database(), "select FDate from T_Item where FNumber = 'D4'");
    ASSERT_TRUE(stored.step());
    // Date counts days from 1899-12-30: 45413 is 2024-05-01, and the half day is 12:00.
    EXPECT_EQ(stored.column(0).toText(), "2024-05-01 12:00:00.000");
    rs->moveLast();
    EXPECT_EQ(rs->value("FItemID").toLong(), 4);  // the key the database gave
    EXPECT_EQ(rs->status(), ado::adRecUnmodified);
    // Once written, no row counts as pending, so this filter leaves nothing.
    rs->setFilter(Variant(int32_t(ado::adFilterPendingRecords)));
    EXPECT_EQ(rs->recordCount(), 0);
}

TEST_F(EditTest, AFieldValueItsColumnCannotHoldIsRefusedNamingTheFieldAndNothingIsWritten) {
    auto rs = openRs("select FItemID, FNumber, FName from T_Item order by FItemID", ado::adLockBatchOptimistic);
    rs->setValue(2, Variant("Apricot"));
    rs->update();
    rs->moveNext();
    // setValue and update accept the text; the check against the column comes in updateBatch.
    rs->setValue(1, Variant("B😀"));  // a varchar column: GBK
    rs->update();
    auto e = captured([&] { rs->updateBatch(); });
    EXPECT_EQ(e.number(), ado::err::ValueRefused);
    EXPECT_EQ(e.description(), "【FNumber】不能输入“😀”：这个字符不在GBK字符集中，保存不了。");
    // Apricot in the first row was valid, yet it is missing too: the refusal holds back the whole
    // batch.
    EXPECT_EQ(names(), "Apple,Bean,Corn");
}

TEST_F(EditTest, ACodeItsTableDoesNotHoldIsRefusedNamingTheField) {
    exec("create table t_ad_dbtype (FTypeID int not null primary key, FDBMSName varchar(80) not null)");
    // Code 1 is the only one in the table. The account table below declares no foreign key, so the
    // refusal of 999 does not come from a constraint in its definition.
    exec("insert into t_ad_dbtype values (1, 'server')");
    exec("create table t_ad_xwaccount_gl (" + numberedKey("FAcctID") +
         ", FAcctNumber varchar(80) not null, FDBType int not null default 1)");
    auto rs = openRs("select FAcctID, FAcctNumber, FDBType from t_ad_xwaccount_gl", ado::adLockBatchOptimistic);
    rs->addNew(Variant(SafeArray::of({Variant("FAcctNumber"), Variant("FDBType")})),
               Variant(SafeArray::of({Variant("01"), Variant(1)})));
    rs->addNew(Variant(SafeArray::of({Variant("FAcctNumber"), Variant("FDBType")})),
               Variant(SafeArray::of({Variant("02"), Variant(999)})));
    auto e = captured([&] { rs->updateBatch(); });
    EXPECT_EQ(e.number(), ado::err::ValueRefused);
    EXPECT_EQ(e.description(), "【数据库类型】“999”不存在。");
    EXPECT_EQ(query("select count(*) from t_ad_xwaccount_gl")->value(0).toLong(), 0);
    // The cursor is still on the row added last, so this turns its 999 into 1. Both added rows are
    // still pending after the refusal, and the second updateBatch writes the two of them.
    rs->setValue(2, Variant(1));
    rs->updateBatch();
    EXPECT_EQ(query("select count(*) from t_ad_xwaccount_gl where FDBType = 1")->value(0).toLong(), 2);
}

TEST_F(EditTest, UpdateBatchRefusesToOverwriteARowChangedMeanwhileAndWritesNothing) {
    auto rs = openRs("select FItemID, FName from T_Item order by FItemID", ado::adLockBatchOptimistic);
    rs->setValue(1, Variant("Apricot"));
    rs->moveNext();
    rs->setValue(1, Variant("Barley"));
    rs->update();
    // Changes the second row behind the recordset, which still holds Bean as the value it read.
    // The first row has no conflict, so finding Apple below shows that its change was held back as
    // well.
    exec("update T_Item set FName = 'Butter' where FNumber = 'B2'");
    auto e = captured([&] { rs->updateBatch(); });
    EXPECT_EQ(e.number(), ado::err::RowNotFound);
    EXPECT_EQ(names(), "Apple,Butter,Corn");
    // The changes are still pending: dropped, they leave the rows as read.
    rs->cancelBatch();
    rs->moveFirst();
    EXPECT_EQ(rs->value(1).toString(), "Apple");
}

TEST_F(EditTest, WritingBackHoldsTextsToTheirColumnsLength) {
    // FNumber is varchar(20) (bytes of the double-byte code page), FName nvarchar(40) (characters).
    auto rs = openRs("select FItemID, FNumber, FName from T_Item order by FItemID", ado::adLockBatchOptimistic);
    rs->setValue(2, Variant(std::string(40, 'x') + "   "));  // blanks beyond the length go
    rs->moveNext();
    // Ten Chinese characters at two bytes each are exactly the 20 that varchar(20) allows. Counted
    // in UTF-8 they would be 30 and be refused.
    rs->setValue(1, Variant("中文中文中文中文中文"));  // 20 bytes: fits
    rs->update();
    rs->updateBatch();
    EXPECT_EQ(names(), std::string(40, 'x') + ",Bean,Corn");
    rs->moveLast();
    rs->setValue(1, Variant("中文中文中文中文中文a"));  // 21 bytes
    rs->moveFirst();
    // A valid change in another row, there to show that the overlong text in the last row stops
    // this one too.
    rs->setValue(2, Variant("Apricot"));
    rs->update();
    auto e = captured([&] { rs->updateBatch(); });
    EXPECT_EQ(e.description(), "【FNumber】最多只能输入20个字节（一个汉字算2个字节），输入的内容过长。");
    EXPECT_EQ(names(), std::string(40, 'x') + ",Bean,Corn") << "nothing of the batch is written";
    rs->cancelBatch();
    rs->addNew(Variant(SafeArray::of({Variant("FNumber"), Variant("FName")})),
               Variant(SafeArray::of({Variant(std::string(100000, '6')), Variant("Long")})));
    // Only the failure matters here, not which error it is; the count then shows that no row was
    // added.
    EXPECT_NE(captured([&] { rs->updateBatch(); }).number(), 0);
    EXPECT_EQ(count("T_Item"), 3);
}

TEST_F(EditTest, UpdateBatchNeedsTheKeyOfTheBaseTable) {
    // Without FItemID in the select list there is no key to find the changed row by, so
    // updateBatch fails with a message that mentions the key.
    auto rs = openRs("select FNumber, FName from T_Item", ado::adLockBatchOptimistic);
    rs->setValue(1, Variant("x"));
    rs->update();
    auto e = captured([&] { rs->updateBatch(); });
    EXPECT_EQ(e.number(), ado::err::Generic);
    EXPECT_NE(e.description().find("key"), std::string::npos);

    // Joins the table to itself: the key comes from a and the name from b, but both belong to
    // T_Item, so the row with key 1 can be found and updated.
    auto joined = openRs("select a.FItemID, b.FName from T_Item a, T_Item b where a.FItemID = b.FItemID",
                         ado::adLockBatchOptimistic);
    joined->setValue(1, Variant("y"));
    joined->update();
    EXPECT_EQ(errorOf([&] { joined->updateBatch(); }), 0);  // one table behind both columns
    EXPECT_EQ(names(), "y,Bean,Corn");

    // The value is the result of an expression, with no column behind it to write to.
    auto computed = openRs("select upper(FName) as x from T_Item", ado::adLockBatchOptimistic);
    computed->setValue(0, Variant("z"));
    computed->update();
    EXPECT_EQ(errorOf([&] { computed->updateBatch(); }), ado::err::Generic);
}

TEST_F(EditTest, OptimisticLockingWritesEachRowAtUpdate) {
    auto rs = openRs("select FItemID, FNumber, FName, FPrice from T_Item order by FItemID", ado::adLockOptimistic);
    rs->setValue(3, Variant(automation::Currency::fromDouble(9.99)));
    rs->moveNext();  // leaving the row saves it
    EXPECT_DOUBLE_EQ(query("select FPrice from T_Item where FItemID = 1")->value(0).toDouble(), 9.99);
    rs->addNew();
    rs->setValue(1, Variant("F5"));
    rs->setValue(2, Variant("Fig"));
    // Assigns by field name, and the text 1.5 is taken for a money field.
    rs->fields()->letItem(Variant("FPrice"), Variant("1.5"));
    rs->update();
    EXPECT_EQ(count("T_Item"), 4);
    EXPECT_EQ(rs->value("FItemID").toLong(), 4);
    rs->moveFirst();
    // A delete needs no update() under this locking: the count falls from 4 to 3 at once.
    rs->deleteRecords();
    EXPECT_EQ(count("T_Item"), 3);
    // A row the database refuses stays pending with the database's error.
    rs->addNew();
    // FNumber is not null and gets no value, so the insert breaks the constraint in the database.
    rs->setValue(2, Variant("No number"));
    EXPECT_EQ(errorOf([&] { rs->update(); }), ado::err::IntegrityViolation);
    EXPECT_EQ(cn->errors()->item(Variant(0))->sqlState(), "23000");
    EXPECT_EQ(count("T_Item"), 3);
    // A value the field cannot take is refused.
    rs->moveFirst();
    // The conversion fails in setValue itself, unlike the constraint above, which shows only at
    // update.
    EXPECT_EQ(errorOf([&] { rs->setValue(3, Variant("lots")); }), ado::err::DataConversion);
}

}  // namespace
