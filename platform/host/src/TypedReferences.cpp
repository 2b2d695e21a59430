#include "host/TypedReferences.h"

#include <algorithm>
#include <mutex>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "host/AccountSet.h"
#include "host/Language.h"
#include "host/LookupQueries.h"

namespace host {

namespace {

struct ReferenceBoxes {
    std::mutex mutex;
    std::vector<ReferenceBox> boxes;
};

ReferenceBoxes& referenceBoxes() {
    static ReferenceBoxes bound;
    return bound;
}

std::string withoutBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The one row of the source whose column holds the text, or nullptr.
std::shared_ptr<LookupItem> onlyRowWith(const std::shared_ptr<ado::Connection>& accountSet, const LookupSource& source,
                                        const char* column, const std::string& text, const std::string& filter) {
    std::string sql = "select * from (" + source.query + ") v where " + column + " = ?";
    if (!filter.empty()) sql += " and (" + filter + ")";
    std::vector<sqldb::Value> params = source.params;
    params.emplace_back(text);
    auto rows = lastResultRecordset(accountSet, sql, params);
    if (!rows || rows->state() == 0 || rows->eof()) return nullptr;
    auto found = itemOfRow(*rows);
    rows->moveNext();
    return rows->eof() ? found : nullptr;
}

}  // namespace

std::shared_ptr<LookupItem> recordNamed(const std::shared_ptr<ado::Connection>& accountSet, const LookupSource& source,
                                        std::string_view text, const std::string& filter) {
    const std::string typed = withoutBlanks(text);
    if (typed.empty()) return nullptr;
    if (auto byNumber = onlyRowWith(accountSet, source, "FNumber", typed, filter)) return byNumber;
    return onlyRowWith(accountSet, source, "FName", typed, filter);
}

std::shared_ptr<LookupItem> recordWithId(const std::shared_ptr<ado::Connection>& accountSet, const LookupSource& source,
                                         std::string_view id, const std::string& filter) {
    const std::string held = withoutBlanks(id);
    if (held.empty()) return nullptr;
    return onlyRowWith(accountSet, source, "FItemID", held, filter);
}

std::string unknownRecordText(std::string_view field, std::string_view typed) {
    return translate("【{}】“{}”不是已有的记录：请输入它的代码或名称，或从列表中选择。",
                     {std::string(field), std::string(typed)});
}

std::vector<ReferenceBox> boxesTakingRecords() {
    auto& bound = referenceBoxes();
    std::lock_guard lock(bound.mutex);
    return bound.boxes;
}

void rememberBoxTakingRecords(ReferenceBox box) {
    auto& bound = referenceBoxes();
    std::lock_guard lock(bound.mutex);
    if (std::find(bound.boxes.begin(), bound.boxes.end(), box) == bound.boxes.end())
        bound.boxes.push_back(std::move(box));
}

}  // namespace host
