#pragma once
// Windows paths as the components build them ("C:\Program Files\Common
// Files\...") mapped onto this computer's files.
//
// - "\" and "/" both separate names.
// - A drive "X:" is the folder <drives>/x, where <drives> is the variable
//   RETAIL_DRIVES_DIR when set, else $XDG_DATA_HOME/retail-member/drives,
//   else ~/.local/share/retail-member/drives.
// - A path that starts with a single "\" is on drive C:.
// - A path that starts with "/" is already a path of this computer and
//   stays as it is; so do relative paths (with "\" turned into "/").
// ".." cannot climb out of a drive's folder.
#include <string>
#include <string_view>

namespace sys {

std::string drivesDirectory();
std::string nativePath(std::string_view path);

// The special folders in Windows form, as the scripting runtime's
// GetSpecialFolder gives them: 0 the Windows folder ("C:\Windows"), 1 the
// system folder ("C:\Windows\System32"), 2 the temporary folder (a path of
// this computer). Error 5 for another kind.
std::string specialFolder(int kind);

}  // namespace sys
