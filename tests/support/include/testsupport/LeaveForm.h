#pragma once
// A test's end of a window it showed itself: closed as a clerk leaving it
// does, 否 to the question on what it still holds typed (ui/TypedWork.h)
// where the window asks it. The session's script answers the question, so
// nothing is left waiting when the test ends.
//
//   ui::Session s;
//   auto form = std::make_shared<frmStoreCardManage>();
//   form->show(ui::vbModeless);
//   ... the case ...
//   testsupport::leaveForm(s, *form);
#include "ui/Form.h"
#include "ui/Session.h"

namespace testsupport {

inline void leaveForm(ui::Session& session, ui::Form& form) {
    if (form.holdsTypedWork()) session.script("expect dialog-contains 是否保存\nanswer No");
    form.unload();
}

}  // namespace testsupport
