// The catalogue as its callers reach it, late-bound through "Sorvin123.AcctMgr",
// once in this process and once through the service: the upgrade of a
// fresh "AcctCtl", account sets and companies under the numbering rule with
// their refusals, the caches and who drops them, and one log entry for each
// failure, raised unchanged.
#include <gtest/gtest.h>

#include <cctype>

#include <unistd.h>

#include "AcctCtlFixture.h"
#include "CompanyPassword.h"
#include "ado/Recordset.h"
#include "automation/SafeArray.h"
#include "host/OpenLogins.h"
#include "host/RecordAsRead.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "system/ComputerName.h"

namespace {

using acctctltest::AcctCtlTest;
using acctctltest::errorOf;
using acctctltest::kServerPassword;
using automation::Variant;

// E_INVALIDARG; the cast gives it the sign it has as a 32-bit error number.
constexpr int32_t kInvalidArg = static_cast<int32_t>(0x80070057u);

// The parameter chooses the route: false makes the objects in this process, true reaches them
// through the service. Every test runs both ways and expects the same results, error texts and log
// entries.
class Catalogue : public AcctCtlTest, public ::testing::WithParamInterface<bool> {
protected:
    Catalogue() {
        // The service has to be running before the manager is made, because create looks at it to
        // choose the route.
        if (GetParam()) useService();
        mgr = create("Sorvin123.AcctMgr");
    }

    // Goes by member name, as a late-bound caller does, so a wrong name or argument shows when the
    // test runs and not when it is compiled.
    template <class... A>
    Variant call(std::string_view member, A&&... args) {
        return mgr->call(member, std::forward<A>(args)...);
    }
    // One column of every row of a recordset the catalogue handed out.
    static std::vector<std::string> column(const Variant& recordset, const char* name) {
        // EXPECT_TRUE reports a wrong object but does not stop the function, so the lines below
        // test the pointer again.
        auto rs = std::dynamic_pointer_cast<ado::Recordset>(recordset.toObject());
        EXPECT_TRUE(rs);
        std::vector<std::string> values;
        // Moving in a recordset without rows is an error in ADO, so the count is asked first.
        if (rs && rs->recordCount() > 0) rs->moveFirst();
        for (; rs && !rs->eof(); rs->moveNext()) values.push_back(rs->value(name).toString());
        return values;
    }
    int32_t addCompany(const std::string& number, const std::string& name, const std::string& password) {
        return call("AddCompany",
                    Variant(dictionary(
                        {{"FNumber", Variant(number)}, {"FName", Variant(name)}, {"FPassword", Variant(password)}})))
            .toLong();
    }
    // The connection string and "given-secret" are passed on purpose: tests look for them
    // afterwards in the table and in the log. The answer is the node number, not the id of the
    // account set.
    int32_t addAccount(const std::string& number, int32_t node = 0) {
        return call("AddAccount", number, "账套 " + number, "Provider=SQLOLEDB.1;Password=given", node, 1, ".", "sa",
                    "given-secret", "DB" + number, "4.0")
            .toLong();
    }
    int32_t companyCount() { return count("select count(*) from t_ad_Company"); }
    int32_t accountCount() { return count("select count(*) from t_ad_xwaccount_gl"); }

