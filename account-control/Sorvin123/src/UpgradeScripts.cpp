/*
 * Holds the SQL scripts that bring the account-control database from one version to the next, and
 * cuts them into single statements. The upgrade walks the step list in order, fetches each step's
 * script from the string table by its number and has it split line by line. Those numbers are the
 * only tie between the list and the table, so a new step needs an entry in both. Both are
 * constants built on first use, and nothing here touches a database itself.
 */
#include "UpgradeScripts.h"

#include <map>

#include "automation/Error.h"

namespace Sorvin123 {
namespace {

// The string table. The scripts keep the type words they were written in
// (Counter, Text(n), Short, Long, Bit); where the database differs they say
// what it needs: a NOT NULL column added to a table with rows has a default,
// and the current time is getdate().
const std::map<int32_t, std::string_view>& stringTable() {
    // The values are views of string literals, which live as long as the program. The scripts
    // build on each other: 2515 adds FParentPurviewID to the t_Purviews made by 2514, and the
    // inserts of 2516 name that column. An FAccessMask in t_UserWarrant is the sum of bits from
    // t_Purviews for the same object: object 2 has 2, 4 and 8, so user 1 gets 14. When 2516 adds
    // 16384, 32768 and 65536 to object 4, it raises that user's mask from 16382 to 131070.
    static const std::map<int32_t, std::string_view> table = {
        {2511, R"sql(Create Table t_ad_Company (
    FID Counter,
    FNumber Text(80) Constraint UQNumber Unique,
    FName Text(255) Constraint UQName Unique,
    FLevel Short,
    FParentID Long,
    FPassWord Text(255),
    Constraint PrimaryKey Primary Key (FID)
)
;
Alter Table t_ad_XwAccount_gl Add Column FLevel Short Not NULL Default 1
;
Update t_ad_XwAccount_gl set flevel=1
;
)sql"},
        {2512, R"sql(Drop Index FAcctName On t_ad_XwAccount_gl
)sql"},
        {2513, R"sql(
)sql"},
        {2514, R"sql(Create Table t_Users (
    FUserID Long,
    FName Text(60) NOT NULL,
    FType Text(1) NOT NULL,
    FSafeMode LONG NOT NULL,
    FPassword Text(128),
    FDescription TEXT(200),
    FForbidden BIT,
    FAcctAuth BIT,
    FCreator LONG,
    FCreateTime DATETIME,
    FLastUpdatedUser LONG,
    FLastUpdatedTime DATETIME,
    Constraint PrimaryKey Primary Key (FUserID)
)
;
Create Table t_Objects (
    FObjectID Long,
    FNumber Text(10) NOT NULL,
    FName Text(30) NOT NULL,
    FType Text(1) NOT NULL,
    FDescription TEXT(100),
    Primary Key (FObjectID)
)
;
Create Table t_Purviews (
    FPurviewID Long,
    FObjectID Long,
    FName Text(30) NOT NULL,
    FAccessMask Long,
    FAccessUse long,
    FDescription TEXT(100),
    Primary Key (FPurviewID, FObjectID)
)
;
Create Table t_UserWarrant (
    FUserID LONG,
    FAcctID LONG,
    FObjectID LONG,
    FAcctAuth BIT,
    FAccessMask LONG,
    Primary Key (FUserID, FAcctID, FObjectID)
)
;
Alter Table t_UserWarrant Add Constraint FK_UserWarrant_Users Foreign Key (FUserID) References t_Users (FUserID)
;
Alter Table t_UserWarrant Add Constraint FK_UserWarrant_Objects Foreign Key (FObjectID) References t_Objects (FObjectID)
;
Insert Into t_Objects (FObjectID,FNumber,FName,FType,FDescription) Values (1,'Sys','系统','s','')
;
Insert Into t_Objects (FObjectID,FNumber,FName,FType,FDescription) Values (2,'Org','组织机构','s','')
;
Insert Into t_Objects (FObjectID,FNumber,FName,FType,FDescription) Values (3,'DB','数据库','z','')
;
Insert Into t_Objects (FObjectID,FNumber,FName,FType,FDescription) Values (4,'Acct','账套','z','')
;
Insert Into t_Users (FUserID,FName,FType,FSafeMode,FPassword,FDescription,FForbidden,FAcctAuth,FCreator,FCreateTime,FLastUpdatedUser,FLastUpdatedTime)
    Values (1,'Admin','s',0,'','系统管理员',0,0,1,getdate(),1,getdate())
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (1,1,'预设连接',2,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (2,1,'修改口令',4,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (3,1,'系统参数设置',8,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (4,1,'系统用户管理',16,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (5,1,'系统使用状况',32,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (6,1,'更新统一认证账套列表',64,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (7,2,'添加机构',2,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (8,2,'编辑机构属性',4,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (9,2,'删除机构',8,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (10,3,'新建账套',2,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (11,3,'账套属性',4,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (12,3,'删除账套',8,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (13,3,'账套批量删除',16,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (14,3,'恢复账套',32,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (15,3,'备份账套',64,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (16,3,'账套自动批量备份',128,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (17,3,'优化账套',256,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (18,3,'执行命令',512,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (19,3,'帐号管理',1024,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (20,3,'注册账套',2048,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (21,3,'取消账套注册',4096,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (22,4,'创建集团数据仓库',2,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (23,4,'属性设置',4,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (24,4,'启用账套',8,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (25,4,'参数设置',16,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (26,4,'数据有效性检查',32,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (27,4,'结转到新账套',64,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (28,4,'升级低版本账套',128,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (29,4,'升级为行业版本',256,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (30,4,'用户引入引出',512,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (31,4,'用户名称引出',1024,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (32,4,'用户管理',2048,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (33,4,'网络控制',4096,0,'')
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription) Values (34,4,'上机日志',8192,0,'')
;
Insert Into t_UserWarrant (FUserID,FAcctID,FObjectID,FAcctAuth,FAccessMask) Values (1,0,1,0,126)
;
Insert Into t_UserWarrant (FUserID,FAcctID,FObjectID,FAcctAuth,FAccessMask) Values (1,0,2,0,14)
;
Insert Into t_UserWarrant (FUserID,FAcctID,FObjectID,FAcctAuth,FAccessMask) Values (1,0,3,0,8190)
;
Insert Into t_UserWarrant (FUserID,FAcctID,FObjectID,FAcctAuth,FAccessMask) Values (1,0,4,0,16382)
;
)sql"},
        {2515, R"sql(Create Table t_AutoBKSchemeMaster (
    FSchemeID counter,
    FSchemeName Text(50) NOT NULL,
    FStartTime DateTime,
    FEndTime DateTime,
    FWithoutDay bit,
    Primary Key (FSchemeID)
)
;
Create Table t_AutoBKSchemeDetail (
    FSchemeID Long,
    FAcctID Long NOT NULL,
    FIncInterval Integer NOT NULL,
    FFullInterval Integer NOT NULL,
    FBK Bit,
    FBKExecute Bit,
    FBKPath Text(255),
    Primary Key (FSchemeID, FAcctID)
)
;
Create Table t_AutoBKLog (
    FLogID Counter,
    FLogType Integer,
    FAcctID Long NOT Null,
    FBKType Integer,
    FBKPath Text(255),
    FBKStartTime Datetime,
    FDescription Text(255),
    FMachineName Text(100),
    FIPAddress Text(15),
    Primary Key (FLogID)
)
;
Alter table t_Purviews ADD FParentPurviewID Long null
;
update t_Purviews set FParentPurviewId=0
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription,FParentPurviewID) Values (4001,1,'基本信息管理',128,0,'',4)
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription,FParentPurviewID) Values (4002,1,'用户授权管理',256,0,'',4)
;
)sql"},
        {2516, R"sql(Update t_Purviews Set FName = '创建集团管理账套' where FPurviewID = 22 And FObjectID = 4
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription,FParentPurviewID) Values (35,4,'创建数据仓库',16384,0,'',0)
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription,FParentPurviewID) Values (36,4,'账套批量升级',32768,0,'',0)
;
Insert Into t_Purviews (FPurviewID,FObjectID,FName,FAccessMask,FAccessUse,FDescription,FParentPurviewID) Values (37,4,'升级为集团资金管理账套',65536,0,'',0)
;
Update t_UserWarrant Set FAccessMask = 131070 where FUserID = 1 And FAcctID =0 And FObjectID=4
;
)sql"},
    };
    return table;
}

}  // namespace

// The order must stay ascending, because the upgrade runs the steps as listed and stores each
// version as it goes. A database at "1.4" passes over the first four and runs 2515 and 2516; one
// without a readable version counts as 1.0 and begins with 2511.
const std::vector<UpgradeStep>& upgradeSteps() {
    // The text is stored and later read back as a number, so it must parse to the number beside
    // it; a smaller one would make the step run again. Versions compare as decimals, not part by
    // part: "1.10" equals 1.1 and would be passed over by a database at 1.6. Script 2513 is only
    // an empty line, so step 1.3 runs no statement and just moves the version on.
    static const std::vector<UpgradeStep> steps = {
        {"1.1", 1.1, 2511}, {"1.2", 1.2, 2512}, {"1.3", 1.3, 2513},
        {"1.4", 1.4, 2514}, {"1.5", 1.5, 2515}, {"1.6", 1.6, 2516},
    };
    return steps;
}

std::string_view LoadResString(int32_t resourceId) {
    const auto& table = stringTable();
    auto it = table.find(resourceId);
    // Raised instead of returning an empty text, which would pass for a step with nothing to do
    // and let the version move on. UpdateTable catches the error, logs it and reports the step as
    // failed.
    if (it == table.end())
        automation::raise(automation::err::InvalidCall, "QelSvrmgr.LocalDBSvc",
                          "No resource " + std::to_string(resourceId) + ".");
    return it->second;
}

// Returns the line that starts at position and moves position to the next one, or to -1 once the
// last line is out. A text that ends in a break yields one more, empty line: for "a\n" the first
// call returns "a" and sets 2, the second returns an empty string and sets -1.
std::string ReadNextLine(std::string_view text, int64_t& position) {
    if (position < 0) return {};
    size_t from = static_cast<size_t>(position);
    // Clamped because substr throws for a start beyond the end.
    if (from > text.size()) from = text.size();
    // A CR LF anywhere in the rest wins over a lone CR or LF, so a text has to keep to one kind of
    // break: "a\nb\r\nc" gives "a\nb" as its first line.
    size_t brk = text.find("\r\n", from);
    size_t width = 2;
    if (brk == std::string_view::npos) {
        width = 1;
        brk = text.find('\r', from);
        // A raw string literal holds its line breaks as LF alone, so the scripts above are cut by
        // this last search.
        if (brk == std::string_view::npos) brk = text.find('\n', from);
    }
    if (brk == std::string_view::npos) {
        position = -1;
        return std::string(text.substr(from));
    }
    // Steps over the whole break: in "a\r\nb" brk is 1 and width 2, so the next line starts at 3.
    position = static_cast<int64_t>(brk + width);
    return std::string(text.substr(from, brk - from));
}

// Gathers lines until one holds nothing but a semicolon, which closes the statement. "Update t\n
// set a=1\n;\n" gives the single statement "Update t\r\nset a=1\r\n". A semicolon on a line with
// other text does not split; it stays part of the statement.
std::vector<std::string> scriptStatements(std::string_view script) {
    std::vector<std::string> statements;
    std::string gathered;
    int64_t position = 0;
    // The -1 arrives together with the last line, so that line is still handled before the loop
    // ends.
    while (position != -1) {
        std::string line = ReadNextLine(script, position);
        size_t first = line.find_first_not_of(' ');
        // Trims spaces only, not tabs. For "    FID Counter," first is 4 and the last character is
        // at 15, so 12 characters remain.
        line = first == std::string::npos ? std::string() : line.substr(first, line.find_last_not_of(' ') - first + 1);
        if (line == ";") {
            statements.push_back(std::move(gathered));
            // A moved-from string has no promised content, so it is emptied before the next
            // statement is gathered.
            gathered.clear();
        } else if (!line.empty()) {
            // The break also keeps words apart, now that the indentation is gone; empty lines add
            // nothing.
            gathered += line + "\r\n";
        }
    }
    return statements;
}

}  // namespace Sorvin123
