/*
 * Collects from the account set the ids that demo rows refer to, and throws when there is no
 * branch or no item. The lists are sorted by number, so that a seeded choice by position lands on
 * the same record each time the data is the same.
 */
#include "DemoShopContext.h"

#include "sqldb/DbError.h"
#include "sqldb/Statement.h"

namespace QelMCardManage::demo {

namespace {
std::vector<int> ids(sqldb::Database& db, const char* sql) {
    std::vector<int> out;
    sqldb::Statement query(db, sql);
    while (query.step()) out.push_back(static_cast<int>(query.column(0).toInteger()));
    return out;
}
}  // namespace

DemoShopContext DemoShopContext::read(sqldb::Database& db) {
    DemoShopContext context;
    sqldb::Statement branches(db, "select FItemID, FNumber from t_Stock where length(FNumber) = 2 order by FNumber");
    while (branches.step())
        context.branches.push_back({static_cast<int>(branches.column(0).toInteger()), branches.column(1).toText()});
    context.categories = ids(db, "select FItemID from t_Item where FItemClassID = 4 and FDetail = 0 order by FNumber");
    context.items = ids(db, "select FItemID from t_ICItem order by FNumber");
    context.salesclerks = ids(db, "select FItemID from t_Emp order by FNumber");
    auto users = ids(db, "select FUserID from t_User order by FUserID");
    // The lowest user id wins; with no users the struct's default stays.
    if (!users.empty()) context.userId = users.front();
    // Empty categories or salesclerks pass this check, so test them before calling
    // DemoChoices::pick, which needs a non-empty list.
    if (context.branches.empty() || context.items.empty())
        throw sqldb::DbError(sqldb::ErrorCode::Other,
                             "member demo: the account set has no demo shop (branches and items) to refer to");
    auto now = sqldb::now();
    context.today = {now.year, now.month, now.day};
    return context;
}

}  // namespace QelMCardManage::demo