    automation::ObjectPtr mgr;
};

// Names the two runs, so a failure shows which route it came by.
INSTANTIATE_TEST_SUITE_P(, Catalogue, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ThroughTheService" : "InProcess"; });

// The first call that needs the database starts the upgrade; what follows checks the version
// reached, the tables, the initial rows and the log notes of the run.
TEST_P(Catalogue, TheFirstConnectionUpgradesAFreshCatalogueToVersion16) {
    EXPECT_TRUE(call("CheckAccount", "", "").toBool());
    EXPECT_EQ(value("select FValue from t_ad_SystemProfile where FKey = 'Version' and FCategory = 'Base'"), "1.6");
    EXPECT_EQ(call("GetProfile", "Version").toString(), "1.6");
    EXPECT_EQ(value("select FValue from t_ad_SystemProfile where FKey = 'CheckAcct'"), "0");
    EXPECT_EQ(column(call("GetDBMSList"), "FVersion"), std::vector<std::string>{"2000"});
    // object_id answers NULL for a name the database does not know, and value turns that into the
    // text "NULL".
    for (const char* table : {"t_ad_Company", "t_Users", "t_Objects", "t_Purviews", "t_UserWarrant",
                              "t_AutoBKSchemeMaster", "t_AutoBKSchemeDetail", "t_AutoBKLog"})
        EXPECT_NE(value(std::string("select object_id('") + table + "')"), "NULL") << table;
    EXPECT_EQ(value("select FLevel from t_ad_xwaccount_gl where FAcctNumber = 'RETAIL'"), "1");
    EXPECT_EQ(value("select FName + '/' + FType from t_Users where FUserID = 1"), "Admin/s");
    EXPECT_EQ(count("select count(*) from t_Objects"), 4);
    EXPECT_EQ(count("select count(*) from t_Purviews"), 39);
    EXPECT_EQ(value("select FName from t_Purviews where FPurviewID = 22"), "创建集团管理账套");
    EXPECT_EQ(value("select FParentPurviewID from t_Purviews where FPurviewID = 4002"), "4");
    EXPECT_EQ(value("select FParentPurviewID from t_Purviews where FPurviewID = 37"), "0");
    EXPECT_EQ(value("select FAccessMask from t_UserWarrant where FUserID = 1 and FAcctID = 0 and FObjectID = 4"),
              "131070");
    // One sum stands for all the rows of the objects below 4: 126 + 14 + 8190 = 8330. The row of
    // object 4 is checked just above.
    EXPECT_EQ(count("select sum(FAccessMask) from t_UserWarrant where FObjectID < 4"), 126 + 14 + 8190);
    // Once per process: another facade does not run it again.
    create("Sorvin123.AcctMgr")->call("GetDBMSList");
    std::string text = log();
    for (const char* version : {"1.1", "1.2", "1.3", "1.4", "1.5", "1.6"}) {
        std::string note = std::string("[INFO] Execute upgrade SQL scripts for V") + version + " ...";
        // First and last position are equal when the note stands once, but also when it is missing
        // and both are npos; the next check rules out the second case.
        EXPECT_EQ(text.find(note), text.rfind(note)) << version;
        EXPECT_NE(text.find(note), std::string::npos) << version;
    }
}

// Follows companies through adding, changing, reading and deleting, with the refusals of each
// step. Later steps rely on the rows of earlier ones, so their order matters.
TEST_P(Catalogue, CompaniesFollowTheNumberingRuleWithTheirRefusals) {
    int32_t head = addCompany("01", "总部", "s3cret");
    int32_t east = addCompany("01.02", "华东", "pw");
    // Level and parent are read as one text: "01" has level 1 and no parent, "01.02" has level 2
    // and the id of "01".
    EXPECT_EQ(value("select cast(FLevel as varchar) + '/' + cast(FParentID as varchar) from t_ad_Company where FID = " +
                    std::to_string(head)),
              "1/0");
    EXPECT_EQ(value("select cast(FLevel as varchar) + '/' + cast(FParentID as varchar) from t_ad_Company where FID = " +
                    std::to_string(east)),
              "2/" + std::to_string(head));
    // The stored text must not hold the password as typed, yet the check has to accept it.
    std::string stored = value("select FPassWord from t_ad_Company where FNumber = '01'");
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);
    EXPECT_TRUE(Sorvin123::CheckCompanyPassword(stored, "s3cret"));

    int32_t before = companyCount();
    // The number "02" is free; the repeated name alone brings the refusal.
    auto duplicate = errorOf([&] { addCompany("02", "总部", "x"); });
    EXPECT_EQ(duplicate.number, 5);
    EXPECT_EQ(duplicate.source, "QelSvrmgr.AcctMgrImpl");
    EXPECT_EQ(duplicate.description, "公司代码或名称重复!");
    // "3.1" would need a company "3", which was not added.
    auto orphan = errorOf([&] { addCompany("3.1", "无上级", "x"); });
    EXPECT_EQ(orphan.number, 5);
    EXPECT_EQ(orphan.description, "没有对应的上级公司!");
    // Neither refusal left a row behind, and each wrote one log entry.
    EXPECT_EQ(companyCount(), before);
    EXPECT_EQ(logEntries("AcctMgr::AddCompany()"), 2);

    // The demonstration company keeps its password; its name may change.
    int32_t demo = addCompany("SAM01", "演示公司", "demo");
    // The password in the dictionary brings the refusal; the same change with the name alone goes
    // through just below.
    auto changed = errorOf([&] {
        call("ModifyCompany", demo, Variant(dictionary({{"FName", Variant("演示")}, {"FPassword", Variant("new")}})));
    });
    EXPECT_EQ(changed.number, 5);
    EXPECT_EQ(changed.source, "QelSvrmgr");
    EXPECT_EQ(changed.description, "演示用的公司密码不允许更改!");
    EXPECT_EQ(call("ModifyCompany", demo, Variant(dictionary({{"FName", Variant("演示")}}))).toLong(), demo);
    EXPECT_EQ(value("select FName from t_ad_Company where FNumber = 'SAM01'"), "演示");

    // The caller's dictionary gets what the catalogue filled in, also across processes.
    auto dict = dictionary({{"FName", Variant("总部二")}});
    EXPECT_EQ(call("ModifyCompany", head, Variant(dict)).toLong(), head);
    // The same object that was passed to the call, so this shows the values came back into the
    // caller's own dictionary even when the call went through the service.
    auto& d = static_cast<lumo::Dictionary&>(*dict);
    // The dictionary had no password; the catalogue added the current one to it.
    EXPECT_EQ(d.item("FPassword").toString(), "s3cret");
    // Number and level were not given and keep their values, while the name is the new one.
    EXPECT_EQ(value("select FNumber + '/' + FName + '/' + cast(FLevel as varchar) from t_ad_Company where FID = " +
                    std::to_string(head)),
              "01/总部二/1");

    EXPECT_EQ(column(call("GetCompanyInfo", "01"), "FName"), std::vector<std::string>{"总部二"});
    // The quotes are part of the number looked for, and no company has it. Read as SQL, the
    // condition would hold for existing rows and the column would not be empty.
    EXPECT_TRUE(column(call("GetCompanyInfo", "01' or '1'='1"), "FName").empty());

    // Delete by number (quotes kept to the value) or by id; nothing to delete answers False.
    addCompany("O'Brien", "引号公司", "q");
    EXPECT_TRUE(call("DeleteCompany", Variant(dictionary({{"FNumber", Variant("O'Brien")}}))).toBool());
    // The row is gone by now, which answers False and raises nothing.
    EXPECT_FALSE(call("DeleteCompany", Variant(dictionary({{"FNumber", Variant("O'Brien")}}))).toBool());
    // The id and the number name two different companies. The id decides: the demonstration
    // company is deleted and "01" is still there.
    EXPECT_TRUE(
        call("DeleteCompany", Variant(dictionary({{"FID", Variant(demo)}, {"FNumber", Variant("01")}}))).toBool());
    EXPECT_EQ(value("select count(*) from t_ad_Company where FNumber = '01'"), "1");
    // A dictionary with neither id nor number is an error, unlike one whose company does not
    // exist.
    auto nothing = errorOf([&] { call("DeleteCompany", Variant(dictionary({}))); });
    EXPECT_EQ(nothing.description, "没有可删除的公司数据!");
    // A vector is an object but no dictionary, which gives error 13, type mismatch.
    auto notADictionary = errorOf([&] { call("DeleteCompany", Variant(lumo::Vector::create())); });
    EXPECT_EQ(notADictionary.number, 13);
    // The two raised errors count; the False answer above left no entry.
    EXPECT_EQ(logEntries("AcctMgr::DeleteCompany()"), 2);
}

// The password is checked in each state the catalogue can be in: no list remembered yet, list
// remembered, and password changed since. The near misses are tried in all three.
TEST_P(Catalogue, ACompanysAccountSetsAreHandedOutOnlyForItsPassword) {
    // Texts near the password, each refused: another case, a part of it, none, a longer one.
    auto refusedNear = [&](const std::string& company, const std::string& password, const char* when) {
        // For "n3w" the texts are "N3W", "n3", "n", "", "n3w!" and " n3w". The password needs a
        // lower-case letter and at least two characters; otherwise one of them would be the
        // password itself and be accepted. toupper takes the value of an unsigned char, hence the
        // cast.
        std::string upper = password;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const std::string& typed : {upper, password.substr(0, password.size() - 1), password.substr(0, 1),
                                         std::string(), password + "!", " " + password})
            EXPECT_EQ(errorOf([&] { call("GetCompanyAcctList", company, typed); }).description, "密码有误!")
                << when << ": '" << typed << "'";
    };
    // The numbers are chosen to sit close together: "011" begins with "01" but is no part of it,
    // and "0_" would match both if "_" were taken as a wildcard.
    addCompany("01", "总部", "s3cret");
    addCompany("011", "其他", "y");
    addCompany("0_", "通配", "x");
    addAccount("01.001");
    addAccount("011.001");
    // An account set numbered like the company itself, without a dot; it must not appear in the
    // company's list.
    addAccount("01");
    using List = std::vector<std::string>;
    EXPECT_EQ(column(call("GetCompanyAcctList", "01", "s3cret"), "FAcctNumber"), List{"01.001"});
    // "_" in a company number widens nothing.
    EXPECT_EQ(column(call("GetCompanyAcctList", "0_", "x"), "FAcctNumber"), List{});

