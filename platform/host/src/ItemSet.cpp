/*
 * Builds and runs the SQL that lists the records of one item class. queryText puts together the
 * two views from itemClassViews, the options held in the Parameters dictionary, the filter, the
 * sort and the list options; refresh runs that text on the current account set and keeps the
 * result for recordset. Changing an option therefore shows in the recordset after the next
 * refresh. The second view is joined under the alias x2 when the filter, order or columns name it.
 */
#include "host/ItemSet.h"

#include <cctype>
#include <string_view>

#include "ItemClassViews.h"
#include "ado/Recordset.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "lumo/Dictionary.h"

namespace host {
namespace {

// A bit of listOptions_, tested with a mask: with it set, rows marked FDeleted are listed too.
constexpr int32_t kWithDeleted = 16;

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether an SQL text names the alias ("x2.FName"), letter case aside.
bool namesAlias(std::string_view sql, std::string_view alias) {
    // The bound leaves room for the character after the alias, so reading sql[i + alias.size()]
    // stays inside the text. Only the SQL side is lowered, so the alias must be given in lower
    // case.
    for (size_t i = 0; i + alias.size() < sql.size(); ++i) {
        // Skips matches inside a longer name: "ax2.FName" does not name x2.
        if (i > 0 && isNameChar(sql[i - 1])) continue;
        bool same = sql[i + alias.size()] == '.';
        for (size_t k = 0; same && k < alias.size(); ++k)
            same = std::tolower(static_cast<unsigned char>(sql[i + k])) == alias[k];
        if (same) return true;
    }
    return false;
}

std::string trimmed(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// Whether a column list already gives FItemID (by name or through "*").
bool listsItemId(std::string_view columns) {
    // Walks the list comma by comma. "t1.FName, t1.FItemID" matches on its second item, because
    // the last seven letters are the name and the character before them is a dot; "OldFItemID"
    // does not match.
    size_t start = 0;
    while (start <= columns.size()) {
        size_t comma = columns.find(',', start);
        std::string item = trimmed(columns.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (item.ends_with("*")) return true;
        if (item.size() >= 7) {
            std::string tail = item.substr(item.size() - 7);
            for (auto& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (tail == "fitemid" && (item.size() == 7 || !isNameChar(item[item.size() - 8]))) return true;
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return false;
}

}  // namespace

// Gives an empty Variant when no dictionary is set, so callers treat that like an option left out.
automation::Variant ItemSet::parameter(const char* name) const {
    auto options = std::dynamic_pointer_cast<lumo::Dictionary>(parameters_);
    return options ? options->item(name) : automation::Variant();
}

std::string ItemSet::queryText() const {
    ItemClassViews views = itemClassViews(itemClassId_);
    automation::Variant selected = parameter("SELECTEXT");  // the dictionary ignores letter case
    std::string columns = trimmed(selected.textOrEmpty());
    if (columns.empty()) columns = "t1.*";
    automation::Variant getId = parameter("GetItemID");
    // Added in front when GetItemID is 1, unless the columns already give it, which would put the
    // field in the result twice.
    if (!getId.isEmptyOrNull() && getId.toLong() == 1 && !listsItemId(columns)) columns = "t1.FItemID, " + columns;
    std::string order = trimmed(sort_);
    if (order.empty()) order = "t1.FNumber";

    std::string sql = "select ";
    automation::Variant top = parameter("TopN");
    if (!top.isEmptyOrNull() && top.toLong() > 0) sql += "top " + std::to_string(top.toLong()) + " ";
    sql += columns + " from (" + views.records + ") t1";
    // The filter, order and columns are searched after the defaults are filled in; those name t1
    // alone, so they never cause the join.
    if (namesAlias(filter_, "x2") || namesAlias(order, "x2") || namesAlias(columns, "x2"))
        sql += " left join (" + views.extension + ") x2 on x2.FItemID = t1.FItemID";
    sql += " where ";
    // Both branches leave a complete condition, so the filter can follow with "and". A null
    // FDeleted counts as not deleted.
    sql += (listOptions_ & kWithDeleted) ? "1 = 1" : "isnull(t1.FDeleted, 0) = 0";
    // The parentheses keep an "or" in the filter from getting round the FDeleted condition.
    if (!trimmed(filter_).empty()) sql += " and (" + filter_ + ")";
    sql += " order by " + order;
    return sql;
}

// The member is assigned after the query has succeeded; if it throws, the earlier recordset stays.
void ItemSet::refresh() { recordset_ = lastResultRecordset(AccountSet::openCurrent(), queryText()); }

automation::ObjectPtr ItemSet::recordset() const { return recordset_; }

const automation::ClassInfo& ItemSet::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ItemSet>("ItemSet", [](auto& c) {
        c.method("Refresh", &ItemSet::refresh);
        c.property("Recordset", &ItemSet::recordset);
        c.property("Filter", &ItemSet::filter, &ItemSet::setFilter);
        c.property("Sort", &ItemSet::sort, &ItemSet::setSort);
        c.property("ListOptions", &ItemSet::listOptions, &ItemSet::setListOptions);
        c.property("ItemClassID", &ItemSet::itemClassID, &ItemSet::setItemClassID);
        c.objectProperty("Parameters", &ItemSet::parameters, &ItemSet::setParameters);
    });
    return info;
}

void registerItemSet() { automation::Registry::instance().addClass<ItemSet>("ZarCorvGL.ItemSet"); }

}  // namespace host
