#pragma once
// The Variant wire format: how a value crosses to another process. Numbers,
// texts, dates, errors and arrays (any number of dimensions, their bounds
// kept) travel as they are; objects travel by value through the codec of
// their class (the table objectCodecs(): Lumo dictionaries and vectors,
// nested at any depth, and ADO recordsets in the ADO layer's saved form).
// An object of any other class cannot cross: error 0x80020005 naming its
// class. Little-endian throughout.
//
//     remoting::WireWriter out;
//     remoting::writeVariant(out, value);
//     remoting::WireReader in(out.bytes());
//     automation::Variant copy = remoting::readVariant(in);
//
// A reader raises 0x800706BE ("the message is damaged") for bytes that are
// no value of this format: cut short, unknown tags, nesting deeper than 64,
// counts larger than the bytes that could hold them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "automation/Object.h"
#include "automation/Variant.h"

namespace remoting {

namespace err {
// RPC_S_SERVER_UNAVAILABLE: the service cannot be reached.
constexpr int32_t ServerUnavailable = static_cast<int32_t>(0x800706BAu);
// RPC_S_CALL_FAILED: the conversation broke off or carried damaged bytes.
constexpr int32_t CallFailed = static_cast<int32_t>(0x800706BEu);
// DISP_E_TYPEMISMATCH: a value of a kind that cannot cross.
constexpr int32_t CannotPass = static_cast<int32_t>(0x80020005u);
}  // namespace err

class WireWriter {
public:
    void u8(uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    void u16(uint16_t v);
    void i32(int32_t v);
    void i64(int64_t v);
    void f32(float v);
    void f64(double v);
    void text(std::string_view s);
    void blob(const std::vector<uint8_t>& b);
    const std::string& bytes() const { return bytes_; }
    std::string take() { return std::move(bytes_); }

    int depth = 0;  // nesting of the value being written

private:
    std::string bytes_;
};

class WireReader {
public:
    explicit WireReader(std::string_view bytes) : bytes_(bytes) {}
    uint8_t u8();
    uint16_t u16();
    int32_t i32();
    int64_t i64();
    float f32();
    double f64();
    std::string text();
    std::vector<uint8_t> blob();
    size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ == bytes_.size(); }
    // Raises the damaged-message error.
    [[noreturn]] void damaged() const;

    int depth = 0;

private:
    std::string_view take(size_t n);
    std::string_view bytes_;
    size_t pos_ = 0;
};

void writeVariant(WireWriter& out, const automation::Variant& value);
automation::Variant readVariant(WireReader& in);

// How objects of one class cross.
struct ObjectCodec {
    std::string name;  // written on the wire ("Lumo.Dictionary")
    std::function<bool(const automation::Object&)> handles;
    std::function<void(WireWriter&, const automation::Object&)> write;
    std::function<automation::ObjectPtr(WireReader&)> read;
    // Makes `target` hold what `source` holds, so that a change the other
    // process made to an argument reaches the caller's own object; empty
    // when the class's objects are not changed in place.
    std::function<void(automation::Object& target, const automation::Object& source)> assign;
};

const std::vector<ObjectCodec>& objectCodecs();
// The codec of an object's class, or nullptr.
const ObjectCodec* codecFor(const automation::Object& object);

}  // namespace remoting
