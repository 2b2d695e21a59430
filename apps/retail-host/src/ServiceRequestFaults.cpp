#include "ServiceRequestFaults.h"

#include "HostText.h"
#include "remoting/ObjectServer.h"
#include "remoting/WireFormat.h"

namespace retailhost {

namespace {

// The cause of a request's fault by its number.
const char* requestCause(int32_t number) {
    switch (number) {
        case automation::err::CannotCreateObject: return "账套管理服务不提供请求的对象。";
        case automation::err::InvalidCall: return "这个连接已经建立了对象，请求又要建立一个。";
        case automation::err::ObjectNotSet: return "请求在建立对象之前就调用了它。";
        case automation::err::MemberNotSupported: return "账套管理服务没有请求的这项功能。";
        case automation::err::WrongNumberOfArguments: return "请求给的参数比这项功能接受的多。";
        case automation::err::ArgumentNotOptional: return "请求少给了这项功能必需的参数。";
        case remoting::err::CallFailed: return "请求已经损坏，读不出来：连接已经断开。";
        default: return "请求有误，账套管理服务不能执行它。";
    }
}

// The cause of an argument's refusal by the conversion's number.
const char* argumentCause(int32_t number) {
    switch (number) {
        case automation::err::ArgumentNotOptional: return "请求少给了这项功能必需的参数。";
        case automation::err::InvalidUseOfNull: return "请求给的参数是空值，这项功能不接受。";
        // The wrong kind of value (an empty object among them), a number out of range.
        default: return "请求给的参数不是这项功能能接受的值（类型或大小不对）。";
    }
}

}  // namespace

std::optional<std::string> requestFaultTold(const automation::ErrorState& error) {
    const char* cause = error.source == remoting::kRequestSource    ? requestCause(error.number)
                        : error.source == remoting::kArgumentSource ? argumentCause(error.number)
                                                                    : nullptr;
    if (!cause) return std::nullopt;
    return tr("账套管理服务没有执行这个请求：{}", {tr(cause)}) + "\n" +
           tr("详细信息: {}", {std::to_string(error.number) + " " + error.description});
}

}  // namespace retailhost
