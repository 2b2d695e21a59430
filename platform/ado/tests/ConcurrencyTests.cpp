/*
 * Runs two processes that write to one database file at the same time and checks that no row or
 * counter update is lost. The parent creates the tables and forks; both sides then call writeRows
 * with their own writer number. The child reports through its exit status, and the parent waits
 * for it before counting rows on a new connection.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "AdoTestSupport.h"

using namespace adotest;

namespace {

// Writes `rows` rows, one transaction each, alternating plain statements and
// explicit transactions; returns the number of failures.
int writeRows(const std::string& path, int writer, int rows) {
    int failures = 0;
    auto cn = std::make_shared<ado::Connection>();
    cn->open("Provider=SQLite;Data Source=" + path);
    for (int i = 0; i < rows; ++i) {
        try {
            std::string values = "(" + std::to_string(writer) + ", " + std::to_string(i) + ")";
            if (i % 2 == 0) {
                cn->execute("insert into t_Sale (FWriter, FSeq) values " + values);
            } else {
                cn->beginTrans();
                cn->execute("insert into t_Sale (FWriter, FSeq) values " + values);
                cn->execute("update t_Counter set FValue = FValue + 1");
                cn->commitTrans();
            }
        } catch (const automation::AutomationError&) {
            ++failures;
        }
    }
    return failures;
}

}  // namespace

TEST(Concurrency, TwoProcessesWriteTheSameFileWithoutLosingRows) {
    TempDir dir;
    std::string path = dir.file("shared.db");
    {
        // The block closes this connection before the fork, because an open SQLite connection must
        // not be carried into a child process.
        auto cn = std::make_shared<ado::Connection>();
        cn->open("Provider=SQLite;Data Source=" + path);
        cn->execute("create table t_Sale (FWriter int, FSeq int)");
        cn->execute("create table t_Counter (FValue int)");
        cn->execute("insert into t_Counter values (0)");
    }
    constexpr int kRows = 300;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit skips destructors, so the child does not delete the shared folder while the parent
    // still writes there.
    if (child == 0) _exit(writeRows(path, 2, kRows) == 0 ? 0 : 1);
    int failures = writeRows(path, 1, kRows);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second writer failed";
    EXPECT_EQ(failures, 0);

    auto cn = std::make_shared<ado::Connection>();
    cn->open("Provider=SQLite;Data Source=" + path);
    EXPECT_EQ(cn->execute("select count(*) from t_Sale")->value(0).toLong(), 2 * kRows);
    // Writer 1 yields keys 10000 to 10299 and writer 2 yields 20000 to 20299, so a repeated row
    // would lower the count.
    EXPECT_EQ(cn->execute("select count(distinct FWriter * 10000 + FSeq) from t_Sale")->value(0).toLong(), 2 * kRows);
    // Each writer adds 1 on its odd rows, 150 of 300, so both together reach kRows.
    EXPECT_EQ(cn->execute("select FValue from t_Counter")->value(0).toLong(), kRows);
}
