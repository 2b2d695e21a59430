#pragma once
// The data control (navigator) over a recordset: First/Previous/Next/Last
// buttons move the recordset (late-bound MoveFirst ... MoveLast). Before a
// move WillMove(adReason, adStatus, pRecordset) lets the form cancel it
// (adStatus = 4); after it MoveComplete(adReason, pError, adStatus,
// pRecordset). Binding a recordset reports a move to its current row; moves
// that the recordset reports itself (made in code) are passed on.

#include "automation/Callback.h"
#include "ui/Control.h"

namespace ui {

class DataNavigator : public Control {
public:
    enum Button { First, Previous, Next, Last };
    // ADO's reasons and statuses.
    static constexpr int adRsnMove = 10;
    static constexpr int adRsnMoveFirst = 12;
    static constexpr int adRsnMoveNext = 13;
    static constexpr int adRsnMovePrevious = 14;
    static constexpr int adRsnMoveLast = 15;
    static constexpr int adStatusOK = 1;
    static constexpr int adStatusErrorsOccurred = 2;
    static constexpr int adStatusCancel = 4;

    DataNavigator();
    ~DataNavigator() override;
    const automation::ClassInfo& classInfo() const override;
    const ScriptVerbs& scriptVerbs() const override;

    automation::ObjectPtr recordset() const { return recordset_; }
    void setRecordset(automation::ObjectPtr rs);
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& v) { caption_ = v; }
    int eofAction() const { return eofAction_; }
    void setEofAction(int v) { eofAction_ = v; }
    int bofAction() const { return bofAction_; }
    void setBofAction(int v) { bofAction_ = v; }

    // A click on a navigation button. Returns false when WillMove cancelled.
    bool navigate(Button b);
    // "first", "previous"/"prev", "next", "last".
    void userSetValue(const std::string& value) override;

    // The navigator `form` shows that a person may use now (shown, enabled,
    // bound), if any: Page Up and Page Down move it where the control with
    // the focus does not page itself (Control::isPageKey).
    static DataNavigator* usableOn(const Form& form);

    int onWillMove(automation::Callback<void(int reason, int& status)> handler);
    int onMoveComplete(automation::Callback<void(int reason, int status)> handler);
    std::string captionText() const override { return caption_; }

private:
    void unbind();
    automation::ObjectPtr recordset_;
    int willMoveCookie_ = 0;
    int moveCompleteCookie_ = 0;
    bool moving_ = false;
    int eofAction_ = 0;
    int bofAction_ = 0;
};

}  // namespace ui
