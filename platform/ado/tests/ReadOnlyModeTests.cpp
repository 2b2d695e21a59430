// A connection opened for reading only ("Mode=Read" or Mode = adModeRead)
// leaves the file exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AdoTestSupport.h"
#include "sqldb/Database.h"

using namespace adotest;

namespace {

std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(ReadOnlyMode, ReadsWithoutTouchingTheFileAndRefusesWrites) {
    TempDir dir;
    // A file in the rollback-journal mode, as another program may leave it:
    // a read-write open would switch it to WAL.
    std::string file = dir.file("shop 100%?.db");
    {
        sqldb::Database db(file);
        db.exec("PRAGMA journal_mode=DELETE");
        db.exec("create table t_Marker (FName text); insert into t_Marker values ('x')");
    }
    const std::string before = bytesOf(file);

    auto byString = std::make_shared<ado::Connection>();
    byString->open("Provider=SQLite;Data Source=" + file + ";Mode=Read");
    auto byProperty = std::make_shared<ado::Connection>();
    byProperty->setMode(ado::adModeRead);
    byProperty->open("Provider=SQLite;Data Source=" + file);
    for (auto& cn : {byString, byProperty}) {
        EXPECT_EQ(cn->mode(), ado::adModeRead);
        EXPECT_EQ(cn->execute("select FName from t_Marker")->fields()->item(automation::Variant(0))->value().toString(),
                  "x");
        EXPECT_NE(errorOf([&] { cn->execute("insert into t_Marker values ('y')"); }), 0);
        cn->close();
    }
    EXPECT_EQ(bytesOf(file), before);

    auto missing = std::make_shared<ado::Connection>();
    EXPECT_NE(errorOf([&] { missing->open("Provider=SQLite;Data Source=" + dir.file("none.db") + ";Mode=Read"); }), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.db"))) << "a read-only open creates nothing";
}
