// The data source against a real account set: provider facts, procedures,
// column types and the errors of a connection.
#include <gtest/gtest.h>

#include <filesystem>

#include "AccountSetFixture.h"
#include "ErrorNumber.h"
#include "ZarGlobal/Registration.h"
#include "ado/Errors.h"
#include "automation/DynamicObject.h"
#include "automation/Registry.h"

using automation::Variant;
using ZarGlobal::CDataSource;

namespace {

// Gives a test its own account set and a data source already logged in to it. The account is
// declared first because the constructor body needs its login text.
class DataSourceOnAccountSet : public testing::Test {
protected:
    // Type 1000 is added for the case where the parentheses stand in the middle of the type name,
    // followed by more words.
    DataSourceOnAccountSet()
        : account(
              "insert into t_DataTypeInfo (FDataType, FTypeName, FMaxPrecision, FMinScale, FMaxScale, "
              "FActualType, FBindType, FActualSize) values (1000, 'numeric() identity', 38, 0, 38, 131, 131, "
              "null)") {
        source.setDsn(account.loginProperties());
    }
    AccountSetFixture account;
    CDataSource source;
};

TEST_F(DataSourceOnAccountSet, ProviderFactsAreReadOnceAndKept) {
    EXPECT_FALSE(source.existShareProperty("Connected"));
    // The first fact asked for opens the connection and stores the results as shared values, among
    // them Connected and ConnectString. Before that, Connected does not exist.
    EXPECT_FALSE(source.get("DBMSVersion").toString().empty());
    EXPECT_TRUE(source.getShareProperty("Connected").toBool());
    EXPECT_EQ(source.getShareProperty("ConnectString").toString(), account.connectString());
    EXPECT_TRUE(source.get("MultipleResults").toBool());
    EXPECT_TRUE(source.likeEscapeClause());
    EXPECT_TRUE(source.get("IEF").toBool());
    EXPECT_NE(source.get("NumericFunctions").toLong(), 0);
    EXPECT_NE(source.stringFunctions(), 0);
    EXPECT_NE(source.systemFunctions(), 0);
    EXPECT_NE(source.dateTimeFunctions(), 0);
    // The name the login string states, not the provider's.
    EXPECT_EQ(source.dbmsName(), "Microsoft SQL Server");

    EXPECT_TRUE(source.call("ProcSupported", "sp_ObjectInUsed").toBool());
    EXPECT_TRUE(source.procSupported("SP_OBJECTINUSED"));
    EXPECT_FALSE(source.call("IsProcSupported", "sp_Nowhere").toBool());

    // Read once: removing the database changes nothing, also across ChangeDsn.
    const std::string version = source.dbmsVersion();
    // With the file moved away a new read could not succeed, so the answers below must come from
    // the stored values. ChangeDsn is needed before another connect string is accepted; it drops
    // the login but not the facts.
    std::filesystem::rename(account.file(), account.file().string() + ".away");
    source.changeDsn();
    source.setDsn("ConnectString={Provider=SQLite;Data Source=/nonexistent/x.db};UserID=1");
    EXPECT_EQ(source.dbmsVersion(), version);
    EXPECT_TRUE(source.procSupported("sp_ObjectInUsed"));
}

// A failed connection is quiet for facts, which read as empty text, False or 0, but raises for
// procedures, where False would wrongly say that the procedure is absent. Connected stays unset
// after the failure, so a later login can still read everything.
TEST_F(DataSourceOnAccountSet, UnreachableDatabaseGivesEmptyFactsAndRaisesForProcedures) {
    CDataSource lost;
    lost.setDsn("ConnectString={Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/nonexistent/x.mdb};UserID=1");
    EXPECT_EQ(lost.dbmsVersion(), "");
    EXPECT_FALSE(lost.multipleResults());
    EXPECT_EQ(lost.numericFunctions(), 0);
    EXPECT_FALSE(lost.existShareProperty("Connected"));
    EXPECT_NE(errorNumberOf([&] { lost.procSupported("sp_ObjectInUsed"); }), 0);

    // Without login properties there is nothing to connect to.
    CDataSource none;
    EXPECT_EQ(none.dbmsVersion(), "");
    EXPECT_EQ(errorNumberOf([&] { none.procSupported("x"); }), automation::err::ObjectNotSet);

    // A later attempt that can connect succeeds.
    lost.changeDsn();
    lost.setDsn(account.loginProperties());
    EXPECT_TRUE(lost.procSupported("sp_ObjectInUsed"));
}

// The by-reference arguments are both input and output. Scale 40 is cut to the type's maximum of
// 38, precision 18 is also returned as the size, and the caller's variables receive the adjusted
// values.
TEST_F(DataSourceOnAccountSet, ColumnTypesComeFromTheDataTypeTable) {
    Variant precision(18), scale(int16_t(40)), actualType, size, bind;
    EXPECT_EQ(source
                  .call("GetTypeName", 14, automation::byRef(precision), automation::byRef(scale),
                        automation::byRef(actualType), automation::byRef(size), automation::byRef(bind))
                  .toString(),
              "decimal(18,38)");
    EXPECT_EQ(scale.toLong(), 38);
    EXPECT_EQ(actualType.toLong(), 131);
    EXPECT_EQ(size.toLong(), 18);

    // Precision 50 exceeds the maximum of 38: the name comes back empty and the scale keeps its
    // 40, so the empty text is the only sign of refusal. The last three arguments may be left out
    // of a late-bound call.
    precision = Variant(50);
    scale = Variant(int16_t(40));
    EXPECT_EQ(source.call("GetTypeName", 14, automation::byRef(precision), automation::byRef(scale)).toString(), "");
    EXPECT_EQ(scale.toLong(), 40);

    int32_t p = 18, actualSize = 0;
    int16_t s = 0, type = 0, bindType = 0;
    EXPECT_EQ(source.getTypeName(1000, p, s, type, actualSize, bindType), "numeric(18,0) identity");
    // A type without precision resets the caller's precision from 18 to 0 and takes its size of 4
    // from the table.
    EXPECT_EQ(source.getTypeName(3, p, s, type, actualSize, bindType), "int");
    EXPECT_EQ(p, 0);
    EXPECT_EQ(actualSize, 4);

    p = 50;
    s = 0;
    // For this type the requested length is the size: 50 goes in as precision and comes back as
    // the actual size.
    EXPECT_EQ(source.getActualType(200, p, s, actualSize, bindType), 200);
    EXPECT_EQ(actualSize, 50);
    EXPECT_EQ(source.call("GetBindType", 7).toLong(), 135);
    // The whole table was read once and kept as Lumo dictionaries.
    EXPECT_EQ(automation::objectOf(source.getShareProperty("14")).get("Item", "FTypeName").toString(), "decimal");

    // A type the table lacks fails, and is not looked for again.
    EXPECT_NE(errorNumberOf([&] { source.getBindType(999); }), 0);
    // The failed lookup leaves the name 999 among the shared values. The second call must raise
    // again and not take that entry for a usable row.
    EXPECT_TRUE(source.existShareProperty("999"));
    EXPECT_NE(errorNumberOf([&] { source.getBindType(999); }), 0);
}

// An error on the connection counts only if the registered judge says so. With raising requested,
// the first error that counts supplies the number, while the description lists the errors of the
// connection, including those not judged.
TEST_F(DataSourceOnAccountSet, ErrorsOfAConnectionAreJudged) {
    automation::Registry::Override registry;
    int judgesMade = 0;
    std::vector<int32_t> judged;
    registry.add("ZarErrorHandle.CheckADOError", [&] {
        ++judgesMade;
        auto judge = std::make_shared<automation::DynamicObject>("CheckADOError");
        // Warnings (SQLState 01...) do not count.
        judge->on("IsError", [&](std::span<Variant> a) {
            auto& e = automation::objectOf(a[0]);
            judged.push_back(e.get("Number").toLong());
            return Variant(e.get("SQLState").toString().rfind("01", 0) != 0);
        });
        return judge;
    });

    auto cn = account.freshConnection();
    // An empty error list is answered without creating a judge at all.
    EXPECT_FALSE(source.hasADOError(*cn, true));
    EXPECT_EQ(judgesMade, 0);

    // Only a warning is present, so the result is False even though raising was requested.
    cn->errors()->add({0, "Provider", "Changed database context", 5701, "01000"});
    Variant raise(true);
    EXPECT_FALSE(source.call("HasADOError", Variant(cn), automation::byRef(raise)).toBool());
    EXPECT_EQ(judgesMade, 1);

    EXPECT_NE(errorNumberOf([&] { cn->execute("select * from T_NoSuchTable"); }), 0);
    // The failed statement's error has to be the first item, ahead of the warning added next; the
    // check that judging stops early relies on this order.
    const int32_t failure = cn->errors()->items().at(0)->number();
    cn->errors()->add({0, "Provider", "Changed language setting", 5703, "01000"});
    judged.clear();
    EXPECT_TRUE(source.hasADOError(*cn, false));
    EXPECT_EQ(judged, std::vector<int32_t>{failure});  // judged until one counts
    try {
        source.hasADOError(*cn, true);
        FAIL();
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), failure);
        EXPECT_NE(e.description().find("Number:" + std::to_string(failure) + "\r\nSource:"), std::string::npos);
        // The warning was never judged, because the failure before it already counted, yet its
        // text still belongs to the raised description.
        EXPECT_NE(e.description().find("NativeError:5703\r\nSQLState:01000\r\n"), std::string::npos);
    }
}

