// The classes whose objects cross to another process, one row each.
#include "ado/Recordset.h"
#include "ado/Stream.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "remoting/WireFormat.h"

namespace remoting {

using automation::Object;
using automation::Variant;

namespace {

// Dictionaries: their entries in order, values by the wire format (so
// nested dictionaries travel whole).
void writeDictionary(WireWriter& out, const Object& object) {
    // The cast is unchecked: the object must already have passed the handles test of this codec's
    // row.
    const auto& dict = static_cast<const lumo::Dictionary&>(object);
    // The reader takes exactly this many key and value pairs, so the count must agree with what
    // the loop writes.
    out.i32(dict.count());
    for (const auto& entry : dict.entries()) {
        out.text(entry.key);
        writeVariant(out, entry.value);
    }
}

automation::ObjectPtr readDictionary(WireReader& in) {
    int32_t count = in.i32();
    // Keeps reserve() from a size the message cannot back; the reads below still find an entry
    // that is cut short.
    if (count < 0 || static_cast<size_t>(count) > in.remaining()) in.damaged();
    auto dict = lumo::Dictionary::create();
    dict->reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // The key is read in a statement of its own because C++ leaves the order of evaluating
        // arguments open; within one call the value could be read first.
        std::string key = in.text();
        dict->setItem(key, readVariant(in));
    }
    return dict;
}

void assignDictionary(Object& target, const Object& source) {
    auto& to = static_cast<lumo::Dictionary&>(target);
    const auto& from = static_cast<const lumo::Dictionary&>(source);
    // Emptying the target would empty the source too if they were the same object.
    if (&to == &from) return;
    // Clearing first also drops the keys that the source no longer has.
    to.removeAll();
    for (const auto& entry : from.entries()) to.setItem(entry.key, entry.value);
}

void writeVector(WireWriter& out, const Object& object) {
    const auto& vector = static_cast<const lumo::Vector&>(object);
    out.i32(vector.count());
    for (const auto& item : vector.items()) writeVariant(out, item);
}

automation::ObjectPtr readVector(WireReader& in) {
    int32_t count = in.i32();
    if (count < 0 || static_cast<size_t>(count) > in.remaining()) in.damaged();
    auto vector = lumo::Vector::create();
    vector->reserve(static_cast<size_t>(count));
    // Items are added in the order they were written, so each keeps its position.
    for (int32_t i = 0; i < count; ++i) vector->add(readVariant(in));
    return vector;
}

void assignVector(Object& target, const Object& source) {
    auto& to = static_cast<lumo::Vector&>(target);
    const auto& from = static_cast<const lumo::Vector&>(source);
    if (&to == &from) return;
    to.removeAll();
    for (const auto& item : from.items()) to.add(item);
}

// Recordsets: open ones in the ADO layer's saved form, closed ones as such.
void writeRecordset(WireWriter& out, const Object& object) {
    // Saving and moving need a non-const recordset; the code below puts the position back
    // afterwards.
    auto& rs = const_cast<ado::Recordset&>(static_cast<const ado::Recordset&>(object));
    // A closed recordset is the single byte 0, for which readRecordset() returns a new one that
    // was never opened.
    if (rs.state() == 0) {
        out.u8(0);
        return;
    }
    auto stream = std::make_shared<ado::Stream>();
    stream->open();
    // Saving moves nothing the caller sees: the position is put back.
    Variant position = rs.eof() || rs.bof() ? Variant() : rs.bookmark();
    bool atEnd = rs.eof();
    rs.save(Variant(stream));
    // A bookmark exists only on a record. Past the end there is none, so the position is rebuilt
    // by stepping beyond the last record, which an empty recordset does not have.
    if (!position.isEmpty()) rs.setBookmark(position);
    else if (atEnd && rs.recordCount() > 0) {
        rs.moveLast();
        rs.moveNext();
    }
    out.u8(1);
    out.blob(stream->bytes());
}

automation::ObjectPtr readRecordset(WireReader& in) {
    auto rs = std::make_shared<ado::Recordset>();
    if (in.u8() == 0) return rs;
    auto stream = std::make_shared<ado::Stream>();
    stream->open();
    stream->setBytes(in.blob());
    rs->open(Variant(stream));
    return rs;
}

// A class derived from T passes as well, and crosses as T.
template <class T>
bool isA(const Object& object) {
    return dynamic_cast<const T*>(&object) != nullptr;
}

}  // namespace

// Built once, on the first call, and shared afterwards. A row without an assign function marks a
// class not changed in place, so test that field before calling it.
const std::vector<ObjectCodec>& objectCodecs() {
    static const std::vector<ObjectCodec> codecs = {
        {"Lumo.Dictionary", isA<lumo::Dictionary>, writeDictionary, readDictionary, assignDictionary},
        {"Lumo.Vector", isA<lumo::Vector>, writeVector, readVector, assignVector},
        {"ADODB.Recordset", isA<ado::Recordset>, writeRecordset, readRecordset, nullptr},
    };
    return codecs;
}

}  // namespace remoting
