/*
 * Turns Variants into bytes for another process and back. Each value is a tag byte followed by its
 * content; arrays and objects call the same two functions again for what they hold, so nesting
 * needs no format of its own. Objects travel by value through a codec found by what it handles
 * when writing and by its name when reading. The reader checks lengths against the bytes that
 * remain and raises CallFailed for input it cannot make sense of.
 */
#include "remoting/WireFormat.h"

#include <cstring>

#include "automation/Error.h"
#include "automation/SafeArray.h"

namespace remoting {

using automation::Variant;
using automation::VarType;

namespace {

// Bounds the recursion on both sides, so that deep nesting ends in an error and not in an
// exhausted stack.
constexpr int kMaxDepth = 64;

// These values are the format itself: both processes must agree on them, so changing one breaks
// exchange with a peer built before the change.
enum Tag : uint8_t {
    TagEmpty = 0,
    TagNull = 1,
    TagInteger = 2,
    TagLong = 3,
    TagSingle = 4,
    TagDouble = 5,
    TagCurrency = 6,
    TagDate = 7,
    TagString = 8,
    TagObject = 9,
    TagError = 10,
    TagBoolean = 11,
    TagByte = 17,
    TagLongLong = 20,
    TagArray = 32,
};

// Copies the bytes as they lie in memory, without settling a byte order. Both ends must therefore
// run with the same one, which holds for processes on one machine.
template <class T>
void put(std::string& out, T v) {
    char raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    out.append(raw, sizeof(T));
}

void writeArray(WireWriter& out, const automation::SafeArray& a) {
    out.u16(static_cast<uint16_t>(a.elementType()));
    out.u8(static_cast<uint8_t>(a.dimensions()));
    for (int d = 1; d <= a.dimensions(); ++d) {
        out.i32(a.lbound(d));
        // The count is sent in place of the upper bound: bounds -1 to 1 go out as -1 and 3.
        // readArray passes the pair on to SafeArray::create in that form.
        out.i32(a.ubound(d) - a.lbound(d) + 1);
    }
    for (const Variant& v : a.data()) writeVariant(out, v);
}

Variant readArray(WireReader& in) {
    auto elementType = static_cast<VarType>(in.u16());
    int dims = in.u8();
    if (dims < 1 || dims > 60) in.damaged();
    std::vector<automation::SafeArray::Bound> bounds;
    uint64_t total = 1;
    for (int d = 0; d < dims; ++d) {
        int32_t lower = in.i32();
        int32_t count = in.i32();
        if (count < 0) in.damaged();
        // The product is checked after each dimension, before anything is allocated. A message
        // that claims 1073741824 elements with no bytes behind them is refused here and does not
        // lead to a huge allocation.
        total *= static_cast<uint64_t>(count);
        // Every element takes at least one byte.
        if (total > in.remaining()) in.damaged();
        bounds.push_back({lower, count});
    }
    auto array = automation::SafeArray::create(elementType, bounds);
    // Elements are read in the storage order writeArray used, so no indices are sent.
    for (Variant& v : array->data()) v = readVariant(in);
    return Variant(array);
}

}  // namespace

void WireWriter::u16(uint16_t v) { put(bytes_, v); }
void WireWriter::i32(int32_t v) { put(bytes_, v); }
void WireWriter::i64(int64_t v) { put(bytes_, v); }
void WireWriter::f32(float v) { put(bytes_, v); }
void WireWriter::f64(double v) { put(bytes_, v); }

void WireWriter::text(std::string_view s) {
    i32(static_cast<int32_t>(s.size()));
    bytes_.append(s);
}

void WireWriter::blob(const std::vector<uint8_t>& b) {
    i32(static_cast<int32_t>(b.size()));
    bytes_.append(reinterpret_cast<const char*>(b.data()), b.size());
}

void WireReader::damaged() const {
    automation::raise(err::CallFailed, "remoting", "The message from the other process is damaged.");
}

// All the typed reads go through here, which makes this the one place where running past the end
// is caught. The position moves only after the check. The result is a view into the message, so
// text() and blob() copy it before returning.
std::string_view WireReader::take(size_t n) {
    if (n > remaining()) damaged();
    auto part = bytes_.substr(pos_, n);
    pos_ += n;
    return part;
}

template <class T>
static T get(std::string_view raw) {
    T v;
    // Copied and not cast, because a value may start at any offset and need not be aligned for its
    // type.
    std::memcpy(&v, raw.data(), sizeof(T));
    return v;
}

uint8_t WireReader::u8() { return static_cast<uint8_t>(take(1)[0]); }
uint16_t WireReader::u16() { return get<uint16_t>(take(2)); }
int32_t WireReader::i32() { return get<int32_t>(take(4)); }
int64_t WireReader::i64() { return get<int64_t>(take(8)); }
float WireReader::f32() { return get<float>(take(4)); }
double WireReader::f64() { return get<double>(take(8)); }

std::string WireReader::text() {
    int32_t n = i32();
    // Checked before the cast, which would turn -1 into the largest size_t.
    if (n < 0) damaged();
    return std::string(take(static_cast<size_t>(n)));
}

std::vector<uint8_t> WireReader::blob() {
    int32_t n = i32();
    if (n < 0) damaged();
    auto raw = take(static_cast<size_t>(n));
    return std::vector<uint8_t>(raw.begin(), raw.end());
}

void writeVariant(WireWriter& out, const Variant& value) {
    // The depth is kept in the writer, not in a parameter, so it also counts levels reached
    // through a codec that writes its contents with this function.
    if (++out.depth > kMaxDepth)
        automation::raise(err::CannotPass, "remoting", "A value nested this deep cannot be passed to another process.");
    const auto& s = value.storage();
    if (std::holds_alternative<automation::EmptyTag>(s)) out.u8(TagEmpty);
    else if (std::holds_alternative<automation::NullTag>(s)) out.u8(TagNull);
    else if (auto* b = std::get_if<bool>(&s)) out.u8(TagBoolean), out.u8(*b ? 1 : 0);
    else if (auto* y = std::get_if<uint8_t>(&s)) out.u8(TagByte), out.u8(*y);
    else if (auto* i = std::get_if<int16_t>(&s)) out.u8(TagInteger), out.u16(static_cast<uint16_t>(*i));
    else if (auto* l = std::get_if<int32_t>(&s)) out.u8(TagLong), out.i32(*l);
    else if (auto* ll = std::get_if<int64_t>(&s)) out.u8(TagLongLong), out.i64(*ll);
    else if (auto* f = std::get_if<float>(&s)) out.u8(TagSingle), out.f32(*f);
    else if (auto* d = std::get_if<double>(&s)) out.u8(TagDouble), out.f64(*d);
    else if (auto* c = std::get_if<automation::Currency>(&s)) out.u8(TagCurrency), out.i64(c->scaled);
    else if (auto* dt = std::get_if<automation::Date>(&s)) out.u8(TagDate), out.f64(dt->serial);
    else if (auto* str = std::get_if<std::string>(&s)) out.u8(TagString), out.text(*str);
    else if (auto* e = std::get_if<automation::ErrorValue>(&s)) out.u8(TagError), out.i32(e->code);
    else if (auto* a = std::get_if<automation::ArrayPtr>(&s)) {
        // An array Variant without an array behind it goes out as Empty and so comes back as
        // Empty, not as an array.
        if (!*a) {
            out.u8(TagEmpty);
        } else {
            out.u8(TagArray);
            writeArray(out, **a);
        }
    } else {
        // Objects are the one alternative left here; std::get would throw if Variant gained
        // another that the chain above does not test.
        const auto& object = std::get<automation::ObjectPtr>(s);
        out.u8(TagObject);
        // Nothing is the object tag with a 0 byte. Otherwise a 1 follows, then the codec's name,
        // then whatever that codec writes.
        if (!object) {
            out.u8(0);
        } else {
            const ObjectCodec* codec = codecFor(*object);
            if (!codec)
                automation::raise(
                    err::CannotPass, "remoting",
                    "An object of class " + object->className() + " cannot be passed to another process.");
            out.u8(1);
            out.text(codec->name);
            codec->write(out, *object);
        }
    }
    --out.depth;
}

Variant readVariant(WireReader& in) {
    // Counts nested values as writeVariant does, but too deep a message counts as damaged, since
    // the writer would have refused to produce it.
    if (++in.depth > kMaxDepth) in.damaged();
    Variant v;
    switch (in.u8()) {
        case TagEmpty: break;
        case TagNull: v = Variant::null(); break;
        case TagBoolean: v = Variant(in.u8() != 0); break;
        case TagByte: v = Variant(in.u8()); break;
        // The sign survives the unsigned trip: -7 is sent as 65529 and becomes -7 again in the
        // cast.
        case TagInteger: v = Variant(static_cast<int16_t>(in.u16())); break;
        case TagLong: v = Variant(in.i32()); break;
        case TagLongLong: v = Variant(static_cast<long long>(in.i64())); break;
        case TagSingle: v = Variant(in.f32()); break;
        case TagDouble: v = Variant(in.f64()); break;
        case TagCurrency: v = Variant(automation::Currency::fromScaled(in.i64())); break;
        case TagDate: v = Variant(automation::Date{in.f64()}); break;
        case TagString: v = Variant(in.text()); break;
        case TagError: v = Variant(automation::ErrorValue{in.i32()}); break;
        case TagArray: v = readArray(in); break;
        case TagObject: {
            if (in.u8() == 0) {
                v = Variant::nothing();
                break;
            }
            std::string name = in.text();
            const ObjectCodec* codec = nullptr;
            for (const auto& c : objectCodecs())
                if (c.name == name) codec = &c;
            // The name comes from the message, so an unknown one is treated as damage. Both
            // processes need the same codec names.
            if (!codec) in.damaged();
            v = Variant(codec->read(in));
            break;
        }
        default: in.damaged();
    }
    --in.depth;
    return v;
}

// The first codec that handles the object wins, so their order matters where two would accept the
// same one. Null means the object cannot cross; writeVariant raises for it, while takeBack falls
// back to replacing the Variant.
const ObjectCodec* codecFor(const automation::Object& object) {
    for (const auto& codec : objectCodecs())
        if (codec.handles(object)) return &codec;
    return nullptr;
}

}  // namespace remoting
