#pragma once
// The retail console ("QelRetail.Application"): the object the host's menu
// calls for every retail and member function. CallFunc takes the host's
// parameter dictionary ("FUNCID": a function number, or "OTHERPARAM":
// "RPT" and a report id) and the host main object; a function number passes
// its right check (see ConsoleFunctions.h) and opens a host bill, makes one
// entry call on a component created by programmatic identifier, or starts
// an outside program. CallFunc does not fail towards the host with a
// numbered error: the errors of a function are shown in the error dialog
// (a failure without a number as error 51), the others are dropped, and a
// refused right shows nothing. A stop of the session (automation::
// SessionStop) and, outside a function, a failure without a number go on to
// the caller.
#include <cstdint>
#include <string>

#include "automation/ClassInfo.h"

namespace QelRetail {

struct ConsoleFunction;

class Application : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    // The host's console interface.
    void callFunc(const automation::Variant& dctPara, const automation::Variant& oXWMain);
    void oneTimeAlert() {}
    std::string subID() const { return "super"; }
    // The current year of the inventory settings (errors go to the caller).
    std::string getPeriodString();

    // The host security service's answer for a right; false, after showing
    // the error, when the service fails.
    bool accessCheck(std::string& propsString, int32_t objectType, int32_t objectId, int32_t desiredAccess,
                     const std::string& source);
    // Puts "采购管理：" and the period into the host's cache and status bar.
    void refreshPeriodString();
    // The right of a report, by the report catalogue's object type and id;
    // "Rpt" is taken out of the id. Errors go to the caller.
    bool rptAccessCheck(std::string& propsString, std::string& rptId, int32_t& desiredAccess,
                        const std::string& source);

    // True while a function of this object runs.
    bool busy() const { return busy_; }

private:
    void dispatch(int32_t funcId);
    void run(const ConsoleFunction& f, automation::ObjectPtr& component);

    bool busy_ = false;
};

}  // namespace QelRetail
