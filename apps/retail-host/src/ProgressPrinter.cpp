/*
 * Hooks a listener into the progress bar's class for the printer's lifetime and writes its redraws
 * as text lines.
 */
#include "ProgressPrinter.h"

#include "HostText.h"
#include "ZarVBF/ProgressBar.h"

namespace retailhost {

ProgressPrinter::ProgressPrinter(std::ostream& out) : out_(out) {
    ZarVBF::ProgressBar::setRedrawListener([this](const ZarVBF::ProgressBar::Redraw& r) {
        std::string line = tr("进度: {} {}/{}", {r.message, std::to_string(static_cast<long long>(r.value)),
                                                 std::to_string(static_cast<long long>(r.max))});
        // Compares the finished line, so a new message with the same numbers still prints.
        if (line == last_) return;
        out_ << line << '\n';
        last_ = std::move(line);
    });
}

// The listener holds this object's address, so it must be gone before the object is.
ProgressPrinter::~ProgressPrinter() { ZarVBF::ProgressBar::setRedrawListener(nullptr); }

}  // namespace retailhost
