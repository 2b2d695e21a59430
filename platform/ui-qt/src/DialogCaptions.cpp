/*
 * Finds the caption for a dialog's button or label in a given language. A button's caption is
 * mapped to its answer code and fetched through answerCaption, so it reads as the runtime has it;
 * the file dialog's labels come from the table of three languages here.
 */
#include "DialogCaptions.h"

#include <utility>

#include "ui/ButtonCaptions.h"
#include "ui/Types.h"

namespace uiqt {

namespace {

struct CaptionRow {
    DialogCaption which;
    const char* chs;
    const char* cht;
    const char* en;
};

// The buttons' captions are the runtime's (ui/ButtonCaptions.h), which the terminal prints too.
const std::pair<DialogCaption, int> kButtonCodes[] = {
    {DialogCaption::OK, ui::vbOK},       {DialogCaption::Cancel, ui::vbCancel}, {DialogCaption::Abort, ui::vbAbort},
    {DialogCaption::Retry, ui::vbRetry}, {DialogCaption::Ignore, ui::vbIgnore}, {DialogCaption::Yes, ui::vbYes},
    {DialogCaption::No, ui::vbNo},
};

const CaptionRow kDialogCaptions[] = {
    {DialogCaption::LookIn, "查找范围:", "查詢範圍:", "Look in:"},
    {DialogCaption::FileName, "文件名:", "檔案名稱:", "File name:"},
    {DialogCaption::FileType, "文件类型:", "檔案類型:", "Files of type:"},
    {DialogCaption::Open, "打开(&O)", "開啟(&O)", "&Open"},
    {DialogCaption::Save, "保存(&S)", "儲存(&S)", "&Save"},
};

}  // namespace

QString dialogCaption(DialogCaption which, const std::string& language) {
    for (const auto& [caption, code] : kButtonCodes)
        if (caption == which) return answerCaption(code, language);
    for (const auto& row : kDialogCaptions) {
        if (row.which != which) continue;
        return QString::fromUtf8(language == "en" ? row.en : language == "cht" ? row.cht : row.chs);
    }
    // Reached only by an enumerator in neither table. Each of the present ones has its row, so a
    // new one needs a row in one of them or its caption comes out empty.
    return {};
}

QString answerCaption(int code, const std::string& language) {
    return QString::fromUtf8(ui::buttonCaption(code, language));
}

}  // namespace uiqt
