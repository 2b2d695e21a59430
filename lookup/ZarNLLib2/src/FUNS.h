#pragma once
// The list's helpers around the edit window: its text, its selection, the
// shift state of a key message and which characters belong to a typed name.
// Positions and lengths are bytes of the ANSI code page (GBK), the unit of
// the edit window's selection and of the byte-length text tools.
#include <cstdint>
#include <string>
#include <string_view>

#include "ZarNLLib2/Edition.h"

namespace ZARNLLIB_NAMESPACE::FUNS {

// The window's whole text (empty when there is no such window).
std::string ReadWindowText(int32_t hWnd);
// The same text, cut at the first NUL character.
std::string ReadEditText(int32_t hWnd);
// EM_GETSEL: the selection's start; its end through `selEnd`.
int32_t GetSelStart(int32_t hWnd, int32_t* selEnd = nullptr);
bool WindowExists(int32_t hWnd);
// 1 Shift, 2 Ctrl, 4 Alt, from a key message's lParam.
int16_t KeyShiftState(int64_t lParam);
bool IsNamePunctuation(int32_t code);
// Whether a character may belong to a typed name (the builds differ).
bool IsNameChar(int32_t code, bool stopAtPoint);
// The code of the byte at `position` (from 1) of the text as IsNameChar
// takes it: a byte of a double-byte character counts as a name character.
int32_t ByteCodeAt(std::string_view text, int32_t position);
int32_t ByteLen(std::string_view text);
std::string ByteLeft(std::string_view text, int32_t bytes);
std::string ByteMid(std::string_view text, int32_t start);

}  // namespace ZARNLLIB_NAMESPACE::FUNS
