#pragma once
// Records of a recordset as they stood when taken (Recordset::takeRecords),
// each value read as the recordset reads it. Later changes through the
// recordset or its clones do not reach them: its rows are copied before such
// a change while these still hold them. Reading copies no row: a list of many
// records is handed on without building a value for each field first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ado/FieldInfo.h"
#include "automation/Variant.h"
#include "sqldb/ResultSet.h"

namespace ado {

class RecordRows {
public:
    RecordRows(std::shared_ptr<const sqldb::ResultSet> result, std::vector<FieldInfo> fields,
               std::vector<uint32_t> rows)
        : result_(std::move(result)), fields_(std::move(fields)), rows_(std::move(rows)) {}

    size_t recordCount() const { return rows_.size(); }
    size_t fieldCount() const { return fields_.size(); }
    const FieldInfo& fieldInfo(size_t field) const { return fields_[field]; }
    // The value of a field of record `record` (from 0, in the order taken).
    automation::Variant value(size_t record, size_t field) const {
        return fields_[field].read(result_->at(rows_[record], field));
    }

private:
    std::shared_ptr<const sqldb::ResultSet> result_;
    std::vector<FieldInfo> fields_;
    std::vector<uint32_t> rows_;  // the result's row of each record
};

}  // namespace ado
