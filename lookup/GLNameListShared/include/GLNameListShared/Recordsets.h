#pragma once
// Reading the recordsets of the host and the middle tiers, and the host's
// general-ledger data object.
#include <memory>
#include <string>
#include <string_view>

#include "ado/Recordset.h"
#include "automation/Object.h"

namespace glnamelist {

// The object as an ADO recordset: nullptr for Nothing, error 13 for another object.
std::shared_ptr<ado::Recordset> asRecordset(const automation::ObjectPtr& object);
std::shared_ptr<ado::Recordset> asRecordset(const automation::Variant& value);

// Records under the recordset's filter; 0 for none.
int32_t recordCount(const std::shared_ptr<ado::Recordset>& rs);

// The text of a field of the current record ("" for Null); `fallback` when
// the recordset has no such field.
std::string fieldText(const ado::Recordset& rs, std::string_view field, std::string_view fallback = {});

// The general-ledger data object ("ZarCorvGLView.GLData") of the name
// lists, made on first use and kept for the thread; error 91 when it cannot
// be made.
automation::Object& glData();

}  // namespace glnamelist
