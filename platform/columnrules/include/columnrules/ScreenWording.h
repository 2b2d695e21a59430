#pragma once
// A refusal of a column said in the language of the person at the screen,
// for the layers that store values and know no window: the write names the
// field by its column's caption (ColumnNotes.h), or by the column's own
// name where no caption is noted. The host tells the language and
// translates the captions once it knows them (host services' start); until
// then the words are Simplified Chinese.
//
//   columnrules::columnRefusalText(refusal, "T_Pos_VipRecord", "birthday");
//   // 【出生日期】“2026-02-29”不是有效的日期。
#include <functional>
#include <string>
#include <string_view>

#include "columnrules/Refusal.h"

namespace columnrules {

// How the process's language is found and a caption translated into it.
// Either may be empty (Simplified Chinese, the caption as noted). Set once at
// start; not safe against refusals told at the same time on other threads.
void setScreenLanguage(std::function<std::string()> language,
                       std::function<std::string(std::string_view)> translateCaption);

// The language refusals are told in: "chs", "cht" or "en".
std::string screenLanguage();
// The column's caption in that language, or the column's own name.
std::string columnCaption(std::string_view table, std::string_view column);
// The refusal of a value for the column, in that language.
std::string columnRefusalText(const Refusal& refusal, std::string_view table, std::string_view column);

}  // namespace columnrules
