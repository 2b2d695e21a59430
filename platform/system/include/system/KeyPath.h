#pragma once
// Registry-like key paths of the settings store: a root key and the names
// below it, joined by "\" ("HKLM\SOFTWARE\Tessary\Retail\Std"). Names
// compare without regard to letter case, as the registry compares them.
#include <string>
#include <string_view>

namespace sys {

// The canonical form of a key path: the root in its short form (HKLM, HKCU,
// HKCR, HKU, HKCC; the long names HKEY_LOCAL_MACHINE ... are accepted),
// empty parts (a trailing "\") dropped, the other names as written. Error 5
// for an unknown root or a name with a control character.
std::string canonicalKeyPath(std::string_view path);

// The key path in lower case: the lookup key of canonicalKeyPath's result.
std::string keyPathId(std::string_view canonicalPath);

}  // namespace sys
