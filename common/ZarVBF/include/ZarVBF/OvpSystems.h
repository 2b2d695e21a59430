#pragma once
// The subsystems registered in the settings under the application "Ovp":
// section "Systems" names up to 100 sections (keys "1" to "100"), each
// holding Name, ProgID, Default, Description and Caption. An entry counts
// when Name, ProgID and Caption are set and Name is its section's name (in
// any case); the first entry marked Default (a number other than 0) is the
// default system. The list is read once, when XWF hands out the process's
// shared instance; clients cannot create one.
#include <cstdint>
#include <memory>
#include <vector>

#include "ZarVBF/OvpSystem.h"
#include "automation/ClassInfo.h"

namespace ZarVBF {

class OvpSystems : public automation::Object {
public:
    static constexpr int32_t MaxSystems = 100;

    // The shared list, read from the settings on first use. A failure
    // (two entries with the same name: error 457; the settings object
    // failing) reaches the caller, and the next call tries again.
    static std::shared_ptr<OvpSystems> shared();
    // Forgets the shared list, so that the next use reads the settings again.
    static void forgetShared();
    // Reads the settings now (a list of its own, not the shared one).
    static std::shared_ptr<OvpSystems> read();

    const automation::ClassInfo& classInfo() const override;

    // By position from 1 or by Name (any case); error 5 for neither.
    std::shared_ptr<OvpSystem> item(const automation::Variant& index) const;
    std::shared_ptr<OvpSystem> defaultSystem() const { return default_; }
    int32_t count() const { return static_cast<int32_t>(systems_.size()); }
    const std::vector<std::shared_ptr<OvpSystem>>& systems() const { return systems_; }
    // For each-loops of automation clients: the systems in list order.
    automation::Variant newEnum() const;

private:
    void add(std::shared_ptr<OvpSystem> system);
    std::vector<std::shared_ptr<OvpSystem>> systems_;
    std::shared_ptr<OvpSystem> default_;
};

}  // namespace ZarVBF
