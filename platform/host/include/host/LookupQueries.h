#pragma once
// The records a host picker or lookup list offers: the rows of a lookup
// source that meet a condition, read as record items. The picker window
// itself (hostui::runPicker) asks for the choice among them.
#include <memory>
#include <string>
#include <vector>

#include "host/LookupResult.h"
#include "host/LookupSource.h"

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace host {

// What a picker is asked for: the source, the text typed (a number starting
// with it, or a name holding it), the calling component's SQL condition.
struct PickerRequest {
    LookupSource source;
    std::string search;
    std::string filter;
    bool multiSelect = false;
};

// The records a picker offers for a request, by number: those matching the
// search text, or all of the filter's when none match.
std::vector<std::shared_ptr<LookupItem>> pickerChoices(const std::shared_ptr<ado::Connection>& accountSet,
                                                       const PickerRequest& request);

// The records of a source that meet a condition, as a recordset.
std::shared_ptr<ado::Recordset> querySource(const std::shared_ptr<ado::Connection>& accountSet,
                                            const LookupSource& source, const std::string& condition = {},
                                            const std::string& order = "FNumber");
// The current row of a recordset as a record item.
std::shared_ptr<LookupItem> itemOfRow(ado::Recordset& rs);

}  // namespace host