    // The password of "011" is "y", so this refusal is about case alone.
    auto wrong = errorOf([&] { call("GetCompanyAcctList", "011", "Y"); });
    EXPECT_EQ(wrong.number, 5);
    EXPECT_EQ(wrong.source, "QelSvrmgr.modCacheAccess");
    EXPECT_EQ(wrong.description, "密码有误!");
    // An unknown company is refused with a text of its own, before any question of the password.
    EXPECT_EQ(errorOf([&] { call("GetCompanyAcctList", "99", ""); }).description, "该公司代码不存在!");
    EXPECT_EQ(logEntries("AcctMgr::GetCompanyAcctList()"), 2);

    // The list and the accepted password are remembered (a hash of it, never the text)...
    EXPECT_EQ(column(call("GetCompanyAcctList", "01", "s3cret"), "FAcctNumber"), List{"01.001"});
    // The list for "01" is remembered at this point, and the comparison with the remembered
    // password heeds case as well.
    EXPECT_EQ(errorOf([&] { call("GetCompanyAcctList", "01", "S3CRET"); }).description, "密码有误!");
    // ... until the password changes: then the database's password decides.
    int32_t id = count("select FID from t_ad_Company where FNumber = '01'");
    // From here the old password must fail although it was accepted and remembered before.
    call("ModifyCompany", id, Variant(dictionary({{"FPassword", Variant("n3w")}})));
    EXPECT_EQ(errorOf([&] { call("GetCompanyAcctList", "01", "s3cret"); }).description, "密码有误!");
    EXPECT_EQ(column(call("GetCompanyAcctList", "01", "n3w"), "FAcctNumber"), List{"01.001"});

