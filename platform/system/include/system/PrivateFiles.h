#pragma once
// Files that may hold the shop's data (report and list exports, workbooks,
// saved recordsets, logs) are private to the user who writes them whatever
// the process's umask: readable and writable by their owner only (0600), in
// folders this program makes 0700. Other local users read nothing of them.
//
//     sys::makePrivateFolders(exportFolder);                    // the missing folders, 0700
//     std::ofstream out = sys::openPrivateFile(exportFolder / "exp.csv");
//     if (!out) ... errno says why ...
#include <filesystem>
#include <fstream>
#include <functional>
#include <ios>
#include <optional>
#include <string_view>
#include <system_error>

namespace sys {

// Opens `file` for writing (`mode`: trunc, or app to add to it) once it is
// made (empty) with mode 0600, or an existing file of this user is given
// that mode. A link is never followed (one placed where the file goes is
// refused, ELOOP), and the stream writes the very file that was checked.
// The stream has failed, with errno set, when the file cannot be made or is
// another user's (EPERM) or no plain file.
std::ofstream openPrivateFile(const std::filesystem::path& file,
                              std::ios::openmode mode = std::ios::binary | std::ios::trunc);
// The same as a descriptor open for writing, with further flags of open()
// (O_APPEND, O_TRUNC, O_EXCL); -1 with errno set when it cannot be had.
int openPrivateDescriptor(const std::filesystem::path& file, int flags = 0);
// Opens `file` for reading when it is a plain file of this user's, never
// through a link; -1 with errno set otherwise (ELOOP for a link, EPERM for
// another user's file).
int openOwnFileToRead(const std::filesystem::path& file);
// Makes `file` as openPrivateFile does and leaves it as it is otherwise
// (for a library that writes the file itself): false, with `error`, when
// it cannot.
bool makePrivateFile(const std::filesystem::path& file, std::error_code& error);
// Makes each missing folder of `folder` with mode 0700; folders that exist
// keep theirs. False, with `error`, when one cannot be made.
bool makePrivateFolders(const std::filesystem::path& folder, std::error_code& error);
// Replaces `file` with `bytes` whole or not at all: they are written to a
// private file (0600) made beside it, without following links, and moved
// over it once they are on the disk. A failure (a full disk, no right, a
// folder missing) leaves no file of its own and the old file as it was, and
// throws std::filesystem::filesystem_error with the system's number and `file`.
void replaceFileWith(const std::filesystem::path& file, std::string_view bytes);
// The same for a writer that writes the file itself (a library): it writes
// into the path it is given (a private file, made empty), and what it throws
// goes on, the file left as it was.
void replaceFileBy(const std::filesystem::path& file,
                   const std::function<void(const std::filesystem::path& temporary)>& write);
// The user's own folder for the program's locks and sockets, which no other
// local user can enter, fill or replace: "retail-member" under
// $XDG_RUNTIME_DIR, else "retail-member-<uid>" in the temporary folder (a
// name anyone could take first there, so it is used only when it is a folder
// of this user's that nobody else may write). Made when missing; none when
// it cannot be made or is not private.
std::optional<std::filesystem::path> privateRuntimeFolder();

}  // namespace sys
