/*
 * Runs the queries of lookup sources and turns rows into lookup items. Each source query is
 * wrapped as a derived table v, so conditions and order can use its result columns, such as
 * FNumber, whatever the tables behind them call those. pickerChoices goes through queryWith and
 * itemOfRow; querySource returns the recordset itself.
 */
#include "host/LookupQueries.h"

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "host/AccountSet.h"
#include "lumo/Dictionary.h"

namespace host {
namespace {

std::shared_ptr<ado::Recordset> queryWith(const std::shared_ptr<ado::Connection>& db, const LookupSource& source,
                                          const std::string& filter, const std::string& search) {
    // The always true condition lets the filter and the search both be added with "and".
    std::string sql = "select * from (" + source.query + ") v where 1 = 1";
    std::vector<sqldb::Value> params = source.params;
    if (!filter.empty()) sql += " and (" + filter + ")";
    if (!search.empty()) {
        sql += " and (FNumber like ? or FName like ?)";
        // These follow the source's own values because their question marks come later in the
        // text. A search for "10" finds numbers that start with 10 and names that contain it
        // anywhere.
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

std::shared_ptr<LookupItem> itemOfRow(ado::Recordset& rs) {
    auto properties = lumo::Dictionary::create();
    // All columns are kept, so LookupItem::detail can find FDetail here when the source gives it.
    for (size_t f = 0; f < rs.fieldCount(); ++f) properties->setItem(rs.fieldInfo(f).name, rs.value(f));
    return std::make_shared<LookupItem>(properties->item("FItemID"), properties->item("FNumber").textOrEmpty(),
                                        properties->item("FName").textOrEmpty(), properties);
}

std::vector<std::shared_ptr<LookupItem>> pickerChoices(const std::shared_ptr<ado::Connection>& accountSet,
                                                       const PickerRequest& request) {
    auto rs = queryWith(accountSet, request.source, request.filter, request.search);
    // A search without a hit falls back to the full list, still under the filter. State 0 is a
    // closed recordset, so it is ruled out before eof is asked.
    if (!request.search.empty() && rs->state() != 0 && rs->eof())
        rs = queryWith(accountSet, request.source, request.filter, {});
    std::vector<std::shared_ptr<LookupItem>> items;
    if (rs->state() != 0)
        for (; !rs->eof(); rs->moveNext()) items.push_back(itemOfRow(*rs));
    return items;
}

}  // namespace host
