#pragma once
// The clerk's answer to "请输入延期天数": how the card desk reads it.
#include <cstdint>
#include <string>

namespace QelCardManage {

struct ExtensionAnswer {
    enum Kind {
        Stop,        // empty (or cancelled): no extension, no message
        Days,        // 1 to 36499 days
        OutOfRange,  // digits, but 0 or 36500 and more: a notice
        NotDigits,   // under six characters with other characters in them: a message box
        TooLong,     // six characters or more: a message box
    };
    Kind kind = Stop;
    int32_t days = 0;

    // The message for a refused answer ("" for Stop and Days).
    std::string message() const;
};

// The answer as typed; blanks around it do not count.
ExtensionAnswer readExtensionAnswer(const std::string& typed);

}  // namespace QelCardManage
