/*
 * Runs one filter form modally and turns its outcome into the dispatcher's result. init creates
 * the form for the current id, holdForm connects the key and unload handlers, and releaseForm
 * disconnects them and drops the reference. The id and the show flag have to be set before init,
 * which passes them to the form ahead of showing it.
 */
#include "ReportFilter.h"

#include "QelRetailRpt/ReportClasses.h"
#include "QelRetailRpt/RptFilterForm.h"
#include "RptModule.h"
#include "ZarVBF/XWF.h"
#include "automation/ErrorTrap.h"
#include "ui/Keyboard.h"

namespace QelRetailRpt {

namespace {
constexpr int kEnter = 13;
constexpr int kApostrophe = 39;
}  // namespace

ReportFilter::ReportFilter(const ReportCatalogue& catalogue)
    : catalogue_(catalogue), result_(lumo::Dictionary::create()) {
    result_->setItem("OK", false);
}

ReportFilter::~ReportFilter() {
    try {
        if (form_) {
            // The local copy keeps the form alive once releaseForm clears the member;
            // disconnecting first means this unload no longer runs the handler that empties
            // "Error".
            auto form = form_;
            releaseForm();
            form->unload();
        }
    } catch (...) {
        // A destructor must not throw; the form goes with its last reference.
    }
}

void ReportFilter::holdForm(std::shared_ptr<RptFilterForm> form) {
    form_ = std::move(form);
    // The unload handler holds the dictionary itself instead of the dispatcher, so it stays valid
    // whichever of the two goes first.
    auto result = result_;
    cookies_.push_back(form_->onKeyDown([](int& keyCode, int) {
        if (keyCode == kEnter) {
            keyCode = 0;
            ui::SendKeys("{TAB}");
        }
    }));
    cookies_.push_back(form_->onKeyPress([](int& keyAscii) {
        if (keyAscii == kApostrophe || keyAscii == kEnter) keyAscii = 0;
    }));
    cookies_.push_back(form_->onUnload([result](bool&) { result->setItem("Error", std::string()); }));
}

void ReportFilter::releaseForm() {
    if (form_)
        for (int cookie : cookies_) form_->events().disconnect(cookie);
    cookies_.clear();
    form_ = nullptr;
}

void ReportFilter::init() {
    try {
        if (filterFormName(catalogue_, rptId_).empty()) return;
        holdForm(createFilterForm(catalogue_, rptId_));
        form_->setRptID(rptId_);
        form_->setShowFilter(showFilter_);
        form_->show(ui::vbModal);
        auto formResult = form_->result();
        if (!formResult) {
            result_->setItem("OK", false);
            result_->setItem("Error", GetLangText("过滤条件有误，请重新过滤！"));
            return;
        }
        // A missing "OK" counts as a refusal, and Null is tested before toBool. A refused form
        // leaves filter_ as the last accepted one.
        automation::Variant ok = formResult->getValue("OK", false);
        if (ok.isNull() || !ok.toBool()) {
            result_->setItem("OK", false);
            return;
        }
        result_->setItem("OK", true);
        result_->setItem("Error", std::string());
        filter_ = formResult;
        if (form_) {
            auto form = form_;
            releaseForm();
            form->unload();
        }
    } catch (...) {
        auto error = automation::TrapError();
        releaseForm();
        ZarVBF::XWF::global().handleError(error);
    }
}

}  // namespace QelRetailRpt
