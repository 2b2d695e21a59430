// The filter form of the item price list: an item range and a barcode.
#include "MRpt.h"
#include "QelRetailRpt/ReportClasses.h"
#include "VipFilterForm.h"
#include "ui/FormLayout.h"

namespace QelVipRpt {

namespace {

// Ties each box of the price list filter to its key. Loading and collecting both walk this table,
// so a new box needs an entry here to be saved and restored, and its place decides where its key
// is written.
constexpr std::pair<int, const char*> kPriceBoxes[] = {{0, "BItemNumber"}, {1, "EItemNumber"}, {2, "BarCode"}};
// Both ends of the item range open the same list, number 4. The barcode box has no entry.
constexpr RptLookupRow kPriceLookups[] = {{0, 4, nullptr}, {1, 4, nullptr}};

class frmFilter10906 : public VipFilterForm {
public:
    frmFilter10906() : VipFilterForm("frmFilter10906", "过滤") {
        addBoxes({0, 1}, true);
        addBoxes({2}, false);
        add<ui::Label>("lbl", 0).setCaption(GetLangText("商品编码"));
        add<ui::Label>("lbl", 1).setCaption(GetLangText("条形码"));
        add<ui::Line>("Line2", 0);
        // The rows refer to boxes, labels and the line by index, so those are added before this
        // call.
        layOutFilter(
            [this](ui::FormLayout& f) {
                f.group(fraItem, [this](ui::FormLayout& g) {
                    addFilterRows(g, {{0, 0, 1, {&Line2(0)}}, {1, 2, -1, {}, true}});
                });
            },
            9255, 4470);

        wireControlEvents();
    }

    // Member initializers run before the constructor's body, so the frame exists by the time the
    // layout uses it, though it is declared below.
    ui::Frame& fraItem = add<ui::Frame>("fraItem");

private:
    void formLoad() override { attachVipControl(); }

    void loadControls(const lumo::Dictionary& d) override {
        for (auto& [box, key] : kPriceBoxes) setBox(box, d.getValue(key, std::string()));
    }

    void collectControls(lumo::Dictionary& d) override {
        for (auto& [box, key] : kPriceBoxes) d.setItem(key, boxText(box));
    }

    std::vector<RptLookupRow> lookups() const override { return {std::begin(kPriceLookups), std::end(kPriceLookups)}; }
};

}  // namespace

void registerFrmFilter10906() {
    QelRetailRpt::registerFilterForm("frmFilter10906", [] { return std::make_shared<frmFilter10906>(); });
}

}  // namespace QelVipRpt
