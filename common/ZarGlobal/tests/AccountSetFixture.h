#pragma once
// A real account set (schema and starting rows, run by the T-SQL engine)
// with a table T_Nest for the tests' rows, a data source registered as the
// object factory's monitor, and a fresh connection to check what was kept.
#include <memory>
#include <string>

#include "ZarGlobal/CDataSource.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "host/DataSourceGlobal.h"
#include "host/ProxyGlobal.h"
#include "testsupport/TestDatabase.h"
#include "tsql/Engine.h"

class AccountSetFixture {
public:
    explicit AccountSetFixture(std::string_view rows = {})
        : database_(makeDatabase(rows)),
          connectString_("Provider=SQLite;Data Source=" + database_.path().string()),
          loginProperties_("ConnectString={" + connectString_ + "};DBMS Name=Microsoft SQL Server;DBMS Version=8;"
                           "LANGUAGE=chs;AcctType=SP;SubID=1;UserID=16394;UserName=administrator") {
        database_.close();
    }

    const std::string& connectString() const { return connectString_; }
    const std::string& loginProperties() const { return loginProperties_; }
    const std::filesystem::path& file() const { return database_.path(); }

    // A connection of its own, opened for this one check.
    std::shared_ptr<ado::Connection> freshConnection() const {
        auto cn = std::make_shared<ado::Connection>();
        cn->open(connectString_);
        return cn;
    }
    // The rows of T_Nest as another connection sees them, in order: "a b".
    std::string keptRows() const {
        auto rs = freshConnection()->execute("select FValue from T_Nest order by FValue");
        std::string kept;
        for (; !rs->eof(); rs->moveNext()) kept += (kept.empty() ? "" : " ") + rs->value(size_t{0}).toString();
        return kept;
    }
    void clearRows() const { freshConnection()->execute("delete from T_Nest"); }

private:
    static testsupport::TestDatabase makeDatabase(std::string_view rows) {
        tsql::installAsDefaultExecutor();
        auto db = testsupport::TestDatabase::accountSet();
        db.run("create table T_Nest (FValue varchar(20) not null)");
        if (!rows.empty()) db.run(rows);
        return db;
    }

    testsupport::TestDatabase database_;
    std::string connectString_;
    std::string loginProperties_;
};

// Registers a new data source as the factory's monitor for a test's lifetime.
class RegisteredDataSource {
public:
    RegisteredDataSource() : source(std::make_shared<ZarGlobal::CDataSource>()) {
        host::ProxyGlobal::instance()->setMonitor(source);
    }
    ~RegisteredDataSource() { host::ProxyGlobal::instance()->setMonitor(nullptr); }
    std::shared_ptr<ZarGlobal::CDataSource> source;
};
