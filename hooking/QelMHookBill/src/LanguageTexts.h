#pragma once
// The texts of the hooking service in the login's language. Message keys are
// the Simplified Chinese texts; the host's text loader ("D8ADEZIDUZA.Loader",
// translation base "D8UVIRIVAR") gives them in the language asked for. The
// loader is kept per thread and made again only when the language changes.
#include <string>

namespace QelMHookBill {

// The key's text; a key holding "^|^" is joined from its pieces. When the
// loader cannot be made or has no text, the key itself. An error pending
// before the call is still pending after it.
std::string LoadResString(const std::string& key, const std::string& language);
// Pieces split at "^|^": a piece beginning "~$~" is looked up (the rest is
// its key), other pieces stay as they are; joined without separators.
std::string LoadCompositeResString(const std::string& key, const std::string& language);

// How many loaders this thread has made (for tests).
int loaderCreationsOnThisThread();

}  // namespace QelMHookBill
