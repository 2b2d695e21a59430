#pragma once
// The captions the front end draws itself (a message box's buttons, an
// input box's OK and Cancel, a file dialog's labels), in the language the
// host program set on the runtime (ui::Application::language): "chs",
// "cht" or "en"; any other language gets the Simplified Chinese ones.
#include <QString>

#include <string>

namespace uiqt {

enum class DialogCaption { OK, Cancel, Abort, Retry, Ignore, Yes, No, LookIn, FileName, FileType, Open, Save };

QString dialogCaption(DialogCaption which, const std::string& language);
// The caption of a message box's button by its answer code (vbOK, vbYes...).
QString answerCaption(int answerCode, const std::string& language);

}  // namespace uiqt
