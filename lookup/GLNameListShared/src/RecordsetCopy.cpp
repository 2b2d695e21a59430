/*
 * Makes recordsets with a cursor of their own, either by a round trip through a stream or by
 * Clone; a null source gives null from both.
 */
#include "GLNameListShared/RecordsetCopy.h"

#include "automation/Error.h"

namespace glnamelist {

automation::ObjectPtr copyRecordset(const automation::ObjectPtr& recordset) {
    if (!recordset) return nullptr;
    try {
        auto stream = automation::CreateObject("ADODB.Stream");
        stream->call("Open");
        recordset->call("Save", automation::Variant(stream), 0);
        auto copy = automation::CreateObject("ADODB.Recordset");
        copy->call("Open", automation::Variant(stream));
        return copy;
    } catch (const automation::AutomationError&) {
        // A failure at any step, from creating the stream to opening the copy, ends here.
        return nullptr;
    }
}

automation::ObjectPtr cloneRecordset(const automation::ObjectPtr& recordset) {
    if (!recordset) return nullptr;
    return recordset->call("Clone").toObject();
}

}  // namespace glnamelist
