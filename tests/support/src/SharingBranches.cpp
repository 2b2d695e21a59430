/*
 * Builds a head office on a PostgreSQL cluster and a number of SQLite branches that share its
 * cards. Head office comes first, because each branch's profile must hold the setting that leads
 * to it. Every branch has its own file, number and id, but gets the same rows as head office. The
 * connect strings then reach a branch by its index, counted from 0.
 */
#include "testsupport/SharingBranches.h"

#include "HeadOfficeServerSettings.h"

namespace testsupport {

// Index 0 gives "02" and index 8 gives "10". Numbers and ids start just after those of
// ShopFixture's branch, "01" with id 11.
std::string SharingBranches::branchNumber(int i) {
    const std::string number = std::to_string(i + 2);
    return number.size() < 2 ? "0" + number : number;
}

int SharingBranches::branchId(int i) { return 12 + i; }

// headOfficeSetting_ is built from settings_ and the name of headOffice_, so the class must
// declare it after both.
SharingBranches::SharingBranches(PgCluster& server, int branches, std::string_view rows)
    : settings_(std::make_unique<HeadOfficeServerSettings>(server)),
      folder_(std::make_unique<TemporaryDirectory>("sharing-branches")),
      headOffice_(ServerDatabase::headOffice(server, rows)),
      headOfficeSetting_(settings_->posSavingServerDb(headOffice_.name())) {
    headOffice_.run("update t_SystemProfile set FValue = '1' where FCategory = 'VIP' and FKey = 'SVCardShareType'");
    for (int i = 0; i < branches; ++i) {
        auto branch = std::make_unique<TestDatabase>(
            TestDatabase::copyOf(DatabaseKind::AccountSet, folder_->path() / ("branch" + branchNumber(i) + ".db")));
        schema::AccountSetOptions options;
        options.branchNumber = branchNumber(i);
        options.branchId = branchId(i);
        schema::applyAccountSetOptions(branch->db(), options);
        // One statement sets both keys: SVCardShareType becomes '1' and PosSavingServerDb takes
        // the bound setting. It is an update, so both rows must already be in the profile.
        branch->db().execute(
            "update t_SystemProfile set FValue = case FKey when 'SVCardShareType' then '1' else ? end where "
            "FCategory = 'VIP' and FKey in ('PosSavingServerDb', 'SVCardShareType')",
            std::vector<sqldb::Value>{headOfficeSetting_});
        if (!rows.empty()) branch->run(rows);
        // Made with head office's rows, as `init` makes a branch: its cards
        // are head office's from the start.
        branch->run(
            "insert into t_SystemProfile (FCategory, FKey, FValue) values ('VIP', 'CardsAlignedSince', "
            "'2024-01-01 00:00:00')");
        branches_.push_back(std::move(branch));
    }
}

// Defined here, where HeadOfficeServerSettings is a complete type, as deleting it through its
// unique_ptr requires.
SharingBranches::~SharingBranches() = default;

// at() throws std::out_of_range for an index without a branch; a negative one becomes a huge
// size_t and throws too.
std::string SharingBranches::connectString(int i) const {
    return "Provider=SQLite;Data Source=" + branches_.at(static_cast<size_t>(i))->path().string();
}

std::string SharingBranches::loginProperties(int i) const {
    return "ConnectString={" + connectString(i) +
           "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;AcctType=SP;SubID=1;UserID=16394;"
           "UserName=user16394;MachineName=DESK-07;IP=10.1.2.7";
}

}  // namespace testsupport
