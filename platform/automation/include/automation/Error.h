#pragma once
// Numbered errors as the components raise and catch them: one exception type
// carrying Number, Source and Description, and a per-thread "Err" object that
// keeps the last error so that handlers can read, save and restore it.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace automation {

// Runtime error numbers the components rely on.
namespace err {
constexpr int32_t InvalidCall = 5;
constexpr int32_t Overflow = 6;
constexpr int32_t OutOfMemory = 7;
constexpr int32_t SubscriptOutOfRange = 9;
constexpr int32_t ArrayFixedOrLocked = 10;
constexpr int32_t DivisionByZero = 11;
constexpr int32_t TypeMismatch = 13;
constexpr int32_t BadFileNameOrNumber = 52;
constexpr int32_t FileNotFound = 53;
constexpr int32_t FileAlreadyOpen = 55;
constexpr int32_t DeviceIOError = 57;
constexpr int32_t FileAlreadyExists = 58;
constexpr int32_t DiskFull = 61;
constexpr int32_t InputPastEndOfFile = 62;
constexpr int32_t PermissionDenied = 70;
constexpr int32_t PathFileAccessError = 75;
constexpr int32_t PathNotFound = 76;
constexpr int32_t ObjectNotSet = 91;
constexpr int32_t InvalidUseOfNull = 94;
constexpr int32_t ObjectRequired = 424;
constexpr int32_t CannotCreateObject = 429;
constexpr int32_t MemberNotSupported = 438;
constexpr int32_t ArgumentNotOptional = 449;
constexpr int32_t WrongNumberOfArguments = 450;
constexpr int32_t KeyAlreadyAssociated = 457;
constexpr int32_t NoCurrentRecord = 3021;
constexpr int32_t ItemNotFound = 3265;
// HRESULT that marks an optional argument left out (VB's IsMissing).
constexpr int32_t ParamNotFound = static_cast<int32_t>(0x80020004u);
}  // namespace err

// The runtime's own text for a runtime error number ("Application-defined or
// object-defined error" for numbers it does not know).
std::string runtimeErrorText(int32_t number);

class AutomationError : public std::runtime_error {
public:
    AutomationError(int32_t number, std::string source, std::string description, std::string helpFile = {},
                    int32_t helpContext = 0);

    int32_t number() const { return number_; }
    const std::string& source() const { return source_; }
    const std::string& description() const { return description_; }
    const std::string& helpFile() const { return helpFile_; }
    int32_t helpContext() const { return helpContext_; }

private:
    int32_t number_;
    std::string source_;
    std::string description_;
    std::string helpFile_;
    int32_t helpContext_;
};

// An argument that a member's parameter could not take (the wrong kind of
// value, Null, or none where one is needed): the same error, raised before
// the member runs, so that a caller from outside (another process) can be
// told its request was wrong rather than that the member failed.
// Only the member's own arguments leave a call so: an argument refused in
// a call the member makes is the member's failure.
class ArgumentRefused : public AutomationError {
public:
    ArgumentRefused(const AutomationError& error, const void* argument, int position = 0)
        : AutomationError(error), argument_(argument), position_(position) {}
    // Which argument, from 1 (0 while the call that was given it is not known).
    int position() const { return position_; }
    const void* argument() const { return argument_; }

private:
    const void* argument_;
    int position_;
};

// Err.Raise: throws, after recording the error as the thread's last error.
// An empty description takes the runtime's text for the number.
[[noreturn]] void raise(int32_t number, std::string_view source = {}, std::string_view description = {});
[[noreturn]] void raise(const AutomationError& error);

// The state of VB's Err object.
struct ErrorState {
    int32_t number = 0;
    std::string source;
    std::string description;
    std::string helpFile;
    int32_t helpContext = 0;
};

// The per-thread Err object.
class ErrObject {
public:
    int32_t number() const { return state_.number; }
    const std::string& source() const { return state_.source; }
    const std::string& description() const { return state_.description; }
    const ErrorState& state() const { return state_; }

    void set(const AutomationError& e);
    void set(ErrorState s) { state_ = std::move(s); }
    void clear() { state_ = {}; }
    ErrorState save() const { return state_; }
    void restore(ErrorState s) { state_ = std::move(s); }
    // Raises the stored error again (used after a handler cleaned up).
    [[noreturn]] void reraise() const;

private:
    ErrorState state_;
};

ErrObject& Err();

}  // namespace automation
