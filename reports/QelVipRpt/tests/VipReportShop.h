#pragma once
// A logged-in shop for the member reports' tests: the member tier as the
// host sets it up at login (MemberTier), the member report data service and
// the member report library registered, and a host session for the
// report-filter control. `demo` fills the shop with the demo's cards and
// sales (last day 2024-05-20).
#include <memory>
#include <string>
#include <string_view>

#include "MemberTierFixture.h"
#include "QelRetailRpt/Application.h"
#include "lumo/Dictionary.h"
#include "testsupport/ShopRole.h"

namespace viptest {

class VipReportShop {
public:
    explicit VipReportShop(testsupport::ShopRole role = testsupport::ShopRole::StandAlone, bool demo = false,
                           std::string_view rows = {}, std::string_view headOfficeRows = {});
    ~VipReportShop();

    MemberTier& tier() { return *tier_; }
    // The property bag as the host published it.
    static lumo::Dictionary& bag();
    // A member runner as the viewer makes it.
    static std::shared_ptr<QelRetailRpt::Application> runner(int32_t rptId);
    // Runs the report over the filter (no form): the runner after GetReportData.
    static std::shared_ptr<QelRetailRpt::Application> run(int32_t rptId, std::shared_ptr<lumo::Dictionary> filter);

private:
    std::unique_ptr<MemberTier> tier_;
};

std::shared_ptr<lumo::Dictionary> dictionary(
    std::initializer_list<std::pair<const char*, automation::Variant>> entries);
// The field names of the header vector, in order ("FDate,FCardId,...").
std::string headerFields(const lumo::Vector& header);

}  // namespace viptest
