#pragma once
// A host picker: lists the records of a lookup source that match the
// caller's filter (an SQL condition of the calling component) and the
// search text (number starting with it, or name holding it; all records
// when none match), asks for the choice through the dialog host, and hands
// the choice back as a LookupResult.
#include <memory>
#include <string>

#include "host/LookupResult.h"
#include "host/LookupSource.h"

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace host {

struct PickerRequest {
    LookupSource source;
    std::string search;
    std::string filter;
    bool multiSelect = false;
};

std::shared_ptr<LookupResult> runPicker(const std::shared_ptr<ado::Connection>& accountSet,
                                        const PickerRequest& request);

// The records of a source that meet a condition, as a recordset.
std::shared_ptr<ado::Recordset> querySource(const std::shared_ptr<ado::Connection>& accountSet,
                                            const LookupSource& source, const std::string& condition = {},
                                            const std::string& order = "FNumber");
// The current row of a recordset as a record item.
std::shared_ptr<LookupItem> itemOfRow(ado::Recordset& rs);

}  // namespace host
