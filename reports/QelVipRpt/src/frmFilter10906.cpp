// The filter form of the item price list: an item range and a barcode.
#include "MRpt.h"
#include "QelRetailRpt/ReportClasses.h"
#include "VipFilterForm.h"
#include "ui/FormLayout.h"

namespace QelVipRpt {

namespace {

constexpr std::pair<int, const char*> kPriceBoxes[] = {{0, "BItemNumber"}, {1, "EItemNumber"}, {2, "BarCode"}};
constexpr RptLookupRow kPriceLookups[] = {{0, 4, nullptr}, {1, 4, nullptr}};

class frmFilter10906 : public VipFilterForm {
public:
    frmFilter10906() : VipFilterForm("frmFilter10906", "Form1") {
        addBoxes({0, 1}, true);
        addBoxes({2}, false);
        add<ui::Label>("lbl", 0).setCaption(GetLangText("商品编码"));
        add<ui::Label>("lbl", 1).setCaption(GetLangText("条形码"));
        add<ui::Line>("Line2", 0);
        layOutFilter(
            [this](ui::FormLayout& f) {
                f.group(fraItem, [this](ui::FormLayout& g) {
                    addFilterRows(g, {{0, 0, 1, {&Line2(0)}}, {1, 2, -1, {}, true}});
                });
            },
            9255, 4470);

        onLoad([this] { attachVipControl(); });
        onControl("LoadControls", [this](auto a) {
            auto d = dictionaryArg(a[0]);
            for (auto& [box, key] : kPriceBoxes) setBox(box, d->getValue(key, std::string()));
        });
        onControl("CollectControls", [this](auto a) {
            auto d = dictionaryArg(a[0]);
            for (auto& [box, key] : kPriceBoxes)
                skipFailure([&, box = box, key = key] { d->setItem(key, boxText(box)); });
        });
        onControl("RequestLookup", [](auto a) { answerLookup(a, kPriceLookups); });
        onControl("AcceptFilter", [this](auto a) {
            if (a[0].toLong() == 0) takeAcceptedFilter();
        });
    }

    ui::Frame& fraItem = add<ui::Frame>("fraItem");
};

}  // namespace

void registerFrmFilter10906() {
    QelRetailRpt::registerFilterForm("frmFilter10906", [] { return std::make_shared<frmFilter10906>(); });
}

}  // namespace QelVipRpt
