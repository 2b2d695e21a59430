#pragma once
// The scripting runtime's file-system object ("Scripting.FileSystemObject")
// over this computer's files. Paths may be written the Windows way (see
// system/WindowsPaths.h: "C:\Windows\System32\x.els" lives under the drives
// folder); answers that are paths keep the form they were asked in.
//
//   FileExists(Path), FolderExists(Path), GetSpecialFolder(0|1|2),
//   BuildPath(Path, Name), GetFileName(Path), GetParentFolderName(Path),
//   CreateFolder(Path), DeleteFile(Path, [Force]),
//   OpenTextFile(Path, [IOMode 1 read | 2 write | 8 append], [Create], [Format]),
//   CreateTextFile(Path, [Overwrite], [Unicode]) -> TextStream
//
// TextStream: ReadLine, ReadAll, Read(n), Write, WriteLine, WriteBlankLines,
// AtEndOfStream, Line, Close. Format 0 (and -2) is the ANSI code page (GBK),
// -1 UTF-16LE with a byte-order mark; a file that starts with a byte-order
// mark (UTF-8 or UTF-16LE) is read in its own encoding whatever Format says.
// Errors as the runtime's: 53 file not found, 76 path not found, 58 file
// exists, 62 input past end, 54 bad file mode, 70 permission denied.
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "automation/ClassInfo.h"

namespace host {

class TextStream : public automation::Object {
public:
    enum class Mode { Read = 1, Write = 2, Append = 8 };
    // Reading: the whole file decoded; writing: the file opened and truncated or appended.
    TextStream(std::string nativePath, Mode mode, bool unicode, std::string content = {});
    ~TextStream() override;

    std::string readLine();
    std::string readAll();
    std::string read(int32_t characters);
    void write(const std::string& text);
    void writeLine(const automation::Variant& text);
    void writeBlankLines(int32_t lines);
    bool atEndOfStream() const;
    int32_t line() const { return line_; }
    void close();

    const automation::ClassInfo& classInfo() const override;

private:
    void requireReading() const;
    void requireWriting() const;

    std::string path_;
    Mode mode_;
    bool unicode_;
    std::string content_;  // reading: the decoded text
    size_t position_ = 0;
    int32_t line_ = 1;
    std::ofstream out_;
    bool closed_ = false;
};

class FileSystemObject : public automation::Object {
public:
    bool fileExists(const std::string& path);
    bool folderExists(const std::string& path);
    std::string getSpecialFolder(int32_t kind);
    std::string buildPath(const std::string& path, const std::string& name);
    std::string getFileName(const std::string& path);
    std::string getParentFolderName(const std::string& path);
    std::string createFolder(const std::string& path);
    void deleteFile(const std::string& path, const automation::Variant& force);
    std::shared_ptr<TextStream> openTextFile(const std::string& path, std::optional<int32_t> ioMode,
                                             std::optional<bool> create, std::optional<int32_t> format);
    std::shared_ptr<TextStream> createTextFile(const std::string& path, std::optional<bool> overwrite,
                                               std::optional<bool> unicode);

    const automation::ClassInfo& classInfo() const override;
};

void registerFileSystemObject();

}  // namespace host
