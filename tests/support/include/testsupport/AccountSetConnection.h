#pragma once
// A test account set (TestDatabase::accountSet, made from schema/) reached the
// way components reach theirs: ADO connections, with the T-SQL engine as the
// process's default executor. The test's own rows are a T-SQL text run when
// the set is made; afterwards only ADO connections touch the file.
//
// Use:
//     testsupport::AccountSetConnection set("insert into t_Stock (FItemID, FNumber, FName) values (3, '01', 'A')");
//     set.run("update t_Stock set FName = 'B'");              // on the set's own connection
//     auto other = set.freshConnection();                      // a connection of its own, to check what was kept
//     auto rs = other->execute("select FName from t_Stock");
//
// The file and its folder go with the object; the set's connection is opened
// on first use and closed with the object. Connections from freshConnection()
// are the caller's. Throws what ADO and the engine throw.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "testsupport/TestDatabase.h"

namespace ado {
class Connection;
}

namespace testsupport {

class AccountSetConnection {
public:
    explicit AccountSetConnection(std::string_view rows = {});
    ~AccountSetConnection();
    AccountSetConnection(const AccountSetConnection&) = delete;
    AccountSetConnection& operator=(const AccountSetConnection&) = delete;

    // "Provider=SQLite;Data Source=<file>".
    const std::string& connectString() const { return connectString_; }
    const std::filesystem::path& file() const { return database_.path(); }

    // The set's own connection, open while the object lives.
    const std::shared_ptr<ado::Connection>& connection();
    // A new open connection to the same file.
    std::shared_ptr<ado::Connection> freshConnection() const;
    // Runs a T-SQL text on the set's own connection.
    void run(const std::string& tsql);

private:
    TestDatabase database_;
    std::string connectString_;
    std::shared_ptr<ado::Connection> connection_;
};

}  // namespace testsupport
