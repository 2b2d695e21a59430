#pragma once
// A stub middle-tier class for the nesting scenarios: created through the
// object factory, it takes the data source from the data-source global when
// it is created (as the middle tiers do) and its "Run" works through a plan:
// insert a row, mark the unit complete or failed, read the rows it sees, call
// another tier, raise.
#include <cctype>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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

// A plan written as a line of text, as the scenario tables give it: the
// tier's TransMode (R, U, N, Z, W, or - for a class without one), then its
// steps in brackets, separated by commas: complete, abort, count, raise,
// call PLAN, catching PLAN (a call whose error is caught), and any other
// word is a row to insert. "R(a, abort, call U(b, complete))". A text that
// does not read so throws std::invalid_argument, naming it.
class PlanText {
public:
    static std::shared_ptr<const Plan> read(std::string_view text) {
        PlanText reader(text);
        auto plan = reader.plan();
        reader.skipBlanks();
        if (reader.at_ != text.size()) reader.fail("text after the plan");
        return plan;
    }

private:
    explicit PlanText(std::string_view text) : text_(text) {}

    std::shared_ptr<const Plan> plan() {
        skipBlanks();
        std::optional<host::TransMode> mode;
        switch (at_ < text_.size() ? text_[at_] : '\0') {
            case 'R': mode = host::TransMode::RequiresTransaction; break;
            case 'U': mode = host::TransMode::UsesTransaction; break;
            case 'N': mode = host::TransMode::NoTransactions; break;
            case 'Z': mode = host::TransMode::NotAnMTSObject; break;
            case 'W': mode = host::TransMode::RequiresNewTransaction; break;
            case '-': break;
            default: fail("a TransMode (R, U, N, Z, W or -)");
        }
        ++at_;
        expect('(');
        std::vector<Step> steps;
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == ')') {
            ++at_;
            return tier(mode, std::move(steps));
        }
        for (;;) {
            steps.push_back(step());
            skipBlanks();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
                continue;
            }
            expect(')');
            return tier(mode, std::move(steps));
        }
    }

    Step step() {
        const std::string w = word();
        if (w == "complete") return complete();
        if (w == "abort") return abort_();
        if (w == "count") return count();
        if (w == "raise") return raise_();
        if (w == "call") return call(plan());
        if (w == "catching") return callCatching(plan());
        return ins(w);
    }

    std::string word() {
        skipBlanks();
        const std::size_t start = at_;
        while (at_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[at_]))) ++at_;
        if (at_ == start) fail("a step");
        return std::string(text_.substr(start, at_ - start));
    }

    void expect(char c) {
        skipBlanks();
        if (at_ >= text_.size() || text_[at_] != c) fail(std::string("'") + c + "'");
        ++at_;
    }
    void skipBlanks() {
        while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    }
    [[noreturn]] void fail(const std::string& wanted) const {
        throw std::invalid_argument("plan \"" + std::string(text_) + "\": " + wanted + " expected at " +
                                    std::to_string(at_));
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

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
