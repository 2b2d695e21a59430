/*
 * Keeps the text of each dialog and answers without a user: No to a yes/no question, Cancel to one
 * that offers it unless leaving, otherwise OK.
 */
#include "testsupport/DialogRecorder.h"

namespace testsupport {

ui::DialogAnswer DialogRecorder::show(const ui::DialogRequest& request) {
    texts_.push_back(request.text);
    ui::DialogAnswer answer;
    // The low three bits hold the button set: style 36 (32 for the question icon, 4 for yes/no)
    // gives 4.
    switch (request.style & 7) {
        case ui::vbYesNo: answer.button = ui::vbNo; break;
        case ui::vbYesNoCancel: answer.button = leaving_ ? ui::vbNo : ui::vbCancel; break;
        default: answer.button = ui::vbOK; break;
    }
    return answer;
}

}  // namespace testsupport
