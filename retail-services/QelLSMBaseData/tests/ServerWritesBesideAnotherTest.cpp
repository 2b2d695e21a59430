// A shop on the server and another writer beside the program (a tool, a till,
// another program on the same database) whose change has begun and is not
// committed: the base-data tier's save waits for it and then holds its rules
// against what it did.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Errors.h"
#include "RetailTier.h"
#include "ZarGlobal/CDataSource.h"
#include "automation/Error.h"
#include "host/PropertyBag.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"
#include "lumo/Dictionary.h"
#include "testsupport/AnotherWriter.h"
#include "testsupport/HostLogin.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ServerDatabase.h"

namespace {

using automation::byRef;
using automation::Variant;
using testsupport::PgCluster;

class ServerBaseDataBesideAnother : public ::testing::Test {
protected:
    ServerBaseDataBesideAnother() {
        login_ = "ConnectString={" + set_.connectString() +
                 "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;AcctType=SP;SubID=1;UserID=16394;"
                 "UserName=administrator;MachineName=DESK-07;IP=10.1.2.7";
        source_->setDsn(login_);
        testsupport::logInAsTheHost(login_, source_);
    }
    ~ServerBaseDataBesideAnother() override {
        host::PropertyBag::withdraw();
        host::ShareProps::clearCurrent();
        host::ProxyGlobal::instance()->setMonitor(nullptr);
    }

    automation::ObjectPtr opened(int32_t type) {
        auto tier = automation::CreateObject("QelLSMBaseData.BaseDataMaintain");
        tier->let("BaseNumber", std::to_string(type));
        tier->call("GetBaseData", type);
        return tier;
    }

    testsupport::ServerDatabase set_ =
        (RetailTier::registerOnce(),
         testsupport::ServerDatabase::accountSet(
             PgCluster::shared(),
             "insert into T_Pos_Counter (FItemID, FNumber, FName) values (91, '0991', '鞋帽专柜');\n"
             "insert into T_Pos_ShopMan (FSaleId, FSaleName) values ('0091', '周婷');\n"));
    std::string login_;
    std::shared_ptr<ZarGlobal::CDataSource> source_ = std::make_shared<ZarGlobal::CDataSource>();
    testsupport::AnotherWriter other_{PgCluster::shared(), set_.name()};
};

// The edit of a record another writer deleted while the edit window was
// open, its delete begun before the save looked for the record: the save
// waits for it, is told the record is gone, and logs no change.
TEST_F(ServerBaseDataBesideAnother, AnEditOfARecordAnotherWriterIsDeletingIsToldGone) {
    struct Case {
        int32_t type;
        const char* deletion;
        Variant key;
        const char* column;
        const char* told;
    };
    const Case cases[] = {
        {621, R"(DELETE FROM "T_Pos_Counter" WHERE "FItemID" = 91)", Variant(91), "FName", "所要修改的柜台已不存在!"},
        {622, R"(DELETE FROM "T_Pos_ShopMan" WHERE "FSaleId" = '0091')", Variant("0091"), "FSaleName",
         "所要修改的营业员已不存在!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto edited = lumo::Dictionary::create();
        edited->setItem(c.column, "改过的名字");
        edited->setItem("FlagValue", c.key);
        Variant record(edited);
        std::string told = "saved";
        const bool waited = other_.commitsOnceWaitedFor(c.deletion, [&] {
            try {
                opened(c.type)->call("Update", byRef(record));
            } catch (const automation::AutomationError& e) {
                told = e.description();
            }
        });
        EXPECT_TRUE(waited);
        EXPECT_EQ(told, c.told);
    }
    EXPECT_EQ(set_.text("select count(*) from t_HostLog where FDescription like '%修改%'"), "0");
}

}  // namespace
