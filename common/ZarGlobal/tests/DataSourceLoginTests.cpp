/*
 * Checks the login side of the data source, without opening a database. One connect string is
 * fixed by the first SetDsn; later logins may change the user but not the account set, until
 * ChangeDsn clears the login. A refused text leaves the previous properties in force.
 */
#include <gtest/gtest.h>

#include "ErrorNumber.h"
#include "ZarGlobal/CDataSource.h"

using namespace ZarGlobal;
namespace err = automation::err;

TEST(DataSourceLogin, OneAccountSetUntilChangeDsn) {
    CDataSource source;
    // Without a login these members raise, whereas ParseObject just reads as Nothing.
    for (const char* member : {"DBMSName", "IsOracle", "ConnectString", "PropsString"})
        EXPECT_EQ(errorNumberOf([&] { source.get(member); }), err::ObjectNotSet) << member;
    EXPECT_TRUE(source.get("ParseObject").isNothing());

    const std::string first = "ConnectString={Provider=SQLite;Data Source=a.db};DBMS Name=Oracle;UserID=1";
    EXPECT_TRUE(source.call("SetDsn", first).isEmpty());
    auto parsed = source.parse();
    source.setDsn(first);
    EXPECT_EQ(source.parse(), parsed);  // the same text changes nothing

    // The connect string is the same, so another user is accepted and the text is parsed anew.
    const std::string otherUser = "ConnectString={Provider=SQLite;Data Source=a.db};DBMS Name=oracle;UserID=2";
    source.setDsn(otherUser);
    EXPECT_EQ(source.get("PropsString").toString(), otherUser);
    EXPECT_EQ(source.parse()->userID(), 2);
    EXPECT_EQ(source.get("DBMSName").toString(), "oracle");
    // The name is compared with regard to letter case: oracle is not Oracle.
    EXPECT_FALSE(source.isOracle());

    try {
        source.setDsn("ConnectString={Provider=SQLite;Data Source=b.db};UserID=2");
        FAIL();
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), 100);
        EXPECT_EQ(e.source(), "DataSource.SetDsn");
        EXPECT_EQ(e.description(), "多账套操作现在还不支持");
    }
    EXPECT_EQ(source.propsString(), otherUser);
    // A text that does not parse reaches the caller.
    EXPECT_EQ(errorNumberOf([&] { source.setDsn("ConnectString=x;connectstring=y"); }), err::KeyAlreadyAssociated);
    // The duplicate key fails in parsing, before the held login is replaced.
    EXPECT_EQ(source.propsString(), otherUser);

    source.call("ChangeDsn");
    EXPECT_EQ(source.parse(), nullptr);
    source.setDsn("ConnectString={Provider=SQLite;Data Source=b.db};DBMS Name=Oracle;UserID=2");
    EXPECT_EQ(source.get("ConnectString").toString(), "Provider=SQLite;Data Source=b.db");
    EXPECT_TRUE(source.get("IsOracle").toBool());
    EXPECT_EQ(automation::objectOf(source.get("GetParseObject")).get("UserID").toLong(), 2);
}
