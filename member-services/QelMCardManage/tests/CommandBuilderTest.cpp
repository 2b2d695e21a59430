/*
 * Runs CommandBuilder against a real in-memory table T and checks each write twice: by the
 * statement text and parameters left in its command, and by counting rows. A test hands over a
 * table name and usually a record with create, describes columns, then calls one of the exec
 * methods. The fixture's own queries and the builder share one connection, so the counts see what
 * the builder wrote.
 */
#include <gtest/gtest.h>

#include "QelMCardManage/CommandBuilder.h"
#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/Parameter.h"
#include "ado/Parameters.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "lumo/Dictionary.h"
#include "tsql/Engine.h"

namespace {

using automation::Variant;
using QelMCardManage::CommandBuilder;

// A data source over one connection whose type information answers every
// type as itself, with the described size.
class OneConnectionSource : public host::IDataSource {
public:
    explicit OneConnectionSource(std::shared_ptr<ado::Connection> cn) : cn_(std::move(cn)) {}
    void setAbort() override {}
    void setComplete() override {}
    std::shared_ptr<host::IParseObject> parseObject() const override { return nullptr; }
    void setDsn(const std::string&) override {}
    std::string connectString() const override { return {}; }
    std::shared_ptr<ado::Connection> connection() override { return cn_; }
    std::shared_ptr<ado::Connection> readConnection() override { return cn_; }
    bool procSupported(const std::string&) override { return false; }
    // Integers report 4 bytes and doubles 8; other types report the described size, so a varchar
    // described with 10 gives 10.
    int16_t getActualType(int32_t dataType, int32_t& precision, int16_t&, int32_t& actualSize,
                          int16_t& bindType) override {
        actualSize = dataType == ado::adInteger ? 4 : dataType == ado::adDouble ? 8 : precision;
        bindType = static_cast<int16_t>(dataType);
        return static_cast<int16_t>(dataType);
    }
    bool hasADOError(ado::Connection&, bool) override { return false; }

private:
    std::shared_ptr<ado::Connection> cn_;
};

class ReducedCommandBuilder : public ::testing::Test {
protected:
    void SetUp() override {
        tsql::installAsDefaultExecutor();
        cn_->open("Provider=SQLite;Data Source=:memory:");
        // T lives only inside this SQLite connection, so each test starts from an empty table, and
        // a builder on another connection would not find it.
        cn_->execute("create table T (A int, B varchar(10), C varchar(10), FCardId varchar(20))");
        cb_.initClassDataEnv(source_);
        // The record has no B, and its FCardId is a column describeABC leaves out; the expected
        // column lists depend on both gaps.
        record_->setItem("A", 1);
        record_->setItem("C", "c-value");
        record_->setItem("FCardId", "7");
    }
    void describeABC() {
        cb_.describField("A", ado::adInteger);
        cb_.describField("B", ado::adVarChar, 10);
        cb_.describField("C", ado::adVarChar, 10);
    }
    // Names come in collection order, which has to match the order of the question marks in the
    // statement.
    std::vector<std::string> parameterNames() {
        std::vector<std::string> names;
        for (const auto& p : cb_.command()->parameters()->items()) names.push_back(p->name());
        return names;
    }
    // The condition is pasted in as it stands, so callers write their own quotes around text.
    int count(const std::string& where) {
        return cn_->execute("select count(*) from T where " + where)->value(size_t{0}).toLong();
    }

