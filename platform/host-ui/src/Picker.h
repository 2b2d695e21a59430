#pragma once
// A host picker: offers the records of a lookup source that match the
// caller's filter and search text (host::pickerChoices), asks for the
// choice through the dialog host, and hands the choice back as a
// LookupResult (ReturnOK False when nothing was chosen or nothing offered).
#include <memory>
#include <string>

#include "automation/Variant.h"
#include "host/LookupQueries.h"
#include "host/LookupResult.h"

namespace ado {
class Connection;
}

namespace hostui {

// A picker's text argument (search text, filter): left out, Empty, Null or
// an object give none.
inline std::string searchText(const automation::Variant& v) { return v.isObject() ? std::string() : v.textOrEmpty(); }

std::shared_ptr<host::LookupResult> runPicker(const std::shared_ptr<ado::Connection>& accountSet,
                                              const host::PickerRequest& request);

}  // namespace hostui
