#pragma once
// A status bar as a window: one sunken panel per visible panel of the
// model, side by side at the panels' widths, each with its text (a spring
// panel, AutoSize 1, takes what the others leave); a simple-style bar
// (Style 1) shows its SimpleText across the whole bar.
#include <QLabel>
#include <QWidget>

#include <vector>

namespace ui {
class StatusBar;
}

namespace uiqt {

class StatusBarPanels : public QWidget {
public:
    explicit StatusBarPanels(QWidget* parent);
    void sync(const ui::StatusBar& bar);
    // The labels drawn, in the order of the model's visible panels.
    std::vector<QLabel*> panels() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void arrange();
    std::vector<int> widths_;  // pixels; -1 for a spring panel
};

}  // namespace uiqt
