#pragma once
// The contract of every retail report class, and the two published classes
// that carry the contracts by name ("QelRetailRpt.IQueryReport",
// "QelRetailRpt.IReportFilter"), which do nothing themselves.
//
// The runner (Application) calls a report in this order:
//
//   report->setFilter(filter);           // the runner's own dictionary
//   report->setRptProperty(property);    // "Name", "DetailRptID", ...
//   // inside the progress window's activation:
//   report->getRptList(header, bar, rs, result);      // all by reference
//   report->builtRptTitleObject(result, title, property);
//
// getRptList declares the columns into `header` (SetHeaderVector /
// AddHeaderColumn), replaces `rs` with the rows, sets result "OK" and
// "Error", and unloads `bar` on every path: the runner waits in the modal
// progress window until then. It raises nothing: a failure is "OK" False
// with the error's description.
#include <memory>

#include "ado/Recordset.h"
#include "automation/ClassInfo.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

namespace QelRetailRpt {

class Bar;

class IQueryReport {
public:
    virtual ~IQueryReport() = default;
    virtual void builtRptTitleObject(std::shared_ptr<lumo::Dictionary>& dctResult,
                                     std::shared_ptr<lumo::Vector>& dctTitle,
                                     std::shared_ptr<lumo::Dictionary>& dctProperty) = 0;
    virtual void getRptList(std::shared_ptr<lumo::Vector>& header, const std::shared_ptr<Bar>& progBar,
                            std::shared_ptr<ado::Recordset>& rs, std::shared_ptr<lumo::Dictionary>& result) = 0;
    virtual void setRptProperty(std::shared_ptr<lumo::Dictionary>& property) = 0;
    virtual std::shared_ptr<lumo::Dictionary> filter() const = 0;
    virtual void setFilter(std::shared_ptr<lumo::Dictionary> filter) = 0;
    virtual std::shared_ptr<ado::Recordset> rs() const = 0;
};

// The published report contract: its members leave their arguments alone,
// GetRptList and SetRptProperty answer Empty, Filter and rs Nothing.
class QueryReportContract : public automation::Object, public IQueryReport {
public:
    const automation::ClassInfo& classInfo() const override;
    void builtRptTitleObject(std::shared_ptr<lumo::Dictionary>&, std::shared_ptr<lumo::Vector>&,
                             std::shared_ptr<lumo::Dictionary>&) override {}
    void getRptList(std::shared_ptr<lumo::Vector>&, const std::shared_ptr<Bar>&, std::shared_ptr<ado::Recordset>&,
                    std::shared_ptr<lumo::Dictionary>&) override {}
    void setRptProperty(std::shared_ptr<lumo::Dictionary>&) override {}
    std::shared_ptr<lumo::Dictionary> filter() const override { return nullptr; }
    void setFilter(std::shared_ptr<lumo::Dictionary>) override {}
    std::shared_ptr<ado::Recordset> rs() const override { return nullptr; }

    // The late-bound members: arguments left alone, nothing answered.
    void builtLate(automation::Variant&, automation::Variant&, automation::Variant&) {}
    automation::Variant getRptListLate(automation::Variant&, automation::Variant&, automation::Variant&,
                                       automation::Variant&) {
        return {};
    }
    automation::Variant setRptPropertyLate(automation::Variant&) { return {}; }
    automation::ObjectPtr nothing() const { return nullptr; }
};

// The published filter-form contract: CheckFilter answers False,
// InitControls does nothing. No filter form implements it.
class ReportFilterContract : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;
    bool checkFilter() const { return false; }
    void initControls() {}
};

}  // namespace QelRetailRpt
