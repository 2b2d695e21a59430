/*
 * Gives the edit menu commands their captions in three languages and finds a command again from
 * such a caption. One table serves both directions, so a new command needs just its row there.
 */
#include "ui/EditMenu.h"

#include "automation/CaseInsensitive.h"

namespace ui {

namespace {

struct CommandRow {
    EditCommand command;
    const char* chs;
    const char* cht;
    const char* en;
};

const CommandRow kCommandRows[] = {
    {EditCommand::Cut, "剪切(&T)", "剪下(&T)", "Cu&t"},
    {EditCommand::Copy, "复制(&C)", "複製(&C)", "&Copy"},
    {EditCommand::Paste, "粘贴(&P)", "貼上(&P)", "&Paste"},
    {EditCommand::Delete, "删除(&D)", "刪除(&D)", "&Delete"},
    {EditCommand::SelectAll, "全选(&A)", "全選(&A)", "Select &All"},
    {EditCommand::CopyCell, "复制单元格(&E)", "複製儲存格(&E)", "Copy C&ell"},
};

const CommandRow& rowOf(EditCommand command) {
    for (const auto& row : kCommandRows)
        if (row.command == command) return row;
    // A command without a row gets the first one, Cut, so each new command needs its own.
    return kCommandRows[0];
}

std::string withoutMark(std::string caption) {
    // "复制(&C)": the access key in brackets goes with its brackets; "&Copy": the mark alone.
    if (const size_t open = caption.find("(&"); open != std::string::npos) return caption.substr(0, open);
    std::erase(caption, '&');
    return caption;
}

}  // namespace

std::string editCommandCaption(EditCommand command, const std::string& language) {
    const CommandRow& row = rowOf(command);
    // Any language other than "en" and "cht" gets the chs caption.
    return language == "en" ? row.en : language == "cht" ? row.cht : row.chs;
}

std::string editCommandText(EditCommand command, const std::string& language) {
    return withoutMark(editCommandCaption(command, language));
}

// Takes a caption in any of the languages, with or without its access key mark: "Copy", "&Copy"
// and "复制" all give Copy.
std::optional<EditCommand> editCommandNamed(std::string_view text) {
    for (const auto& row : kCommandRows)
        for (const char* caption : {row.chs, row.cht, row.en})
            if (automation::iequals(text, caption) || automation::iequals(text, withoutMark(caption)))
                return row.command;
    return std::nullopt;
}

}  // namespace ui
