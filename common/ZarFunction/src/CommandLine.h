#pragma once
// A Windows command line split into the program and its arguments by the
// rules Windows programs read their command line with:
// - the program: up to the first blank, or a "quoted" text taken as it
//   stands (no backslash rules);
// - arguments: blanks and tabs separate them; "quotes" keep blanks; 2n
//   backslashes before a quote are n backslashes and the quote counts; 2n+1
//   are n backslashes and a literal quote; other backslashes are literal;
//   inside quotes, "" is a literal quote.
#include <string>
#include <string_view>
#include <vector>

namespace ZarFunction {

std::vector<std::string> splitWindowsCommandLine(std::string_view line);

}  // namespace ZarFunction
