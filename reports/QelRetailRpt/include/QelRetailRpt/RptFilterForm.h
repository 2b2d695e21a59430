#pragma once
// What the filter dispatcher needs of every filter form (frmFilter10801
// ...): the report id and ShowFilter it is given before it loads, and the
// Result it hands back after its modal showing. Result is created with
// "OK" False when the form loads; a form that accepts replaces it by the
// dictionary of its filter values with "OK" True. A form without a result
// to give answers nullptr. KeyPreview is on, so that the dispatcher sees
// every key of every field (Enter moves on, an apostrophe is dropped).
#include <cstdint>
#include <memory>
#include <string>

#include "lumo/Dictionary.h"
#include "ui/Form.h"

namespace QelRetailRpt {

class RptFilterForm : public ui::Form {
public:
    explicit RptFilterForm(std::string name) : ui::Form(std::move(name)) {
        setKeyPreview(true);
        onLoad([this] { result_ = newResult(); });
    }

    int32_t rptID() const { return rptId_; }
    void setRptID(int32_t id) { rptId_ = id; }
    bool showFilter() const { return showFilter_; }
    void setShowFilter(bool v) { showFilter_ = v; }
    const std::string& filterString() const { return filterString_; }
    virtual std::shared_ptr<lumo::Dictionary> result() const { return result_; }

protected:
    static std::shared_ptr<lumo::Dictionary> newResult() {
        auto d = lumo::Dictionary::create();
        d->setItem("OK", false);
        return d;
    }
    // The accepted filter: the control's dictionary with "OK" True.
    void accept(std::shared_ptr<lumo::Dictionary> filter, std::string filterText) {
        filterString_ = std::move(filterText);
        result_ = std::move(filter);
        result_->setItem("OK", true);
    }

    int32_t rptId_ = 0;
    bool showFilter_ = false;
    std::string filterString_;
    std::shared_ptr<lumo::Dictionary> result_;
};

}  // namespace QelRetailRpt
