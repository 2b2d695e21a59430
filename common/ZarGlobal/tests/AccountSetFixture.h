#pragma once
// The shared test account set (testsupport::AccountSetConnection) with a table
// T_Nest for the tests' rows, the login properties that point the data source
// at it, a data source registered as the object factory's monitor, and a
// fresh connection to check what was kept.
#include <memory>
#include <string>

#include "ZarGlobal/CDataSource.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "host/DataSourceGlobal.h"
#include "host/ProxyGlobal.h"
#include "testsupport/AccountSetConnection.h"

class AccountSetFixture {
public:
    explicit AccountSetFixture(std::string_view rows = {})
        : set_("create table T_Nest (FValue varchar(20) not null)\n" + std::string(rows)),
          loginProperties_("ConnectString={" + set_.connectString() +
                           "};DBMS Name=Microsoft SQL Server;DBMS Version=8;"
                           "LANGUAGE=chs;AcctType=SP;SubID=1;UserID=16394;UserName=administrator") {}

    const std::string& connectString() const { return set_.connectString(); }
    const std::string& loginProperties() const { return loginProperties_; }
    const std::filesystem::path& file() const { return set_.file(); }

    // A connection of its own, opened for this one check.
    std::shared_ptr<ado::Connection> freshConnection() const { return set_.freshConnection(); }
    // The rows of T_Nest as another connection sees them, in order: "a b".
    std::string keptRows() const {
        auto rs = freshConnection()->execute("select FValue from T_Nest order by FValue");
        std::string kept;
        for (; !rs->eof(); rs->moveNext()) kept += (kept.empty() ? "" : " ") + rs->value(size_t{0}).toString();
        return kept;
    }
    void clearRows() const { freshConnection()->execute("delete from T_Nest"); }

private:
    testsupport::AccountSetConnection set_;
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
