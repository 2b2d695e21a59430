/*
 * Looks up a button's caption by its code in a fixed table of three languages, and strips the
 * access-key mark from it for use as plain text.
 */
#include "ui/ButtonCaptions.h"

#include "ui/Types.h"

namespace ui {

namespace {

struct CaptionRow {
    int code;
    const char* chs;
    const char* cht;
    const char* en;
};

const CaptionRow kButtonCaptions[] = {
    {vbOK, "确定", "確定", "OK"},
    {vbCancel, "取消", "取消", "Cancel"},
    {vbAbort, "中止(&A)", "中止(&A)", "&Abort"},
    {vbRetry, "重试(&R)", "重試(&R)", "&Retry"},
    {vbIgnore, "忽略(&I)", "忽略(&I)", "&Ignore"},
    {vbYes, "是(&Y)", "是(&Y)", "&Yes"},
    {vbNo, "否(&N)", "否(&N)", "&No"},
};

}  // namespace

// A language other than "en" or "cht", even an empty one, gets the chs column. A code not in the
// table comes back as its decimal digits.
std::string buttonCaption(int code, const std::string& language) {
    for (const auto& row : kButtonCaptions)
        if (row.code == code) return language == "en" ? row.en : language == "cht" ? row.cht : row.chs;
    return std::to_string(code);
}

std::string buttonText(int code, const std::string& language) {
    std::string text = buttonCaption(code, language);
    // "是(&Y)": the access key in brackets goes with its brackets; "&Yes": the mark alone.
    if (const size_t open = text.find("(&"); open != std::string::npos) return text.substr(0, open);
    // Reached only without a "(&": "&Abort" becomes "Abort", while "中止(&A)" has already returned
    // as "中止".
    std::erase(text, '&');
    return text;
}

}  // namespace ui
