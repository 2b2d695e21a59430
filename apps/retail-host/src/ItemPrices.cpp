#include "ItemPrices.h"

#include "FormRun.h"
#include "ado/Connection.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"

namespace retailhost {

std::optional<ItemFacts> ItemPrices::findItem(ado::Connection& accountSet, const std::string& number) {
    auto rows = host::runSql(accountSet,
                             "select FItemID, FNumber, FName, isnull(FModel, ''), isnull(FUnitGroupID, 0) "
                             "from t_ICItem where FNumber = ?",
                             {sqldb::Value(number)});
    const auto* set = rows.lastResultSet();
    if (!set || set->rowCount() == 0) return std::nullopt;
    ItemFacts item;
    item.id = static_cast<int32_t>(set->at(0, 0).toInteger());
    item.number = set->at(0, 1).toText();
    item.name = set->at(0, 2).toText();
    item.model = set->at(0, 3).toText();
    item.unitGroupId = static_cast<int32_t>(set->at(0, 4).toInteger());
    return item;
}

void ItemPrices::save(ado::Connection& accountSet, int32_t itemId, const automation::ObjectPtr& rows) {
    std::string batch = "delete from t_ItemPrice where FItemID = ?";
    std::vector<sqldb::Value> params{sqldb::Value(itemId)};
    int32_t n = rows ? rows->get("Size").toLong() : 0;
    std::vector<automation::ObjectPtr> items;
    for (int32_t i = 1; i <= n; ++i) items.push_back(rows->get("Item", i).toObject());
    if (!items.empty()) {
        batch += " and FUnitID not in (";
        for (size_t i = 0; i < items.size(); ++i) {
            batch += i ? ", ?" : "?";
            params.emplace_back(items[i]->get("Item", "UnitID").toLong());
        }
        batch += ")";
    }
    batch += ";\n";
    for (const auto& row : items) {
        auto unitId = sqldb::Value(row->get("Item", "UnitID").toLong());
        auto barCode = sqldb::Value(row->get("Item", "BarCode").toString());
        auto salePrice = sqldb::Value(row->get("Item", "SalePrice").toDouble());
        auto vipPrice = sqldb::Value(row->get("Item", "MemberPrice").toDouble());
        batch += "update t_ItemPrice set FBarCode = ?, FSalePrice = ?, FVipPrice = ? where FItemID = ? and FUnitID = ?;\n";
        params.insert(params.end(), {barCode, salePrice, vipPrice, sqldb::Value(itemId), unitId});
        batch += "insert into t_ItemPrice (FItemID, FUnitID, FBarCode, FSalePrice, FVipPrice) select ?, ?, ?, ?, ? "
                 "where not exists (select 1 from t_ItemPrice where FItemID = ? and FUnitID = ?);\n";
        params.insert(params.end(), {sqldb::Value(itemId), unitId, barCode, salePrice, vipPrice, sqldb::Value(itemId), unitId});
    }
    host::runSql(accountSet, batch, params);
}

bool ItemPrices::edit(const std::string& itemNumber, std::ostream& out) {
    auto db = host::AccountSet::openCurrent();
    auto item = findItem(*db, itemNumber);
    if (!item) {
        out << "没有这个物料: " << itemNumber << '\n';
        return false;
    }
    automation::ObjectPtr form = automation::CreateObject(FormProgId);
    form->let("ItemNumber", item->number);
    form->let("ItemName", item->name);
    form->let("ItemModel", item->model);
    form->let("ItemID", item->id);
    form->let("UnitGroupID", item->unitGroupId);
    form->call("ShowForm");
    if (form->get("OK").toBool()) {
        save(*db, item->id, form->get("vctData").toObject());
        out << "已保存物料 " << item->number << " 的零售资料。\n";
    }
    return true;
}

bool ItemPrices::runInTerminal(const std::string& itemNumber, Prompter& prompter) {
    return FormRun::inTerminal(prompter, [&] { edit(itemNumber, prompter.out()); });
}

int ItemPrices::runWithScript(const std::string& itemNumber, const std::string& script, std::ostream& out) {
    return FormRun::withScript(script, out, [&] { return edit(itemNumber, out) ? 0 : 2; });
}

}  // namespace retailhost
