#pragma once
// VB's string functions on UTF-8 text. Positions and lengths count
// characters (code points), from 1 as VB counts them. Arguments VB refuses
// (a negative length, a start below 1) raise error 5.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "automation/Variant.h"
#include "vb/Constants.h"

namespace vb {

// Leading and/or trailing spaces (only the space character, as VB trims).
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);

int32_t Len(std::string_view s);
std::string Left(std::string_view s, int32_t length);
std::string Right(std::string_view s, int32_t length);
std::string Mid(std::string_view s, int32_t start, std::optional<int32_t> length = std::nullopt);

// Position (from 1) of `find` in `s` at or after `start`; 0 when absent.
// An empty `find` gives `start` (0 when `s` is empty or shorter than start).
int32_t InStr(std::string_view s, std::string_view find, CompareMethod compare = CompareMethod::Binary);
int32_t InStr(int32_t start, std::string_view s, std::string_view find, CompareMethod compare = CompareMethod::Binary);
// Position of the last `find` that ends at or before `start` (-1: the end).
int32_t InStrRev(std::string_view s, std::string_view find, int32_t start = -1,
                 CompareMethod compare = CompareMethod::Binary);

std::string UCase(std::string_view s);
std::string LCase(std::string_view s);

// -1, 0 or 1. Binary compares code points; Text ignores letter case.
int StrComp(std::string_view a, std::string_view b, CompareMethod compare = CompareMethod::Binary);

// As VB does it, the result starts at `start`: the characters before it are dropped.
std::string Replace(std::string_view s, std::string_view find, std::string_view with, int32_t start = 1,
                    int32_t count = -1, CompareMethod compare = CompareMethod::Binary);

// An empty text gives no parts; an empty delimiter gives the whole text as one part.
std::vector<std::string> Split(std::string_view s, std::string_view delimiter = " ", int32_t limit = -1,
                               CompareMethod compare = CompareMethod::Binary);
// Split as VB returns it: a String array with lower bound 0 (upper bound -1 when empty).
automation::Variant SplitArray(std::string_view s, std::string_view delimiter = " ", int32_t limit = -1,
                               CompareMethod compare = CompareMethod::Binary);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter = " ");
// Join of a one-dimensional array held in a Variant (as SplitArray makes it).
std::string JoinArray(const automation::Variant& array, std::string_view delimiter = " ");

// Not VB's: the text with each "{}" replaced by the next of `values`, in
// order, as this system's own texts mark their arguments; a "{}" beyond the
// values stays as written, and none inside a value is replaced.
std::string fillPlaceholders(std::string_view text, std::span<const std::string> values);
std::string fillPlaceholders(std::string_view text, std::initializer_list<std::string> values);

std::string Space(int32_t count);
// String(n, character): the first character of `character` n times.
std::string String(int32_t count, std::string_view character);
// String(n, code): the character of the GBK code n times.
std::string String(int32_t count, int32_t charCode);

// Characters of the ANSI code page (GBK): codes 0..255 and the double-byte
// codes lead * 256 + trail, given as they are or as VB's negative Integer.
std::string Chr(int32_t code);
// The GBK code of the first character as VB's Integer (a double-byte code
// above 0x7FFF is negative); 63 ("?") for a character GBK lacks.
int32_t Asc(std::string_view s);
// Unicode forms: the character of a code point, and the code point of the first character.
std::string ChrW(int32_t codePoint);
int32_t AscW(std::string_view s);

}  // namespace vb
