// The items with their retail and member prices.
#include "MemberReports.h"
#include "vb/Strings.h"

namespace QelVipRpt {

namespace {

constexpr RptColumn kPriceColumns[] = {
    {"商品编码$", "1", "FNumber"}, {"条形码$", "1", "FBarCode"},  {"商品名称$", "1", "FName"},
    {"规格型号$", "1", "FModel"},  {"单位$", "1", "FUnitName"},   {"零售价$", "4", "FSalePrice"},
    {"会员价$", "4", "FVipPrice"}, {"助记码$", "1", "FHelpCode"}, {"换算率$", "1", "FCoefficient"},
};

const RptPropertyRow kPriceProperties[] = {
    {"Name", "商品零售价格资料表"},   {"FrozenColumn", int16_t{2}}, {"DetailRptID", int16_t{0}},
    {"HasDefaultFilterOption", true}, {"RptProperty", int16_t{6}},  {"LongTime", true},
};

// Unlike reports 10904 and 10905, this one sets periodInTitle to false; its columns hold no date
// either.
const QueryReportDefinition kPriceReport{.rptId = 10906,
                                         .dataService = kMemberDataService,
                                         .module = memberModule(),
                                         .properties = kPriceProperties,
                                         .periodInTitle = false,
                                         .keepsRows = true};

class Rpt10906 : public QueryReport {
public:
    Rpt10906() : QueryReport(kPriceReport) {}

    // The filter's lines, then the barcode asked for.
    void builtRptTitleObject(std::shared_ptr<lumo::Dictionary>& dctResult, std::shared_ptr<lumo::Vector>& dctTitle,
                             std::shared_ptr<lumo::Dictionary>& dctProperty) override {
        // The base call comes first because the barcode line goes after the filter's lines, and
        // dctTitle must be set by the time count() and add() use it.
        QueryReport::builtRptTitleObject(dctResult, dctTitle, dctProperty);
        // With no filter the text is empty, and trimming makes a barcode of blanks count as none
        // too.
        const std::string barCode = vb::Trim(filter() ? filterText("BarCode") : std::string());
        if (barCode.empty()) return;
        auto line = lumo::Dictionary::create();
        line->setItem("FCaption", "条形码[" + barCode + "]");
        // Read before the add, so the index is the new line's zero-based place: with three lines
        // already there it is 3, and the count then becomes 4.
        line->setItem("FIndex", dctTitle->count());
        dctTitle->add(automation::Variant(line));
    }

protected:
    // There is one fixed layout: no GroupBy is read, so no grouping is refused.
    bool declareColumns() override {
        declare(kPriceColumns);
        return true;
    }
};

}  // namespace

void registerRpt10906() {
    QelRetailRpt::registerReportClass("Rpt10906", [] { return std::make_shared<Rpt10906>(); });
}

}  // namespace QelVipRpt
