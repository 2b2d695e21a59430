/*
 * Turns requests and replies into the bytes of one message and back. Each encoder has a decoder
 * that must read the same fields in the same order, so a change to one needs the matching change
 * in the other. The first fields decide what follows: the kind byte in a request, the success byte
 * in a reply. Bytes left over after the last field count as damage.
 */
#include "remoting/Messages.h"

#include "remoting/WireFormat.h"

namespace remoting {

namespace {

void writeArgs(WireWriter& out, const std::vector<automation::Variant>& args) {
    out.i32(static_cast<int32_t>(args.size()));
    for (const auto& a : args) writeVariant(out, a);
}

std::vector<automation::Variant> readArgs(WireReader& in) {
    int32_t count = in.i32();
    // Tested before reserve(), so a damaged count cannot demand a huge allocation. With 10 bytes
    // left, a count of 11 is refused.
    if (count < 0 || static_cast<size_t>(count) > in.remaining()) in.damaged();
    std::vector<automation::Variant> args;
    args.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) args.push_back(readVariant(in));
    return args;
}

}  // namespace

std::string encodeRequest(const Request& request) {
    WireWriter out;
    out.text(kProtocol);
    out.u8(static_cast<uint8_t>(request.kind));
    if (request.kind == Request::Kind::Create) {
        out.text(request.progId);
    } else {
        out.text(request.member);
        out.u8(static_cast<uint8_t>(request.callType));
        writeArgs(out, request.args);
    }
    return out.take();
}

Request decodeRequest(std::string_view bytes) {
    WireReader in(bytes);
    // Read first, so that a peer speaking another protocol is refused before its other fields are
    // interpreted.
    if (in.text() != kProtocol) in.damaged();
    Request request;
    uint8_t kind = in.u8();
    if (kind == static_cast<uint8_t>(Request::Kind::Create)) {
        request.kind = Request::Kind::Create;
        request.progId = in.text();
    } else if (kind == static_cast<uint8_t>(Request::Kind::Call)) {
        request.kind = Request::Kind::Call;
        request.member = in.text();
        uint8_t type = in.u8();
        // Exactly one call type is allowed; a combination such as 3 (1 and 2 together) is damage,
        // and is caught before the cast.
        if (type != 1 && type != 2 && type != 4 && type != 8) in.damaged();
        request.callType = static_cast<automation::CallType>(type);
        request.args = readArgs(in);
    } else {
        in.damaged();
    }
    if (!in.atEnd()) in.damaged();
    return request;
}

std::string encodeReply(const Reply& reply) {
    WireWriter out;
    out.u8(reply.ok ? 1 : 0);
    if (reply.ok) {
        writeVariant(out, reply.result);
        // The arguments travel back as the call left them, which is how by-reference changes reach
        // the caller.
        writeArgs(out, reply.args);
    } else {
        out.i32(reply.error.number);
        out.text(reply.error.source);
        out.text(reply.error.description);
        out.text(reply.error.helpFile);
        out.i32(reply.error.helpContext);
    }
    return out.take();
}

Reply decodeReply(std::string_view bytes) {
    WireReader in(bytes);
    Reply reply;
    reply.ok = in.u8() != 0;
    if (reply.ok) {
        reply.result = readVariant(in);
        reply.args = readArgs(in);
    } else {
        reply.error.number = in.i32();
        reply.error.source = in.text();
        reply.error.description = in.text();
        reply.error.helpFile = in.text();
        reply.error.helpContext = in.i32();
    }
    // Left-over bytes mean the two ends disagree on the layout, so the fields already read are not
    // returned either.
    if (!in.atEnd()) in.damaged();
    return reply;
}

}  // namespace remoting
