#pragma once
// A stub middle-tier class for the nesting scenarios: created through the
// object factory, it takes the data source from the data-source global when
// it is created (as the middle tiers do) and its "Run" works through a plan:
// insert a row, mark the unit complete or failed, read the rows it sees, call
// another tier, raise.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/ClassInfo.h"
#include "host/DataSourceGlobal.h"
#include "host/ProxyGlobal.h"
#include "host/TransMode.h"

struct Plan;

struct Step {
    enum Kind { Insert, Complete, Abort, Count, Call, CallCatching, Raise } kind;
    std::string value;                  // the row to insert
    std::shared_ptr<const Plan> child;  // the tier to call
};

struct Plan {
    std::optional<host::TransMode> mode;  // none: the class has no TransMode
    std::vector<Step> steps;
};

inline std::shared_ptr<const Plan> tier(std::optional<host::TransMode> mode, std::vector<Step> steps) {
    return std::make_shared<const Plan>(Plan{mode, std::move(steps)});
}
inline Step ins(std::string v) { return {Step::Insert, std::move(v), nullptr}; }
inline Step complete() { return {Step::Complete, {}, nullptr}; }
inline Step abort_() { return {Step::Abort, {}, nullptr}; }
inline Step count() { return {Step::Count, {}, nullptr}; }
inline Step call(std::shared_ptr<const Plan> p) { return {Step::Call, {}, std::move(p)}; }
inline Step callCatching(std::shared_ptr<const Plan> p) { return {Step::CallCatching, {}, std::move(p)}; }
inline Step raise_() { return {Step::Raise, {}, nullptr}; }

class PlanTier : public automation::Object {
public:
    // What the tiers of one scenario share: the login string, the plan of the
    // next tier to create, and what the Count steps saw and the caught errors.
    struct Context {
        std::string dsn;
        std::shared_ptr<const Plan> next;
        std::vector<std::string> notes;
    };
    static Context& context() {
        static Context c;
        return c;
    }
    static constexpr const char* ProgId = "Test.PlanTier";

    PlanTier() : plan_(context().next), source_(host::DataSourceGlobal::instance()->dataSourceObject()) {}

    const automation::ClassInfo& classInfo() const override {
        // Two tables: with and without the TransMode member.
        static const automation::ClassInfo withMode = automation::ClassInfo::build<PlanTier>("PlanTier", [](auto& c) {
            c.property("TransMode", &PlanTier::transMode);
            c.method("Run", &PlanTier::run);
        });
        static const automation::ClassInfo without =
            automation::ClassInfo::build<PlanTier>("PlanTier", [](auto& c) { c.method("Run", &PlanTier::run); });
        return plan_->mode ? withMode : without;
    }

    int32_t transMode() const { return static_cast<int32_t>(*plan_->mode); }

    static automation::ObjectPtr create(std::shared_ptr<const Plan> plan) {
        context().next = std::move(plan);
        return host::ProxyGlobal::instance()->createInstance(ProgId);
    }

    void run() {
        automation::Object& ds = *source_;
        ds.call("SetDsn", context().dsn);
        for (const auto& step : plan_->steps) {
            switch (step.kind) {
                case Step::Insert:
                    automation::objectOf(ds.get("Connection"))
                        .call("Execute", "insert into T_Nest (FValue) values ('" + step.value + "')");
                    break;
                case Step::Complete: ds.call("SetComplete"); break;
                case Step::Abort: ds.call("SetAbort"); break;
                case Step::Count: {
                    automation::Variant rs =
                        automation::objectOf(ds.get("Connection")).call("Execute", "select count(*) from T_Nest");
                    context().notes.push_back("saw " + automation::objectOf(rs).get("Fields", 0).toString());
                    break;
                }
                case Step::Call: create(step.child)->call("Run"); break;
                case Step::CallCatching: try { create(step.child)->call("Run");
                    } catch (const automation::AutomationError& e) {
                        context().notes.push_back("caught " + std::to_string(e.number()));
                    }
                    break;
                case Step::Raise: automation::raise(5, "PlanTier.Run", "planned failure");
            }
        }
    }

private:
    std::shared_ptr<const Plan> plan_;
    automation::ObjectPtr source_;
};
