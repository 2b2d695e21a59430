#pragma once
// What an entry of the user dictionary may hold, so that it reads back as
// it was written and leaves every other entry as it is: the file is lines
// of "[category]" and "key=value", trimmed of spaces as they are read (see
// the dictionary's file format in UserDictMgr.h). A category and a key are
// not empty; no part holds a line break; a key and a value neither start
// nor end with a space; a category holds no "[" or "]" and starts with no
// "#" or ";"; a key holds no "=" and starts with no "[", "#" or ";".
//
//     if (auto refusal = Sorvin123::userDictEntryRefusal("单位", "k=1", "w"))
//         tell(*refusal);   // 【词条键】不能含有“=”。
#include <optional>
#include <string>
#include <string_view>

namespace Sorvin123 {

// The refusal in the user's language, naming the field as the account
// control screen shows it (词条类别, 词条键, 词条值); nothing for an entry the
// file holds as written.
std::optional<std::string> userDictEntryRefusal(std::string_view category, std::string_view key,
                                                std::string_view value);

}  // namespace Sorvin123
