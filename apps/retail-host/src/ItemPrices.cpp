/*
 * Finds an item, lets the user edit its retail prices in a form and writes the rows back. Both
 * entries, for a person and for a script, end in edit, which remembers the rows as loaded, shows
 * the form and calls save until it succeeds or the form is closed without OK. save compares the
 * stored rows with the remembered ones inside its write transaction and throws RowsChanged when
 * they differ, so another user's change is not overwritten. The SQL binds its values as parameters
 * and builds only column names, counts and placeholders into the text.
 */
#include "ItemPrices.h"

#include <charconv>

#include "FailureText.h"
#include "FormRun.h"
#include "HostText.h"
#include "ado/Connection.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/WriteTransaction.h"
#include "lumo/Vector.h"
#include "ui/Dialogs.h"

namespace retailhost {
namespace {

// itemsOf reads these columns by position, 0 to 4, so the order here and there must change
// together. The isnull calls give an item without model or unit group an empty text and 0.
constexpr const char* ItemColumns = "i.FItemID, i.FNumber, i.FName, isnull(i.FModel, ''), isnull(i.FUnitGroupID, 0)";

// A batch that brought no result set gives an empty list, the same as one without rows.
std::vector<ItemFacts> itemsOf(sqldb::BatchResult result) {
    std::vector<ItemFacts> items;
    const auto* set = result.lastResultSet();
    for (size_t r = 0; set && r < set->rowCount(); ++r) {
        ItemFacts item;
        item.id = static_cast<int32_t>(set->at(r, 0).toInteger());
        item.number = set->at(r, 1).toText();
        item.name = set->at(r, 2).toText();
        item.model = set->at(r, 3).toText();
        item.unitGroupId = static_cast<int32_t>(set->at(r, 4).toInteger());
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

// The text is also the key of its translation: edit passes what() through tr before showing it.
RowsChanged::RowsChanged() : std::runtime_error("记录已被其他用户修改，请重新读取！") {}

// Matches the whole number only. When several items carry it, the first row returned is taken.
std::optional<ItemFacts> ItemPrices::findItem(ado::Connection& accountSet, const std::string& number) {
    auto items =
        itemsOf(host::runSql(accountSet, std::string("select ") + ItemColumns + " from t_ICItem i where i.FNumber = ?",
                             {sqldb::Value(number)}));
    if (items.empty()) return std::nullopt;
    return items.front();
}

std::vector<ItemFacts> ItemPrices::searchItems(ado::Connection& accountSet, const std::string& text, size_t limit) {
    // charindex with a bound text: whatever the user typed is matched as it stands.
    return itemsOf(
        host::runSql(accountSet,
                     "select top " + std::to_string(limit) + " " + ItemColumns +
                         " from t_ICItem i where charindex(?, i.FNumber) > 0 or charindex(?, i.FName) > 0 or exists "
                         "(select 1 from t_ItemPrice p where p.FItemID = i.FItemID and charindex(?, p.FBarCode) > 0) "
                         "order by i.FNumber",
                     {sqldb::Value(text), sqldb::Value(text), sqldb::Value(text)}));
}

// Sorted by unit because save compares two of these lists element by element; without a fixed
// order, unchanged rows could look changed.
std::vector<PriceRow> ItemPrices::savedRows(ado::Connection& accountSet, int32_t itemId) {
    auto result = host::runSql(accountSet,
                               "select FUnitID, isnull(FBarCode, ''), isnull(FSalePrice, 0), isnull(FVipPrice, 0) "
                               "from t_ItemPrice where FItemID = ? order by FUnitID",
                               {sqldb::Value(itemId)});
    std::vector<PriceRow> rows;
    const auto* set = result.lastResultSet();
    for (size_t r = 0; set && r < set->rowCount(); ++r)
        rows.push_back(PriceRow{static_cast<int32_t>(set->at(r, 0).toInteger()), set->at(r, 1).toText(),
                                set->at(r, 2).toReal(), set->at(r, 3).toReal()});
    return rows;
}

// Makes the stored rows equal to the form's: units no longer listed are deleted, the others
// updated or inserted. The whole batch is put together before the transaction opens, which keeps
// the time others may have to wait short. The parameters are matched by position, so each one must
// be added in the order of its question mark.
void ItemPrices::save(const std::shared_ptr<ado::Connection>& accountSet, int32_t itemId,
                      const std::vector<PriceRow>& loaded, const automation::ObjectPtr& rows) {
    std::string batch = "delete from t_ItemPrice where FItemID = ?";
    std::vector<sqldb::Value> params{sqldb::Value(itemId)};
    // No list at all counts as an empty one, and then the delete has no unit condition and removes
    // every price row of the item.
    int32_t n = rows ? rows->get("Size").toLong() : 0;
    std::vector<automation::ObjectPtr> items;
    for (int32_t i = 1; i <= n; ++i) items.push_back(rows->get("Item", i).toObject());
    // An empty "not in ()" is not valid SQL, so the condition is added only when there are units
    // to keep. With units 7 and 9 it reads "not in (?, ?)" and the parameters so far are the
    // item's id, 7 and 9.
    if (!items.empty()) {
        batch += " and FUnitID not in (";
        for (size_t i = 0; i < items.size(); ++i) {
            batch += i ? ", ?" : "?";
            params.emplace_back(items[i]->get("Item", "UnitID").toLong());
        }
        batch += ")";
    }
    batch += ";\n";
    // Each row adds an update with five parameters and an insert with seven. For a stored unit the
    // update does the work and the insert finds the row and adds nothing; for a new unit it is the
    // other way round. If a unit is listed twice, the later row's values remain.
    for (const auto& row : items) {
        auto unitId = sqldb::Value(row->get("Item", "UnitID").toLong());
        auto barCode = sqldb::Value(row->get("Item", "BarCode").toString());
        auto salePrice = sqldb::Value(row->get("Item", "SalePrice").toDouble());
        auto vipPrice = sqldb::Value(row->get("Item", "MemberPrice").toDouble());
        batch +=
            "update t_ItemPrice set FBarCode = ?, FSalePrice = ?, FVipPrice = ? where FItemID = ? and FUnitID = ?;\n";
        params.insert(params.end(), {barCode, salePrice, vipPrice, sqldb::Value(itemId), unitId});
        batch +=
            "insert into t_ItemPrice (FItemID, FUnitID, FBarCode, FSalePrice, FVipPrice) select ?, ?, ?, ?, ? "
            "where not exists (select 1 from t_ItemPrice where FItemID = ? and FUnitID = ?);\n";
        params.insert(params.end(),
                      {sqldb::Value(itemId), unitId, barCode, salePrice, vipPrice, sqldb::Value(itemId), unitId});
    }
    // The write transaction starts before the rows are compared, so nobody
    // can change them in between.
    host::WriteTransaction transaction(accountSet);
    if (savedRows(*accountSet, itemId) != loaded) throw RowsChanged();
    host::runSql(*accountSet, batch, params);
    transaction.commit();
}

// loaded is read once, before the form opens, and every try is compared with it. After RowsChanged
// a further OK is therefore refused again as long as the other user's change stands.
void ItemPrices::edit(const ItemFacts& item, std::ostream& out) {
    auto db = host::AccountSet::openCurrent();
    std::vector<PriceRow> loaded = savedRows(*db, item.id);
    automation::ObjectPtr form = automation::CreateObject(FormProgId);
    form->let("ItemNumber", item.number);
    form->let("ItemName", item.name);
    form->let("ItemModel", item.model);
    form->let("ItemID", item.id);
    form->let("UnitGroupID", item.unitGroupId);
    for (;;) {
        form->call("ShowForm");
        if (!form->get("OK").toBool()) return;
        automation::ObjectPtr rows = form->get("vctData").toObject();
        try {
            save(db, item.id, loaded, rows);
            out << tr("已保存物料 {} 的零售资料。", {item.number}) << '\n';
            return;
        } catch (const RowsChanged& e) {
            ui::MsgBox(tr(e.what()), ui::vbOKOnly | ui::vbExclamation, tr("信息提示"));
            out << tr("物料 {} 的零售资料没有保存。", {item.number}) << '\n';
        } catch (const automation::AutomationError& e) {
            FormRun::showFailure(tr("没有保存物料 {} 的零售资料，可以再按确定重试。", {item.number}), e);
        }
        // The form comes back with the user's rows (none is a list too),
        // marked as changed: OK saves them again, and closing asks.
        form->let("OK", false);
        form->let("DataChanged", true);
        form->set("vctData", rows ? rows : automation::ObjectPtr(lumo::Vector::create()));
    }
}

FormRun::Ran ItemPrices::runInTerminal(const std::string& request, Prompter& prompter) {
    using Ran = FormRun::Ran;
    auto& out = prompter.out();
    const HostEntry& entry = hostEntry(EntryId::ItemPrices);
    // The search reads the items already: the right comes first.
    if (Ran allowed = FormRun::allowed(prompter, entry); allowed != Ran::Done) return allowed;
    std::optional<ItemFacts> item;
    {
        auto db = host::AccountSet::openCurrent();
        item = findItem(*db, request);
        if (!item) {
            auto found = searchItems(*db, request);
            if (found.empty()) {
                out << tr("没有找到物料: {}", {request}) << '\n';
                return Ran::Done;
            }
            if (found.size() == 1) {
                item = found.front();
            } else {
                // Limits the listing and also the numbers accepted below, so an item that was not
                // shown cannot be picked.
                size_t shownCount = std::min(found.size(), SearchLimit);
                for (size_t i = 0; i < shownCount; ++i)
                    out << "  " << i + 1 << "  " << shown(found[i].number) << "  " << shown(found[i].name)
                        << (found[i].model.empty() ? "" : "  ") << shown(found[i].model) << '\n';
                if (found.size() > SearchLimit)
                    out << tr("（只列出前 {} 个，请输入更多的字缩小范围）", {std::to_string(SearchLimit)}) << '\n';
                auto choice = prompter.line(tr("物料的序号（回车取消）: "));
                if (!choice) {
                    out << tr("（输入结束）") << '\n';
                    return Ran::InputEnded;
                }
                size_t n = 0;
                auto [end, ec] = std::from_chars(choice->data(), choice->data() + choice->size(), n);
                if (choice->empty()) return Ran::Done;
                // The whole answer must be a number: "2" picks found[1], while "2a" stops before
                // the end and "-1" does not parse as unsigned. Zero and numbers beyond the list
                // are turned down as well.
                if (ec != std::errc() || end != choice->data() + choice->size() || n < 1 || n > shownCount) {
                    out << tr("没有这个序号: {}", {*choice}) << '\n';
                    return Ran::Done;
                }
                item = found[n - 1];
            }
        }
    }
    return FormRun::inTerminal(prompter, entry, [&] { edit(*item, out); });
}

// A script must give the exact number: there is no search and no choice, and an unknown item ends
// with 2.
int ItemPrices::runWithScript(const std::string& itemNumber, const std::string& script, std::ostream& out) {
    return FormRun::withScript(script, out, hostEntry(EntryId::ItemPrices), [&] {
        auto db = host::AccountSet::openCurrent();
        auto item = findItem(*db, itemNumber);
        db.reset();
        if (!item) {
            out << tr("没有这个物料: {}", {itemNumber}) << '\n';
            return 2;
        }
        edit(*item, out);
        return 0;
    });
}

}  // namespace retailhost