    refusedNear("01", "n3w", "remembered");
    // The first time, before any list is remembered, and after the password changed.
    addCompany("02", "分部", "p4ss");
    // Nobody has asked for the list of "02" yet, so these refusals come without anything
    // remembered.
    refusedNear("02", "p4ss", "first");
    // Back to the first password, so the near misses run straight after a change.
    call("ModifyCompany", id, Variant(dictionary({{"FPassword", Variant("s3cret")}})));
    refusedNear("01", "s3cret", "changed");
    // The refusals have not spoiled the entry: the right password still opens the list.
    EXPECT_EQ(column(call("GetCompanyAcctList", "01", "s3cret"), "FAcctNumber"), List{"01.001"});

    // This name gives the account sets at the top level, those without a dot in their number, and
    // needs no password; an empty name gives them all, in order of number.
    EXPECT_EQ(column(call("GetCompanyAcctList", "nonecompany", ""), "FAcctNumber"), (List{"01", "RETAIL"}));
    EXPECT_EQ(column(call("GetCompanyAcctList", "", ""), "FAcctNumber"), (List{"01", "01.001", "011.001", "RETAIL"}));
}

// Covers adding and changing account sets with a look at what reaches the table: passwords and
// connection strings given by the caller must not, and a refused call must leave no row.
TEST_P(Catalogue, AccountSetsAreAddedAndChangedWithoutStoringSecrets) {
    EXPECT_EQ(addAccount("5", 5), 5);
    EXPECT_EQ(addAccount("3", 3), 5);  // the largest node of the table
    // Seven columns in one text, divided by bars: connection string and password are empty, the
    // user is "sa", company and description are one space, the creator is empty. The time needs
    // isnull, since adding NULL to a text makes the whole NULL.
    EXPECT_EQ(value("select FConnectString + '|' + FSysPwd + '|' + FSysUser + '|' + FCompanyName + '|' + "
                    "FDescription + '|' + FCreator + '|' + isnull(convert(varchar, FCreateTime, 120), 'NULL') "
                    "from t_ad_xwaccount_gl where FAcctNumber = '5'"),
              "||sa| | ||NULL");
    // The longer form also takes company, description, creator and creation time, and the last two
    // are stored as given.
    call("AddAccountEx", "6", "六", "", 0, 1, ".", "sa", "", "DB6", "4.0", "公司", "说明", "demo",
         "2026-07-01 08:30:00");
    EXPECT_EQ(value("select FCreator + '|' + convert(varchar, FCreateTime, 120) from t_ad_xwaccount_gl where "
                    "FAcctNumber = '6'"),
              "demo|2026-07-01 08:30:00");
    int32_t before = accountCount();
    // "9.001" needs a company "9", and there is none.
    EXPECT_EQ(errorOf([&] { addAccount("9.001"); }).description, "没有对应的上级公司!");
    // "no date" cannot be turned into a date, which gives error 13 and no new row.
    EXPECT_EQ(errorOf([&] {
                  call("AddAccountEx", "8", "八", "", 0, 1, ".", "sa", "", "DB8", "4.0", " ", " ", "", "no date");
              }).number,
              13);
    EXPECT_EQ(accountCount(), before);
    // Each member logs under its own label, so the two failures are counted apart.
    EXPECT_EQ(logEntries("AcctMgr::AddAccount()"), 1);
    EXPECT_EQ(logEntries("AcctMgr::AddAccountEx()"), 1);

    int32_t id = count("select FAcctID from t_ad_xwaccount_gl where FAcctNumber = '5'");
    // One optional argument is left out and the other is blank; company and description are both
    // empty afterwards.
    EXPECT_EQ(call("UpdateAccount", id, "5", "五", "Provider=SQLOLEDB.1;Password=given", 2, 1, ".", "sa",
                   "given-secret", "DB5", "4.1", Variant::missing(), "   ")
                  .toLong(),
              0);
    // Six columns, five bars: the name is new, the next four are empty and no backup time is set.
    // The connection string and password given above were not stored.
    EXPECT_EQ(
        value("select FAcctName + '|' + FConnectString + '|' + FSysPwd + '|' + FCompanyName + '|' + FDescription "
              "+ '|' + isnull(convert(varchar, FBackupTime, 120), 'NULL') from t_ad_xwaccount_gl where FAcctID = " +
              std::to_string(id)),
        "五|||||NULL");
    // An id without a row answers 0 like a change that worked, so the answer does not tell whether
    // a row was found.
    EXPECT_EQ(call("UpdateAccount", 9999, "5", "x", "", 0, 1, ".", "sa", "", "x", "x").toLong(), 0);
    EXPECT_TRUE(call("DelAccount", id).isEmpty());
    // The account set has just been deleted; its name is then an empty text, not an error.
    EXPECT_EQ(call("GetAccountName", id).toString(), "");
    // By now the log holds the entries of the failed calls above, one of which was given a
    // password, so this covers failures too.
    EXPECT_EQ(log().find(kServerPassword), std::string::npos);
    EXPECT_EQ(log().find("given-secret"), std::string::npos);
}

