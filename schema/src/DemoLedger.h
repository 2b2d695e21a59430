#pragma once

namespace sqldb {
class DbConnection;
}

namespace schema {

// The general-ledger base data of the demo shop that the lookup lists offer:
// a chart of accounts with parent accounts, bank and cash accounts and
// helper codes; unit groups; auxiliary data with groups and fixed entries;
// voucher explanations; the records of a class template (brands) and of a
// custom item class. Account ids 1 to 6 are those the retail set-up refers
// to (payment types, counter fees).
class DemoLedger {
public:
    explicit DemoLedger(sqldb::DbConnection& db) : db_(db) {}
    void write();

private:
    void writeAccounts();
    void writeUnitGroups();
    void writeSubMessages();
    void writeExplanations();
    void writeClassRecords();

    sqldb::DbConnection& db_;
};

}  // namespace schema
