/*
 * Shows progress in a window that is created on first use, hidden between runs and unloaded by the
 * destructor. beginProgress stores the text and range, centres the window and shows it. setMessage
 * and setValue store their value and go through redraw, which brings the controls up to date and
 * then calls one listener shared by every instance. While the window is hidden, values are stored
 * but neither drawn nor reported.
 */
#include "ZarVBF/ProgressBar.h"

#include <cmath>

#include "automation/ErrorTrap.h"
#include "frmbar.h"
#include "ui/Screen.h"

namespace ZarVBF {

namespace {
ProgressBar::RedrawListener& listener() {
    static ProgressBar::RedrawListener l;
    return l;
}
}  // namespace

void ProgressBar::setRedrawListener(RedrawListener l) { listener() = std::move(l); }

ProgressBar::ProgressBar() = default;

ProgressBar::~ProgressBar() {
    if (!window_) return;
    try {
        window_->Control::setVisible(false);
        window_->unload();
    } catch (...) {
        // Going away never fails.
    }
}

frmbar& ProgressBar::window() {
    if (!window_) {
        window_ = std::make_shared<frmbar>();
        window_->load();
    }
    return *window_;
}

// These three read window_ directly, so asking never creates the window.
bool ProgressBar::shown() const { return window_ && window_->visible(); }
int ProgressBar::left() const { return window_ ? window_->left() : 0; }
int ProgressBar::top() const { return window_ ? window_->top() : 0; }

void ProgressBar::beginProgress(std::optional<int32_t>, const std::optional<std::string>& message,
                                std::optional<double> min, std::optional<double> max, std::optional<int32_t> typex) {
    // Owner windows do not exist here; the window stays above the others
    // as every shown form does.
    auto& w = window();
    setMessage(message.value_or(std::string()));
    min_ = min.value_or(0);
    max_ = max.value_or(100);
    setValue(min_);
    typex_ = typex.value_or(ptt_Percent);
    redraw();
    auto screen = ui::screen();
    const double perPixel = ui::Screen::TwipsPerPixel;
    // Rounding to whole pixels keeps the window on a pixel edge. At 15 twips to the pixel, a
    // screen 15360 wide and a window 4500 wide give 10860 / 15 / 2 = 362 pixels.
    const int x = static_cast<int>(std::nearbyint((screen->width() - w.width()) / perPixel / 2));
    const int y = static_cast<int>(std::nearbyint((screen->height() - w.height()) / perPixel / 2));
    w.move(x * ui::Screen::TwipsPerPixel, y * ui::Screen::TwipsPerPixel);
    // Shown without activation: the window that had the focus keeps it.
    w.Control::setVisible(true);
    redraw();
    redraw();
}

void ProgressBar::endProgress() {
    try {
        if (window_) window_->Control::setVisible(false);
    } catch (...) {
        // Ending the progress never fails the caller's work.
        automation::DropError(automation::Dropped::Look);
    }
}

void ProgressBar::setMessage(const std::string& text) {
    window();
    message_ = text;
    redraw();
}

void ProgressBar::setValue(double v) {
    window();
    value_ = v;
    // The distance runs from the last drawn value, so small steps add up until they move the bar a
    // whole pixel. With max_ 100 and an inner width of 200, a step of 0.4 makes 0.8 pixels and
    // waits, while 0.5 is drawn.
    if (max_ == 0 || std::fabs(lastDrawn_ - v) / max_ * InnerWidthPixels >= 1) redraw();
}

void ProgressBar::redraw() {
    if (!shown()) return;
    auto& bar = window_->ScroolBar;
    if (!(max_ > min_)) max_ = 100;
    // The bar control refuses a range or position it cannot show; the
    // window draws what it can instead of failing.
    const double low = min_ < max_ ? min_ : max_ - 1;
    // low is below max_ even for a reversed range: 150 to 120 becomes 99 to 100. The order of the
    // calls keeps the control's minimum under its maximum throughout; from 0-100 to 200-300 the
    // maximum must rise first.
    if (low < bar.max()) {
        bar.setMin(low);
        bar.setMax(max_);
    } else {
        bar.setMax(max_);
        bar.setMin(low);
    }
    // Only the bar gets the clamped value; value_ and the listener keep the one that was set.
    bar.setValue(std::clamp(value_, low, max_));
    lastDrawn_ = value_;
    window_->lblMsg.setCaption(message_);
    if (listener()) listener()(Redraw{message_, min_, max_, value_});
}

const automation::ClassInfo& ProgressBar::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ProgressBar>("ProgressBar", [](auto& c) {
        c.method("BeginProgress", &ProgressBar::beginProgress);
        c.method("EndProgress", &ProgressBar::endProgress);
        c.property("Max", &ProgressBar::max);
        c.property("Message", &ProgressBar::message, &ProgressBar::setMessage);
        c.property("Min", &ProgressBar::min);
        c.property("Typex", &ProgressBar::typex);
        c.property("Value", &ProgressBar::value, &ProgressBar::setValue);
    });
    return info;
}

}  // namespace ZarVBF