// What the catalogue stores keeps to its columns: a database type is one
// of the types the catalogue lists, a profile's value holds no control
// character. A refusal names the field and writes nothing.
TEST_P(Catalogue, AValueItsColumnCannotHoldIsRefusedNamingTheField) {
    addAccount("5");
    const int32_t id = count("select FAcctID from t_ad_xwaccount_gl where FAcctNumber = '5'");
    const int32_t before = accountCount();
    EXPECT_EQ(errorOf([&] { call("AddAccount", "6", "六", "", 0, 999, ".", "sa", "", "DB6", "4.0"); }).description,
              "【数据库类型】“999”不存在。");
    EXPECT_EQ(
        errorOf([&] { call("UpdateAccount", id, "5", "五", "", 0, 999, ".", "sa", "", "DB5", "4.1"); }).description,
        "【数据库类型】“999”不存在。");
    EXPECT_EQ(accountCount(), before);
    // The refused call also carried another name. Finding the old name with the old type shows
    // that the whole change was dropped, not just the type.
    EXPECT_EQ(value("select FAcctName + '|' + convert(varchar, FDBType) from t_ad_xwaccount_gl where FAcctID = " +
                    std::to_string(id)),
              "账套 5|1");

    // Stores a value first, so the check at the end can show that the refusal left it alone.
    call("SetProfile", "Shop", "Base", "ab");
    // The length 3 is given because a text built from the literal alone would end at the zero
    // character and pass as "a".
    EXPECT_EQ(errorOf([&] { call("SetProfile", "Shop", "Base", std::string("a\0b", 3)); }).description,
              "【参数值】不能输入控制字符（U+0000），保存不了。");
    // The length is compared as well, so a character that does not show in the text would still be
    // noticed.
    EXPECT_EQ(value("select FValue + '|' + convert(varchar, len(FValue)) from t_ad_SystemProfile where FKey = 'Shop'"),
              "ab|2");
}

