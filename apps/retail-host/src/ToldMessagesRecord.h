#pragma once
// The record of every message the program's clerks are told (ui/ToldMessages.h),
// kept where the environment asks for it: with RETAIL_TOLD_MESSAGES naming a
// file, each message is added to it as a line of its own, written at once
// (several processes may share the file). The line holds the road, the
// screen's language, the title and the text, separated by tabs; a backslash,
// a tab and a line break in them are written "\\", "\t" and "\n". The tests'
// walk of messages reads it; a support person may too.
//
//   dialog<TAB>chs<TAB>提示<TAB>【出生日期】“2026-02-29”不是有效的日期。
#include <string>
#include <vector>

#include "ui/ToldMessages.h"

namespace retailhost {

class ToldMessagesRecord {
public:
    // Listens to the runtime's notes for the rest of the process.
    static void install();
    // A record's line as it was written, and a record's lines read back.
    static std::string line(const ui::ToldMessage& message);
    static std::vector<ui::ToldMessage> read(const std::string& text);
};

}  // namespace retailhost
