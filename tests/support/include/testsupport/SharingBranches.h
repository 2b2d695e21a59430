#pragma once
// Branches that share stored-value cards with one head office, as a chain of
// shops has them: head office a database of a throwaway PostgreSQL server
// (server "HQSERVER" in settings of the fixture's own, which a child process
// inherits), each branch's account set a file of its own with its own branch
// number and id ("02" and 12, "03" and 13, ...), each naming head office in
// its "VIP" setting PosSavingServerDb with SVCardShareType 1. Every database
// starts with the same rows, and each branch holds its cards as head
// office's (VIP CardsAlignedSince set), as `init` makes a branch.
//
//   testsupport::SharingBranches chain(testsupport::PgCluster::shared(), 2, rows);
//   logInAsTheHost(chain.loginProperties(0), dataSource);   // a clerk at branch 02
//   chain.headOffice().text("select count(*) from T_Pos_AddMoneyList");
//
// Throws what the server, the engine and the schema throw.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "testsupport/ServerDatabase.h"
#include "testsupport/TemporaryDirectory.h"
#include "testsupport/TestDatabase.h"

namespace testsupport {

class HeadOfficeServerSettings;
class PgCluster;

class SharingBranches {
public:
    SharingBranches(PgCluster& server, int branches, std::string_view rows = {});
    ~SharingBranches();
    SharingBranches(const SharingBranches&) = delete;
    SharingBranches& operator=(const SharingBranches&) = delete;

    int count() const { return static_cast<int>(branches_.size()); }
    // Branch i (from 0): its account set, number and id.
    TestDatabase& branch(int i) { return *branches_.at(static_cast<size_t>(i)); }
    static std::string branchNumber(int i);
    static int branchId(int i);
    // The connection string of branch i's account set, and the login
    // properties of user 16394 there, as the host hands them to the
    // components (a back-office computer "DESK-07" at 10.1.2.7, Simplified
    // Chinese).
    std::string connectString(int i) const;
    std::string loginProperties(int i) const;

    ServerDatabase& headOffice() { return headOffice_; }
    // The value of PosSavingServerDb that every branch holds.
    const std::string& headOfficeSetting() const { return headOfficeSetting_; }

private:
    std::unique_ptr<HeadOfficeServerSettings> settings_;
    std::unique_ptr<TemporaryDirectory> folder_;
    std::vector<std::unique_ptr<TestDatabase>> branches_;
    ServerDatabase headOffice_;
    std::string headOfficeSetting_;
};

}  // namespace testsupport