// The fixture's row for "RETAIL" holds "stored" and "stored-secret", yet the answers must carry
// the login from the property bag and the server from the cache.
TEST_P(Catalogue, ReadersBuildConnectionsFromTheServerLogin) {
    int32_t shop = shopAcctId();
    const std::string connect = std::string("Provider=SQLOLEDB.1;User ID=sa;Password=") + kServerPassword +
                                ";Data Source=.;Initial Catalog=RETAIL";
    Variant info = call("GetAccountInfo", shop);
    EXPECT_EQ(column(info, "FConnectString"), std::vector<std::string>{connect});
    EXPECT_EQ(column(info, "FSysUser"), std::vector<std::string>{"sa"});
    EXPECT_EQ(column(info, "FSysPwd"), std::vector<std::string>{kServerPassword});
    EXPECT_EQ(column(info, "FCompanyName"), std::vector<std::string>{"零售门店"});
    // An unknown id gives a recordset without rows, not an error.
    EXPECT_TRUE(column(call("GetAccountInfo", 9999), "FSysPwd").empty());
    EXPECT_EQ(call("GetAccountName", shop).toString(), "零售门店");

    // The connection string holds semicolons of its own, and the braces set it apart from the
    // properties that follow.
    EXPECT_EQ(call("GetSuperPropString", shop).toString(),
              "ConnectString={" + connect +
                  "};UserName=administrator;UserID=16394;DBMS Name=Microsoft SQL Server;DBMS Version=2000;"
                  "SubID=super;AcctType=gy;Setuptype=industry");
    // Here an unknown id does raise, unlike in GetAccountInfo and GetAccountName.
    auto missing = errorOf([&] { call("GetSuperPropString", 9999); });
    EXPECT_EQ(missing.number, kInvalidArg);
    EXPECT_EQ(missing.source, "QelSvrmgr.AcctMgrImpl");
    EXPECT_EQ(missing.description, "Account #9999 not exists!");
    EXPECT_EQ(logEntries("AcctMgr::GetSuperPropString()"), 1);
    // The answers above contain the server password; the log, with its entry for the failure, must
    // not.
    EXPECT_EQ(log().find(kServerPassword), std::string::npos);
}

// ExecuteAcctSql changes tables without telling the caches, which lets the test see what is
// remembered. Each part fills a cache, changes the table behind it, finds the old answer, and then
// has a writer or an explicit call drop it.
TEST_P(Catalogue, TheWritersDropTheCachesTheReadersKeep) {
    using List = std::vector<std::string>;
    EXPECT_TRUE(call("CheckAccount", "", "").toBool());
    // The answer is the number of rows affected; the fixture's "RETAIL" was the only one.
    EXPECT_EQ(call("ExecuteAcctSql", "delete from t_ad_xwaccount_gl").toLong(), 1);
    call("RefreshAcctCache");
    // With no account set left, the check answers False. This and the next line also fill the
    // caches with the empty state.
    EXPECT_FALSE(call("CheckAccount", "", "").toBool());
    EXPECT_EQ(column(call("GetCompanyAcctList", "NoneCompany", ""), "FAcctNumber"), List{});
    // The count and the top-level list stay cached while the table changes
    // behind the catalogue...
    call("ExecuteAcctSql", "insert into t_ad_xwaccount_gl (FAcctNumber, FAcctName, FDBType) values ('X', 'X', 1)");
    EXPECT_FALSE(call("CheckAccount", "", "").toBool());
    EXPECT_EQ(column(call("GetCompanyAcctList", "NoneCompany", ""), "FAcctNumber"), List{});
    // ... until a writer of account sets drops it.
    addAccount("7");
    EXPECT_TRUE(call("CheckAccount", "", "").toBool());
    // Row "X", inserted behind the cache earlier, appears together with "7", because the list is
    // read anew and not merely added to.
    EXPECT_EQ(column(call("GetCompanyAcctList", "NoneCompany", ""), "FAcctNumber"), (List{"7", "X"}));
    // Deleting drops the remembered list as adding does.
    call("DelAccount", count("select FAcctID from t_ad_xwaccount_gl where FAcctNumber = '7'"));
    EXPECT_EQ(column(call("GetCompanyAcctList", "NoneCompany", ""), "FAcctNumber"), List{"X"});

    // An empty list is remembered too, so the next step shows that AddCompany drops it.
    EXPECT_EQ(column(call("GetCompanyList"), "FNumber"), List{});
    addCompany("01", "总部", "");
    EXPECT_EQ(column(call("GetCompanyList"), "FNumber"), List{"01"});
    call("ExecuteAcctSql", "delete from t_ad_Company");
    // The table is empty by now; the answer is the remembered list, which lasts until its category
    // is cleared.
    EXPECT_EQ(column(call("GetCompanyList"), "FNumber"), List{"01"});
    call("ClearCache", "CompanyInfo");
    EXPECT_EQ(column(call("GetCompanyList"), "FNumber"), List{});
    // Each caller's copy starts at its first row, however far another read.
    addCompany("02", "二", "");
    auto first = std::dynamic_pointer_cast<ado::Recordset>(call("GetCompanyList").toObject());
    first->moveNext();
    EXPECT_EQ(column(call("GetCompanyList"), "FNumber"), List{"02"});
}

