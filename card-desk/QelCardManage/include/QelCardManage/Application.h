#pragma once
// The card desk's entry class ("QelCardManage.Application"), through which
// the retail console opens the desk's windows:
//
//   auto desk = automation::CreateObject("QelCardManage.Application");
//   desk->call("ShowForm", 1);      // the card desk; returns when it closes
//   desk->call("ShowForm", 4, 0);   // a window with pages: the page to open on
//   bool online = desk->call("ConnHQ").toBool();
//
// ShowForm: 1 the card desk (frmMemCardManage), 2 member settings
// (frmMemberConfig), 3 member-record approval (frmMCCheck), 4 points, 5
// stored value (the page in FunClassParam). Each window is shown modally,
// as the one default instance of its form. A number that names no window
// shows nothing; a window of the table that this build does not carry yet
// raises error 5 with a text that says so.
#include <cstdint>

#include "automation/ClassInfo.h"

namespace QelCardManage {

class Application : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    void showForm(int32_t funcId, const automation::Variant& funClassParam = automation::Variant::missing());
    // True when the head-office database can be reached.
    bool connHQ();
    // True when this build carries the window of the number (the host lists
    // the console functions whose window is missing as not installed).
    bool hasForm(int32_t funcId) const;

private:
    void showFormLate(int32_t funcId, const automation::Variant& funClassParam);
};

}  // namespace QelCardManage
