#include "DialogCaptions.h"

#include "ui/Types.h"

namespace uiqt {

namespace {

struct CaptionRow {
    DialogCaption which;
    const char* chs;
    const char* cht;
    const char* en;
};

const CaptionRow kDialogCaptions[] = {
    {DialogCaption::OK, "确定", "確定", "OK"},
    {DialogCaption::Cancel, "取消", "取消", "Cancel"},
    {DialogCaption::Abort, "中止(&A)", "中止(&A)", "&Abort"},
    {DialogCaption::Retry, "重试(&R)", "重試(&R)", "&Retry"},
    {DialogCaption::Ignore, "忽略(&I)", "忽略(&I)", "&Ignore"},
    {DialogCaption::Yes, "是(&Y)", "是(&Y)", "&Yes"},
    {DialogCaption::No, "否(&N)", "否(&N)", "&No"},
    {DialogCaption::LookIn, "查找范围:", "查詢範圍:", "Look in:"},
    {DialogCaption::FileName, "文件名:", "檔案名稱:", "File name:"},
    {DialogCaption::FileType, "文件类型:", "檔案類型:", "Files of type:"},
    {DialogCaption::Open, "打开(&O)", "開啟(&O)", "&Open"},
    {DialogCaption::Save, "保存(&S)", "儲存(&S)", "&Save"},
};

}  // namespace

QString dialogCaption(DialogCaption which, const std::string& language) {
    for (const auto& row : kDialogCaptions) {
        if (row.which != which) continue;
        return QString::fromUtf8(language == "en" ? row.en : language == "cht" ? row.cht : row.chs);
    }
    return {};
}

QString answerCaption(int code, const std::string& language) {
    switch (code) {
        case ui::vbOK: return dialogCaption(DialogCaption::OK, language);
        case ui::vbCancel: return dialogCaption(DialogCaption::Cancel, language);
        case ui::vbAbort: return dialogCaption(DialogCaption::Abort, language);
        case ui::vbRetry: return dialogCaption(DialogCaption::Retry, language);
        case ui::vbIgnore: return dialogCaption(DialogCaption::Ignore, language);
        case ui::vbYes: return dialogCaption(DialogCaption::Yes, language);
        case ui::vbNo: return dialogCaption(DialogCaption::No, language);
        default: return QString::number(code);
    }
}

}  // namespace uiqt
