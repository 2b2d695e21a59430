#pragma once
// Whether a message a clerk was told reads in the clerk's words: its first
// line (and its title) hold no English word, no control's name ("iptCon(3)",
// "vsDetail(2)"), no column's name ("FCategory") and no engine code
// ("-2147467259", "(13)", "(6 QelMCardManage)", "运行时错误 5"). What the
// message quotes (“…”, "…", 「…」) is the clerk's or the data's and is not
// read; the words that may stand are listed in ClerkWords.cpp, each with why.
// Messages in English (the user chose it) are not read: many components'
// own texts have no English yet. untranslatedFault reads one that a test
// knows to be translated whole for Chinese left in it.
//
//   EXPECT_EQ(hosttest::clerkWordsFault(message), "");
#include <string>
#include <vector>

#include "ui/ToldMessages.h"

namespace hosttest {

// What is wrong with the message ("" nothing): "English word “Type”", ...
std::string clerkWordsFault(const ui::ToldMessage& message);
// What is left in Chinese, outside quotes, in a message to a clerk who chose English ("" nothing).
std::string untranslatedFault(const ui::ToldMessage& message);

// The words that may stand in a message, each with its reason.
struct AllowedWord {
    const char* word;
    const char* why;
};
const std::vector<AllowedWord>& allowedWords();
// The allowed words the messages read so far held (to find an entry no message needs).
std::vector<std::string> allowedWordsMet();

}  // namespace hosttest
