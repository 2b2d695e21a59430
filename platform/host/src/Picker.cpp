/*
 * Runs lookup queries and lets the user choose from their rows in a dialog. runPicker queries the
 * source, turns the rows into LookupItems, shows them and packs the choice into a LookupResult.
 * The source query must supply FItemID, FNumber and FName, since filtering, ordering and the items
 * depend on them. querySource is the plain variant without a dialog.
 */
#include "host/Picker.h"

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "host/AccountSet.h"
#include "lumo/Vector.h"
#include "ui/Dialogs.h"

namespace host {
namespace {

std::string textOf(const automation::Variant& v) { return v.isEmptyOrNull() ? std::string() : v.toString(); }

std::shared_ptr<ado::Recordset> queryWith(const std::shared_ptr<ado::Connection>& db, const LookupSource& source,
                                          const std::string& filter, const std::string& search) {
    // The source query becomes a derived table, so conditions can be added whatever clauses it
    // holds. The constant condition lets each later part start with "and".
    std::string sql = "select * from (" + source.query + ") v where 1 = 1";
    std::vector<sqldb::Value> params = source.params;
    if (!filter.empty()) sql += " and (" + filter + ")";
    if (!search.empty()) {
        // The number is matched from its start and the name anywhere: "01" looks for "01%" and
        // "%01%". These parameters follow the source's own, in the order of the markers.
        sql += " and (FNumber like ? or FName like ?)";
        params.emplace_back(search + "%");
        params.emplace_back("%" + search + "%");
    }
    sql += " order by FNumber";
    return lastResultRecordset(db, sql, params);
}

}  // namespace

std::shared_ptr<ado::Recordset> querySource(const std::shared_ptr<ado::Connection>& accountSet,
                                            const LookupSource& source, const std::string& condition,
                                            const std::string& order) {
    std::string sql = "select * from (" + source.query + ") v";
    if (!condition.empty()) sql += " where (" + condition + ")";
    if (!order.empty()) sql += " order by " + order;
    return lastResultRecordset(accountSet, sql, source.params);
}

// Reads the current row without moving the recordset. All its columns go into the properties, so
// callers can reach more than the three named ones.
std::shared_ptr<LookupItem> itemOfRow(ado::Recordset& rs) {
    auto properties = lumo::Dictionary::create();
    for (size_t f = 0; f < rs.fieldCount(); ++f) properties->setItem(rs.fieldInfo(f).name, rs.value(f));
    return std::make_shared<LookupItem>(properties->item("FItemID"), textOf(properties->item("FNumber")),
                                        textOf(properties->item("FName")), properties);
}

std::shared_ptr<LookupResult> runPicker(const std::shared_ptr<ado::Connection>& accountSet,
                                        const PickerRequest& request) {
    auto result = std::make_shared<LookupResult>();
    auto rs = queryWith(accountSet, request.source, request.filter, request.search);
    // A search that finds nothing falls back to the whole filtered list, so the user can still
    // choose. The state is checked first because eof is of use only on an open recordset.
    if (!request.search.empty() && rs->state() != 0 && rs->eof())
        rs = queryWith(accountSet, request.source, request.filter, {});

    std::vector<std::shared_ptr<LookupItem>> items;
    if (rs->state() != 0)
        for (; !rs->eof(); rs->moveNext()) items.push_back(itemOfRow(*rs));
    if (items.empty()) {
        ui::MsgBox("没有可以选择的" + request.source.title + "。", ui::vbInformation, request.source.title);
        // ReturnOK is set only at the end, so callers must test it before they use the result.
        return result;
    }

    ui::DialogRequest dialog;
    dialog.kind = ui::DialogKind::Picker;
    dialog.title = request.source.title;
    dialog.text = "请选择" + request.source.title + (request.search.empty() ? "" : "（" + request.search + "）");
    dialog.multiSelect = request.multiSelect;
    // Choices are added in the order of items, because the dialog's picks are used below as
    // indexes into items.
    for (const auto& item : items) dialog.choices.push_back(item->number() + "  " + item->name());
    ui::DialogAnswer answer = ui::ShowDialog(dialog);
    if (answer.cancelled() || answer.picks.empty()) return result;

    std::vector<std::shared_ptr<LookupItem>> chosen;
    for (int pick : answer.picks)
        if (pick >= 0 && static_cast<size_t>(pick) < items.size()) chosen.push_back(items[static_cast<size_t>(pick)]);
    if (chosen.empty()) return result;
    // One pick returns the item itself with its ID as the value, even when several were allowed.
    // Several picks return a Vector and leave the value unset, so a caller using multiSelect must
    // handle both shapes.
    if (chosen.size() == 1) {
        result->setReturnObject(chosen.front());
        result->setReturnValue(chosen.front()->itemID());
    } else {
        auto list = lumo::Vector::create();
        for (const auto& item : chosen) list->add(automation::Variant(item));
        result->setReturnObject(list);
    }
    result->setReturnOK(true);
    return result;
}

}  // namespace host
