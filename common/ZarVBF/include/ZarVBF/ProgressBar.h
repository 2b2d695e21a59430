#pragma once
// The progress window ("ZarVBF.ProgressBar"): a line of text above a bar,
// centred on the screen, shown while the caller works on the user-interface
// thread. It never takes the focus and takes no input.
//
//   ZarVBF::ProgressBar progress;
//   progress.beginProgress(0, "Copying", 0, 1000);
//   for (...) progress.setValue(done);      // redraws once the bar moves a pixel
//   progress.endProgress();
//
// Redraw rule: with Max not 0, a Value redraws only when
// |last drawn - new| / Max x 290 (the bar's inner width in pixels) >= 1.
// A Max not above Min is replaced by 100 at the redraw (and reads 100); the
// bar is drawn with the Value clamped into its range, so a redraw never
// fails on the caller's numbers. setRedrawListener lets a front end (the
// terminal) follow every redraw.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "automation/ClassInfo.h"

namespace ZarVBF {

class frmbar;

enum ProgressTitleType : int32_t { ptt_Percent = 0, ptt_fraction = 1 };

class ProgressBar : public automation::Object {
public:
    static constexpr int OuterWidthTwips = 4500;
    static constexpr int InnerWidthPixels = 290;

    struct Redraw {
        std::string message;
        double min, max, value;
    };
    using RedrawListener = std::function<void(const Redraw&)>;
    // One listener for the process (nullptr removes it).
    static void setRedrawListener(RedrawListener listener);

    ProgressBar();
    ~ProgressBar() override;
    const automation::ClassInfo& classInfo() const override;

    void beginProgress(std::optional<int32_t> hWndParent = {}, const std::optional<std::string>& message = {},
                       std::optional<double> min = {}, std::optional<double> max = {},
                       std::optional<int32_t> typex = {});
    void endProgress();

    double max() const { return max_; }
    double min() const { return min_; }
    int32_t typex() const { return typex_; }
    const std::string& message() const { return message_; }
    void setMessage(const std::string& text);
    double value() const { return value_; }
    void setValue(double v);
    bool shown() const;
    // The window's place in twips (centred at BeginProgress).
    int left() const;
    int top() const;

private:
    void redraw();
    frmbar& window();

    std::shared_ptr<frmbar> window_;
    double min_ = 0, max_ = 0, value_ = 0, lastDrawn_ = 0;
    std::string message_;
    int32_t typex_ = ptt_Percent;
};

}  // namespace ZarVBF
