#pragma once
// Splits a configured command line into its words without a shell: blanks
// and tabs separate words; "double quotes" keep blanks inside a word, and
// within them \" stands for a quote and \\ for a backslash; nothing is
// expanded. Error 5 for a quote left open.
#include <string>
#include <string_view>
#include <vector>

namespace sys {

std::vector<std::string> splitCommandWords(std::string_view command);

}  // namespace sys
