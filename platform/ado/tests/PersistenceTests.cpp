/*
 * Checks that recordsets and streams come back unchanged after being saved. Recordsets go through
 * a stream or a file and are opened again without a connection, taking their filter and pending
 * changes along; a reconnected copy can then write those changes to the table. Damaged data must
 * be refused with an error and leave the recordset closed. The stream test does the same round
 * trip for text in several character sets and for binary data.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AdoTestSupport.h"
#include "automation/SafeArray.h"

using namespace adotest;
using automation::Variant;

namespace {

class PersistenceTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        exec(
            "create table T_Acct (FAccountID int primary key, FNumber varchar(20) collate TEXTCI, "
            "FName nvarchar(40) collate TEXTCI, FIsBank bit, FBalance decimal(18,2), FOpened datetime, "
            "FSeal varbinary(100))");
        exec("insert into T_Acct values (1, '1001', 'Cash', 0, 10.25, '2024-01-02 03:04:05.006', null)");
        // The value starts with a zero byte, so code that treated it as zero-terminated text would
        // lose it.
        exec("insert into T_Acct values (2, '1002', 'Bank', 1, null, null, ?)", {sqldb::Value::blob({0, 255})});
        exec("insert into T_Acct values (3, '1003', '银行存款', 1, -1.5, '1999-12-31 00:00:00.000', null)");
    }

    // Compares the field descriptions first, then the values row by row, and moves both recordsets
    // to their end. A failed ASSERT leaves only this helper, not the test that called it.
    static void expectSameRows(ado::Recordset& a, ado::Recordset& b) {
        ASSERT_EQ(a.fieldCount(), b.fieldCount());
        for (size_t i = 0; i < a.fieldCount(); ++i) {
            EXPECT_EQ(a.fieldInfo(i).name, b.fieldInfo(i).name);
            EXPECT_EQ(a.fieldInfo(i).type, b.fieldInfo(i).type);
            EXPECT_EQ(a.fieldInfo(i).definedSize, b.fieldInfo(i).definedSize);
        }
        // The loop below watches only the end of a, so equal counts have to be certain before b is
        // moved along with it.
        ASSERT_EQ(a.recordCount(), b.recordCount());
        a.moveFirst();
        b.moveFirst();
        for (; !a.eof(); a.moveNext(), b.moveNext())
            for (size_t i = 0; i < a.fieldCount(); ++i)
                EXPECT_TRUE(a.value(i).sameAs(b.value(i))) << a.fieldInfo(i).name;
    }
};

TEST_F(PersistenceTest, SavedToAStreamAndOpenedAgainWithoutConnection) {
    auto rs = query("select * from T_Acct order by FAccountID");
    auto stream = std::dynamic_pointer_cast<ado::Stream>(automation::CreateObject("ADODB.Stream"));
    rs->save(Variant(stream), ado::adPersistADTG);
    auto copy = std::make_shared<ado::Recordset>();
    // The stream takes the place of the source and no connection is given, so fields and rows can
    // come only from the saved data.
    copy->open(Variant(stream), Variant::missing(), -1, -1, -1);
    EXPECT_TRUE(copy->activeConnection().isNothing());
    expectSameRows(*rs, *copy);
}

TEST_F(PersistenceTest, SavedToAFileWithItsFilterAndPendingChanges) {
    auto rs = openRs("select * from T_Acct order by FAccountID", ado::adLockBatchOptimistic);
    // Index 2 is FName, counted from zero. The update stays pending under the batch lock, so the
    // table still says 'Cash' when the file is saved.
    rs->setValue(2, Variant("Petty cash"));
    rs->update();
    // Only the first account has FIsBank 0, which is why the copy opened below counts one record.
    rs->setFilter(Variant("FIsBank = 0"));
    std::string file = dir.file("accounts.rs");
    rs->save(Variant(file));
    // A recordset that was never opened has nothing to save, and this is reported ahead of the
    // fact that the file exists.
    EXPECT_EQ(errorOf([&] { std::make_shared<ado::Recordset>()->save(Variant(file)); }), ado::err::ObjectClosed);
    // An open recordset gets as far as the file, and an existing file is refused rather than
    // overwritten.
    EXPECT_EQ(errorOf([&] {
                  auto other = query("select 1");
                  other->save(Variant(file));
              }),
              automation::err::FileAlreadyExists);

    auto copy = std::make_shared<ado::Recordset>();
    copy->open(Variant(file), Variant::missing(), {}, {}, ado::adCmdFile);
    EXPECT_EQ(copy->recordCount(), 1);
    EXPECT_EQ(copy->value("FName").toString(), "Petty cash");
    // The value before the change travels with the file too, so the copy still knows which field
    // is pending and what it replaced.
    EXPECT_EQ(copy->originalValue(2).toString(), "Cash");
    EXPECT_EQ(copy->lockType(), ado::adLockBatchOptimistic);
    // Reconnected, the pending change is written back.
    copy->setActiveConnection(Variant(cn));
    // The new query below reads the table itself, which proves that the change went beyond the
    // copy.
    copy->updateBatch();
    EXPECT_EQ(query("select FName from T_Acct where FAccountID = 1")->value(0).toString(), "Petty cash");

    // Cutting the file to 20 bytes leaves a beginning without the rest. Opening it must fail
    // cleanly, with the state still closed.
    std::filesystem::resize_file(file, 20);
    auto broken = std::make_shared<ado::Recordset>();
    EXPECT_EQ(errorOf([&] { broken->open(Variant(file), Variant::missing(), {}, {}, ado::adCmdFile); }),
              ado::err::InvalidArgument);
    EXPECT_EQ(broken->state(), ado::adStateClosed);
}

// A damaged header is refused before anything is allocated by it.
TEST(SavedRecordset, FieldCountBeyondTheDataIsRefused) {
    auto stream = std::make_shared<ado::Stream>();
    stream->setBytes({'R', 'M', 'R', 'S', 'E', 'T', '0', '1', 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0});
    auto rs = std::make_shared<ado::Recordset>();
    EXPECT_EQ(errorOf([&] { rs->open(Variant(stream)); }), ado::err::InvalidArgument);
    EXPECT_EQ(rs->state(), ado::adStateClosed);
}

TEST(Stream, TextRoundTripsInItsCharacterSet) {
    TempDir dir;
    struct Case {
        const char* charset;
        // Sizes are in bytes, for four characters plus CR and LF. "unicode" has a 2-byte mark and
        // 6 characters of 2 bytes, 14 in all; "utf-8" has a 3-byte mark and 3+3+1+1+2 = 10, so 13;
        // "gb2312" has no mark and 2+2+1+1+2 = 8.
        size_t size;
    } cases[] = {{"unicode", 2 + 2 * 6}, {"utf-8", 3 + 10}, {"gb2312", 8}};
    for (const auto& c : cases) {
        ado::Stream s;
        s.setCharset(c.charset);
        s.open();
        s.writeText("卡号ab", ado::adWriteLine);
        EXPECT_EQ(s.size(), static_cast<int32_t>(c.size)) << c.charset;
        std::string file = dir.file(std::string(c.charset) + ".txt");
        s.saveToFile(file);
        // Without an overwrite option a second save to the same name is refused, and the file read
        // back below is that of the first save.
        EXPECT_EQ(errorOf([&] { s.saveToFile(file); }), automation::err::FileAlreadyExists);
        ado::Stream back;
        back.setCharset(c.charset);
        back.open();
        back.loadFromFile(file);
        // Reading a line drops its line end and the mark from the result, yet consumes both, so
        // the stream is at its end afterwards.
        EXPECT_EQ(back.readText(ado::adReadLine), "卡号ab") << c.charset;
        EXPECT_TRUE(back.eos());
    }
    ado::Stream bin;
    bin.setType(ado::adTypeBinary);
    bin.open();
    bin.write(Variant(automation::SafeArray::of({Variant(uint8_t(1)), Variant(uint8_t(2))})));
    // Writing leaves the position behind the last byte, so without this step the read would find
    // nothing.
    bin.setPosition(0);
    auto bytes = bin.read();
    EXPECT_EQ(bytes.arr()->size(), 2u);
    // Text access is tied to the stream's type: a binary stream refuses it, whatever its bytes
    // are.
    EXPECT_EQ(errorOf([&] { bin.readText(); }), ado::err::IllegalOperation);
}

}  // namespace
