/*
 * Publishes Recordset to automation callers by tying each member name to a C++ member function.
 * The table is built on the first call of classInfo and is then shared by all Recordset objects,
 * so it must hold nothing that belongs to one instance.
 */
#include "ado/Fields.h"
#include "ado/Recordset.h"
#include "automation/ClassInfo.h"

namespace ado {

const automation::ClassInfo& Recordset::classInfo() const {
    // A function-local static is initialised once, even when several threads arrive together, and
    // the reference returned stays valid until the program ends.
    static const automation::ClassInfo info = automation::ClassInfo::build<Recordset>("Recordset", [](auto& c) {
        // Marked as the default member, for callers that name none.
        c.property("Fields", &Recordset::fields).asDefault();
        c.method("Open", &Recordset::open);
        c.method("Close", &Recordset::close);
        c.method("Requery", &Recordset::requery);
        // A property registered with one function has a getter only; those that can be assigned
        // pass a setter as well.
        c.property("State", &Recordset::state);
        c.property("ActiveConnection", &Recordset::activeConnection, &Recordset::setActiveConnection);
        c.property("CursorLocation", &Recordset::cursorLocation, &Recordset::setCursorLocation);
        c.property("CursorType", &Recordset::cursorType, &Recordset::setCursorType);
        c.property("LockType", &Recordset::lockType, &Recordset::setLockType);
        c.property("Source", &Recordset::source, &Recordset::setSource);
        c.property("MaxRecords", &Recordset::maxRecords, &Recordset::setMaxRecords);
        c.property("CacheSize", &Recordset::cacheSize, &Recordset::setCacheSize);
        c.property("PageSize", &Recordset::pageSize, &Recordset::setPageSize);
        c.property("PageCount", &Recordset::pageCount);
        c.property("AbsolutePage", &Recordset::absolutePage, &Recordset::setAbsolutePage);
        c.property("MarshalOptions", &Recordset::marshalOptions, &Recordset::setMarshalOptions);
        c.property("EditMode", &Recordset::editMode);
        c.property("Status", &Recordset::status);
        c.property("EOF", &Recordset::eof);
        c.property("BOF", &Recordset::bof);
        c.method("MoveFirst", &Recordset::moveFirst);
        c.method("MoveLast", &Recordset::moveLast);
        c.method("MoveNext", &Recordset::moveNext);
        c.method("MovePrevious", &Recordset::movePrevious);
        c.method("Move", &Recordset::move);
        c.property("RecordCount", &Recordset::recordCount);
        c.property("AbsolutePosition", &Recordset::absolutePosition, &Recordset::setAbsolutePosition);
        c.property("Bookmark", &Recordset::bookmark, &Recordset::setBookmark);
        c.property("Collect", &Recordset::collect, &Recordset::setCollect);
        c.method("AddNew", &Recordset::addNew);
        c.method("Update", &Recordset::update);
        c.method("CancelUpdate", &Recordset::cancelUpdate);
        // The published name is the string, which need not match the function: delete is a C++
        // keyword, so the function is called deleteRecords. Renaming the function does not affect
        // callers, but changing the string does.
        c.method("Delete", &Recordset::deleteRecords);
        // A member pointer carries no C++ default arguments, so an omitted argument has to show in
        // the parameter itself, here as an empty optional.
        c.method("UpdateBatch", &Recordset::updateBatch);
        c.method("CancelBatch", &Recordset::cancelBatch);
        c.method("Cancel", &Recordset::cancel);
        c.method("Resync", &Recordset::resync);
        c.property("Filter", &Recordset::filter, &Recordset::setFilter);
        c.property("Sort", &Recordset::sort, &Recordset::setSort);
        c.method("Find", &Recordset::find);
        c.method("Clone", &Recordset::clone);
        c.method("GetRows", &Recordset::getRows);
        c.method("GetString", &Recordset::getString);
        c.method("Save", &Recordset::save);
        c.method("Supports", &Recordset::supports);
        c.method("NextRecordset", &Recordset::nextRecordsetLate);
    });
    return info;
}

}  // namespace ado
