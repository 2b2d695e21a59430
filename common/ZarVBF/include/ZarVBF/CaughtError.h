#pragma once
// A caught error as an object: what VB code hands around as its Err object
// (Number, Source, Description, HelpFile, HelpContext; Number is the default
// member). HandleError and the log manager read these members by name, so a
// C++ caller that caught an AutomationError wraps it in one of these.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/ClassInfo.h"
#include "automation/Error.h"

namespace ZarVBF {

class CaughtError : public automation::Object {
public:
    CaughtError() = default;
    explicit CaughtError(const automation::AutomationError& e);
    explicit CaughtError(const automation::ErrorState& e) : state_(e) {}
    static std::shared_ptr<CaughtError> of(const automation::AutomationError& e) {
        return std::make_shared<CaughtError>(e);
    }

    const automation::ClassInfo& classInfo() const override;

    int32_t number() const { return state_.number; }
    const std::string& source() const { return state_.source; }
    const std::string& description() const { return state_.description; }
    const std::string& helpFile() const { return state_.helpFile; }
    int32_t helpContext() const { return state_.helpContext; }
    const automation::ErrorState& state() const { return state_; }

private:
    automation::ErrorState state_;
};

}  // namespace ZarVBF