// Profiles are read through a cache that direct statements do not touch, and statements go to the
// database as the caller wrote them. The last part makes members fail and counts the entries under
// each label.
TEST_P(Catalogue, ProfilesAreCachedAndStatementsRunAsGiven) {
    // The answer is False although the value is stored, so a caller must not take it for the
    // outcome.
    EXPECT_FALSE(call("SetProfile", "Shop", "Base", "一").toBool());
    EXPECT_FALSE(call("SetProfile", "Shop", "Base", "二").toBool());
    // The second save replaced the first value instead of adding a row.
    EXPECT_EQ(count("select count(*) from t_ad_SystemProfile where FKey = 'Shop'"), 1);
    EXPECT_EQ(call("GetProfile", "Shop").toString(), "二");
    // An absent value with no default is remembered as empty.
    EXPECT_EQ(call("GetProfile", "Later", "Misc").toString(), "");
    // Each parameter is an inner array that ends in its value, and the arrays follow the order of
    // the question marks. The answer 1 is the one row inserted.
    EXPECT_EQ(call("ExecuteAcctSql", "insert into t_ad_SystemProfile (FKey, FCategory, FValue) values (?, ?, ?)",
                   Variant(automation::SafeArray::of(
                       {Variant(automation::SafeArray::of({Variant(202), Variant(80), Variant("Later")})),
                        Variant(automation::SafeArray::of({Variant(202), Variant(80), Variant("Misc")})),
                        Variant(automation::SafeArray::of({Variant(202), Variant(255), Variant("set")}))})))
                  .toLong(),
              1);
    // The row exists now, but the empty answer remembered earlier still stands until the cache is
    // cleared.
    EXPECT_EQ(call("GetProfile", "Later", "Misc").toString(), "");
    call("ClearCache", "SvrProfile");
    EXPECT_EQ(call("GetProfile", "Later", "Misc").toString(), "set");
    EXPECT_EQ(call("GetProfile", "None", "Misc", "dflt").toString(), "dflt");

    EXPECT_EQ(
        column(call("ExecuteAcctSelectSql", "select FValue from t_ad_SystemProfile where FKey = 'Later'"), "FValue"),
        std::vector<std::string>{"set"});
    auto bad = errorOf([&] { call("ExecuteAcctSelectSql", "select * from no_such_table"); });
    // The number is the database's own, so the test asks just for one that is not zero.
    EXPECT_NE(bad.number, 0);
    EXPECT_EQ(logEntries("AcctMgr::ExecuteAcctSelectSql()"), 1);
    // The caller's statement fails as the caller's; the columns' upgrade
    // adds nothing that is there already, and fails only for a reason.
    Variant statement("update no_such_table set a = 1");
    // The statement is passed by reference, which would let the member write to it; the next line
    // shows that it did not.
    EXPECT_NE(errorOf([&] { call("ModifyCompany2", automation::byRef(statement)); }).number, 0);
    EXPECT_EQ(statement.toString(), "update no_such_table set a = 1");
    EXPECT_NO_THROW(call("UpdateAccountFile"));
    EXPECT_NO_THROW(call("ClearCache", "NoSuchCategory"));
    EXPECT_EQ(logEntries("AcctMgr::ModifyCompany2()"), 1);
    // The successful run above left no entry, which makes the single entry after the next failure
    // meaningful.
    EXPECT_EQ(logEntries("AcctMgr::UpdateAccountFile()"), 0);
    // Without its table the columns' upgrade has nothing to work on and must raise.
    call("ExecuteAcctSql", "drop table t_ad_xwaccount_gl");
    EXPECT_NE(errorOf([&] { call("UpdateAccountFile"); }).number, 0);
    EXPECT_EQ(logEntries("AcctMgr::UpdateAccountFile()"), 1);
}

