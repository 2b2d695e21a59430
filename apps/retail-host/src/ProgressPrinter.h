#pragma once
// The progress window in the terminal: while a ProgressPrinter lives, each
// redraw of the window (ZarVBF::ProgressBar) prints a line "进度: <text>
// <value>/<max>" in the user's language. The window paints itself again
// without a change (BeginProgress paints it, then redraws it once more): a
// line that repeats the last one printed is left out.
//
//   ProgressPrinter printed(out);
//   ZarVBF::ProgressBar progress;
//   progress.beginProgress({}, tr("建立账套"), 0, 4);   // one line, "进度: 建立账套 0/4"
#include <ostream>
#include <string>

namespace retailhost {

class ProgressPrinter {
public:
    explicit ProgressPrinter(std::ostream& out);
    ~ProgressPrinter();
    ProgressPrinter(const ProgressPrinter&) = delete;
    ProgressPrinter& operator=(const ProgressPrinter&) = delete;

private:
    std::ostream& out_;
    std::string last_;
};

}  // namespace retailhost
