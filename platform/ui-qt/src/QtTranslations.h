#pragma once
// Qt's own texts (a file dialog's "Computer", "Name", "Size", "Date
// Modified") in the language the program set on the runtime, from the
// translations Qt ships (Debian's qt6-translations-l10n); English where
// the user chose it or where none is installed.
#include <string>

namespace uiqt {

// Follows `language` ("chs", "cht" or "en"): a call with the language in use does nothing.
void useQtTranslations(const std::string& language);

}  // namespace uiqt