// A setting saved over the value the caller read: another caller's save
// since is refused by its cause and writes nothing, and the value read again
// is the one stored; "" stands for a setting not stored yet.
TEST_P(Catalogue, AProfileSavedOverWhatWasReadRefusesAnotherCallersSaveSince) {
    // Reads "0" as both callers know it, and leaves it remembered in the cache for the check
    // further down.
    EXPECT_EQ(call("GetProfile", "CheckAcct").toString(), "0");
    auto other = create("Sorvin123.AcctMgr");
    // The last argument is the value the caller read before. It still matches, so "2" is stored.
    other->call("SetProfile", "CheckAcct", "Base", "2", "0");
    // This caller also read "0", which is no longer what is stored, so its "1" is refused.
    const auto refused = errorOf([&] { call("SetProfile", "CheckAcct", "Base", "1", "0"); });
    EXPECT_EQ(refused.number, host::RecordChangedError);
    EXPECT_EQ(refused.description, host::RecordChangedText);
    EXPECT_EQ(value("select FValue from t_ad_SystemProfile where FKey = 'CheckAcct'"), "2");
    // Must be the stored "2" and not the "0" remembered at the start; a caller could not otherwise
    // repeat its save.
    EXPECT_EQ(call("GetProfile", "CheckAcct").toString(), "2");
    // Saved over the current value, the same change goes through.
    EXPECT_FALSE(call("SetProfile", "CheckAcct", "Base", "1", "2").toBool());
    EXPECT_EQ(value("select FValue from t_ad_SystemProfile where FKey = 'CheckAcct'"), "1");

    // Nothing is stored under this key yet, so a caller claiming to have read "b" is refused.
    EXPECT_EQ(errorOf([&] { call("SetProfile", "Fresh", "Misc", "a", "b"); }).number, host::RecordChangedError);
    call("SetProfile", "Fresh", "Misc", "a", "");
    // The empty text was right for the first save; now "a" is stored and the same claim fails.
    EXPECT_EQ(errorOf([&] { call("SetProfile", "Fresh", "Misc", "c", ""); }).number, host::RecordChangedError);
    EXPECT_EQ(value("select FValue from t_ad_SystemProfile where FKey = 'Fresh'"), "a");
}

// Login rows are written straight into the table, so the test decides which computer and process
// each one names.
TEST_P(Catalogue, AnAccountSetIsInUseWhileALoginOfARunningProcessNamesIt) {
    int32_t shop = shopAcctId();
    EXPECT_FALSE(call("AccountInUse", shop).toBool());
    auto login = [&](const std::string& machine, int pid, int64_t start) {
        acctCtl_.run(
            "insert into t_ad_OpenLogin (FAcctID, FUserName, FMachineName, FProcessID, FProcessStart) values (" +
            std::to_string(shop) + ", 'demo', '" + machine + "', " + std::to_string(pid) + ", " +
            std::to_string(start) + ")");
    };
    login(sys::computerName(), 999999, 1);  // a process that has ended
    EXPECT_FALSE(call("AccountInUse", shop).toBool());
    // This test's own process with its true start time, so the row names a process that is
    // certainly running.
    login(sys::computerName(), ::getpid(), host::OpenLogins::processStartTime(::getpid()));
    EXPECT_TRUE(call("AccountInUse", shop).toBool());
    // Clears the rows of this computer, so the next answer rests on the other computer's row
    // alone.
    acctCtl_.run("delete from t_ad_OpenLogin");
    login("OTHER-COMPUTER", 1, 1);
    // The row counts as in use although its process is not one of this computer's.
    EXPECT_TRUE(call("AccountInUse", shop).toBool());
}

}  // namespace
