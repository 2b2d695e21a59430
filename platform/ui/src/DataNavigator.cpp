/*
 * Moves a recordset from row to row and tells the form about each move. Moves arrive by two paths:
 * navigate() raises WillMove and MoveComplete itself, while moves made directly on the recordset
 * come in through the subscriptions set up in setRecordset(). moving_ keeps the paths apart, so a
 * move begun by navigate() is not announced twice. On both paths a WillMove handler can change the
 * status, which is carried back to whoever started the move.
 */
#include "ui/DataNavigator.h"

#include "automation/CaseInsensitive.h"
#include "automation/ClassInfo.h"
#include "ui/Form.h"

namespace ui {

DataNavigator::DataNavigator() : Control("Adodc") { setTabStop(false); }

// The event handlers capture this, so they must be disconnected before the object goes away.
DataNavigator::~DataNavigator() { unbind(); }

void DataNavigator::unbind() {
    if (recordset_ && recordset_->hasEvents()) {
        if (willMoveCookie_) recordset_->events().disconnect(willMoveCookie_);
        if (moveCompleteCookie_) recordset_->events().disconnect(moveCompleteCookie_);
    }
    // A cookie of 0 means not connected, so a second unbind() finds nothing to do.
    willMoveCookie_ = moveCompleteCookie_ = 0;
    recordset_.reset();
}

void DataNavigator::setRecordset(automation::ObjectPtr rs) {
    // The old subscriptions go first, because their cookies are overwritten below. Passing null
    // just unbinds.
    unbind();
    recordset_ = std::move(rs);
    if (!recordset_) return;
    // Moves made on the recordset in code reach the form through the navigator.
    willMoveCookie_ = recordset_->events().connect("WillMove", [this](std::span<Variant> a) {
        if (moving_ || a.size() < 2) return;
        Variant args[] = {a[0], a[1], Variant(recordset_)};
        raise("WillMove", args);
        // The handlers worked on a copy in args, so the status they set has to be copied back for
        // the recordset to see it.
        a[1] = args[1];
    });
    moveCompleteCookie_ = recordset_->events().connect("MoveComplete", [this](std::span<Variant> a) {
        if (moving_ || a.size() < 3) return;
        Variant args[] = {a[0], a[1], a[2], Variant(recordset_)};
        raise("MoveComplete", args);
    });
    // A newly set recordset is announced as a completed move, so MoveComplete handlers run for it
    // before anyone navigates.
    Variant args[] = {Variant(adRsnMove), Variant::nothing(), Variant(adStatusOK), Variant(recordset_)};
    raise("MoveComplete", args);
}

bool DataNavigator::navigate(Button b) {
    if (!recordset_) return false;
    // Both tables are indexed by the button, so their order must match the values of Button.
    static const int reasons[] = {adRsnMoveFirst, adRsnMovePrevious, adRsnMoveNext, adRsnMoveLast};
    static const char* methods[] = {"MoveFirst", "MovePrevious", "MoveNext", "MoveLast"};
    int reason = reasons[b];
    Variant will[] = {Variant(reason), Variant(adStatusOK), Variant(recordset_)};
    raise("WillMove", will);
    // A cancelled move ends before the recordset is touched, and no MoveComplete follows.
    if (will[1].toLong() == adStatusCancel) return false;
    moving_ = true;
    // Clears moving_ on every way out, also when a handler throws; left set, it would silence the
    // recordset's own events. The flag still stands while MoveComplete is raised below, so a move
    // a handler makes directly on the recordset there is not forwarded.
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{moving_};
    int status = adStatusOK;
    Variant error = Variant::nothing();
    try {
        recordset_->call(methods[b]);
        // Past either end the navigator stays on the last (first) row.
        if (b == Next && recordset_->get("EOF").toBool() && eofAction_ == 0) recordset_->call("MoveLast");
        if (b == Previous && recordset_->get("BOF").toBool() && bofAction_ == 0) recordset_->call("MoveFirst");
    } catch (const automation::AutomationError& e) {
        // A failed move is not thrown to the caller. It raises Error, then MoveComplete with the
        // error status and description, and navigate() returns false.
        status = adStatusErrorsOccurred;
        error = Variant(e.description());
        raiseValues("Error", e.number(), e.description());
    }
    Variant complete[] = {Variant(reason), error, Variant(status), Variant(recordset_)};
    raise("MoveComplete", complete);
    return status == adStatusOK;
}

// Case does not matter. The result of navigate() is dropped, so a cancelled or failed move raises
// no error here; an unknown word does.
void DataNavigator::userSetValue(const std::string& v) {
    std::string s = automation::asciiLowerCopy(v);
    if (s == "first") navigate(First);
    else if (s == "previous" || s == "prev") navigate(Previous);
    else if (s == "next") navigate(Next);
    else if (s == "last") navigate(Last);
    else automation::raise(5, className(), "Navigator buttons are first, previous, next and last");
}

// Returns the first navigator in form order that has a recordset and can be seen and used, or
// nullptr. The form keeps ownership.
DataNavigator* DataNavigator::usableOn(const Form& form) {
    for (const auto& c : form.controls())
        if (auto* nav = dynamic_cast<DataNavigator*>(c.get());
            nav && nav->recordset_ && nav->effectivelyVisible() && nav->effectivelyEnabled())
            return nav;
    return nullptr;
}

int DataNavigator::onWillMove(automation::Callback<void(int, int&)> h) {
    return on("WillMove", [h = std::move(h)](std::span<Variant> a) {
        int status = a[1].toLong();
        h(a[0].toLong(), status);
        // Writing the status back lets navigate(), or the forwarding handler in setRecordset(),
        // see a cancel.
        a[1] = Variant(status);
    });
}

int DataNavigator::onMoveComplete(automation::Callback<void(int, int)> h) {
    // The arguments are reason, error, status and recordset; the handler gets the first and the
    // third.
    return on("MoveComplete", [h = std::move(h)](std::span<Variant> a) { h(a[0].toLong(), a[2].toLong()); });
}

const automation::ClassInfo& DataNavigator::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("Adodc");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<DataNavigator> c(i);
        c.objectProperty("Recordset", &DataNavigator::recordset, &DataNavigator::setRecordset);
        c.property("Caption", &DataNavigator::caption, &DataNavigator::setCaption);
        c.property("EOFAction", &DataNavigator::eofAction, &DataNavigator::setEofAction);
        c.property("BOFAction", &DataNavigator::bofAction, &DataNavigator::setBofAction);
        return i;
    }();
    return info;
}

const ScriptVerbs& DataNavigator::scriptVerbs() const {
    static const ScriptVerbs verbs(
        {
            verbFor<DataNavigator>("nav", "<first|previous|next|last>", "移到那条记录",
                                   [](DataNavigator& c, VerbArgs a) { c.userSetValue(a[0]); }),
            verbFor<DataNavigator>("click", "<first|previous|next|last>", "同 nav",
                                   [](DataNavigator& c, VerbArgs a) { c.userSetValue(a[0]); }),
            verbFor<DataNavigator>("set", "<first|previous|next|last>", "同 nav",
                                   [](DataNavigator& c, VerbArgs a) { c.userSetValue(a[0]); }),
        },
        &Control::scriptVerbs());
    return verbs;
}

}  // namespace ui
