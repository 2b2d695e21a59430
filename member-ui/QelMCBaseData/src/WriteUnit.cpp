/*
 * Holds a host::WriteTransaction from construction to destruction; makeCard runs its checks and
 * the insert inside one and commits last.
 */
#include "WriteUnit.h"

#include "automation/Error.h"
#include "host/DataSourceGlobal.h"
#include "host/WriteTransaction.h"

namespace QelMCBaseData {

WriteUnit::WriteUnit() {
    auto source = host::DataSourceGlobal::instance()->dataSource();
    if (!source) automation::raise(automation::err::ObjectNotSet, "QelMCBaseData.WriteUnit");
    save_ = std::make_unique<host::WriteTransaction>(source->connection());
}

// Defaulted here because unique_ptr needs the complete WriteTransaction type to delete it, and the
// header only declares it.
WriteUnit::~WriteUnit() = default;

void WriteUnit::commit() { save_->commit(); }

}  // namespace QelMCBaseData