// When the judge cannot be created, a warning it would have passed over is raised too. The error
// number is then that of the failed creation, 429, and the description opens with it before giving
// the connection's own error.
TEST_F(DataSourceOnAccountSet, WithoutAJudgeEveryErrorCounts) {
    automation::Registry::Override registry;
    registry.remove("ZarErrorHandle.CheckADOError");
    auto cn = account.freshConnection();
    cn->errors()->add({0, "Provider", "Changed database context", 5701, "01000"});
    try {
        source.hasADOError(*cn, true);
        FAIL();
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), automation::err::CannotCreateObject);
        EXPECT_EQ(e.description().rfind("Number:429\r\nDescription:", 0), 0u);
        EXPECT_NE(e.description().find("Changed database context"), std::string::npos);
    }
}

// Runs two saves through a registered class, one that completes and one that raises after its
// insert. Only the first row may be visible to a fresh connection afterwards.
TEST(DataSourceGlobalEndToEnd, AMiddleTierWritesThroughTheRegisteredDataSource) {
    AccountSetFixture account;
    host::ProxyGlobal::instance()->setMonitor(nullptr);
    ZarGlobal::registerClasses();
    automation::Registry::Override registry;
    // A middle-tier class written on this layer.
    class Saver : public automation::Object {
    public:
        const automation::ClassInfo& classInfo() const override {
            static const automation::ClassInfo info = automation::ClassInfo::build<Saver>("Saver", [](auto& c) {
                c.property("TransMode", &Saver::transMode);
                c.method("Save", &Saver::save);
            });
            return info;
        }
        // The unit has to run in a transaction; without one the failing save could not take back
        // its insert.
        int32_t transMode() const { return static_cast<int32_t>(host::TransMode::RequiresTransaction); }
        bool save(const std::string& sDsn, const std::string& value, bool fail) {
            // Stands before the first use of the data source, since the call that opens a unit is
            // also the one that ends it on leaving, by return or by exception.
            automation::CallScope scope(*this, "Save");
            ds_->setDsn(sDsn);
            // Marks the unit failed up front and complete only as the last step, so that any
            // exception in between leaves it to be rolled back.
            ds_->setAbort();
            ds_->connection()->execute("insert into T_Nest (FValue) values ('" + value + "')");
            // The insert has already run here, so only the rollback keeps the row out.
            if (fail) automation::raise(5, "Saver.Save", "failed on purpose");
            ds_->setComplete();
            return true;
        }

    private:
        std::shared_ptr<host::IDataSource> ds_ = host::DataSourceGlobal::instance()->dataSource();
    };
    registry.add("Test.Saver", [] { return std::make_shared<Saver>(); });

    auto saver = host::ProxyGlobal::instance()->create<Saver>("Test.Saver");
    EXPECT_NE(host::ProxyGlobal::instance()->monitor(), nullptr);  // started at first use
    EXPECT_TRUE(saver->save(account.loginProperties(), "kept", false));
    // The save goes by name this time, and its own error number 5 must reach the caller unchanged
    // through the rollback.
    EXPECT_EQ(errorNumberOf([&] { saver->call("Save", account.loginProperties(), "lost", true); }), 5);
    EXPECT_EQ(account.keptRows(), "kept");
    // Both registrations are process-wide and would otherwise carry over into later tests.
    host::ProxyGlobal::instance()->setMonitor(nullptr);
    host::DataSourceGlobal::setStarter(nullptr);
}

}  // namespace