    // Must stay declared above source_, whose initializer copies this pointer; members are
    // initialized in declaration order.
    std::shared_ptr<ado::Connection> cn_ = std::make_shared<ado::Connection>();
    std::shared_ptr<OneConnectionSource> source_ = std::make_shared<OneConnectionSource>(cn_);
    std::shared_ptr<lumo::Dictionary> record_ = lumo::Dictionary::create();
    CommandBuilder cb_;
};

TEST_F(ReducedCommandBuilder, InsertWritesTheDescribedColumnsTheRecordHolds) {
    cb_.create("T", record_);
    describeABC();
    // Only columns both described and held by the record are written: B has no value and FCardId
    // no description, which leaves A and C.
    cb_.execInsert("FCardId", "ignored");
    EXPECT_EQ(cb_.command()->commandText(), "INSERT INTO T (A,C) VALUES (?,?)");
    EXPECT_EQ(parameterNames(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(count("A = 1 and C = 'c-value' and B is null"), 1);
}

TEST_F(ReducedCommandBuilder, UpdateSetsTheColumnsOfTheRowWithTheKey) {
    // The row with key 8 is there to show that the update stays within its WHERE clause.
    cn_->execute("insert into T (A, C, FCardId) values (0, 'old', '7'), (0, 'other', '8')");
    cb_.create("T", record_);
    describeABC();
    EXPECT_TRUE(cb_.execUpdate("FCardId", "7"));
    EXPECT_EQ(cb_.command()->commandText(), "UPDATE T SET A=?,C=? WHERE FCardId='7'");
    EXPECT_EQ(count("FCardId = '7' and C = 'c-value'"), 1);
    EXPECT_EQ(count("FCardId = '8' and C = 'other'"), 1);
}

TEST_F(ReducedCommandBuilder, DescriptionsStayForTheNextRecord) {
    cb_.create("T", record_);
    describeABC();
    cb_.execInsert();
    auto second = lumo::Dictionary::create();
    second->setItem("B", "b2");
    // A, B and C are still described from the first round, but this record holds only B, so the
    // statement shrinks to one column.
    cb_.create("T", second);
    cb_.execInsert();
    EXPECT_EQ(cb_.command()->commandText(), "INSERT INTO T (B) VALUES (?)");
    EXPECT_EQ(count("B = 'b2'"), 1);
}

TEST_F(ReducedCommandBuilder, DeleteQuotesTheKeyValue) {
    // Undoubled, the second key is the text x' or '1'='1, the same value the later delete passes.
    cn_->execute("insert into T (FCardId) values ('12'), ('x'' or ''1''=''1')");
    cb_.create("T");
    cb_.execDelete("FCardId", "12");
    EXPECT_EQ(cb_.command()->commandText(), "DELETE FROM T WHERE FCardId='12'");
    EXPECT_EQ(cb_.command()->parameters()->count(), 0);
    EXPECT_EQ(count("1 = 1"), 1);
    // A key holding quotes deletes only its own row.
    cn_->execute("insert into T (FCardId) values ('13')");
    cb_.create("T");
    // Two rows exist here. Were the quotes not doubled, the condition would hold for both and the
    // count would drop to 0 instead of 1.
    cb_.execDelete("FCardId", "x' or '1'='1");
    EXPECT_EQ(count("FCardId = '13'"), 1);
    EXPECT_EQ(count("1 = 1"), 1);
}

TEST_F(ReducedCommandBuilder, WritesWithoutValuesOrColumnsFail) {
    // Without a record the insert must raise ObjectNotSet, even though columns are described.
    cb_.create("T");
    describeABC();
    try {
        cb_.execInsert();
        FAIL() << "no record";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), automation::err::ObjectNotSet);
    }
    auto unrelated = lumo::Dictionary::create();
    // Z is not a described column, so nothing is left to set and the update has to throw.
    unrelated->setItem("Z", 1);
    cb_.create("T", unrelated);
    EXPECT_THROW(cb_.execUpdate("FCardId", "7"), automation::AutomationError) << "a malformed statement";
}

TEST_F(ReducedCommandBuilder, LateBoundCallersUseTheSameMembers) {
    CommandBuilder& cb = cb_;
    // Members are reached by name with Variant arguments, and the size may be left out as in a
    // direct call.
    cb.call("Create", "T", Variant(record_));
    cb.call("DescribField", "A", ado::adInteger);
    cb.call("DescribField", "C", ado::adVarChar, 10);
    cb.call("ExecInsert");
    EXPECT_EQ(count("A = 1 and C = 'c-value'"), 1);
}

}  // namespace
