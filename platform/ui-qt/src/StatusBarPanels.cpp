/*
 * Mirrors the model's status bar in a row of child labels. sync() first turns the bar into a list
 * of text, width and alignment, then deletes or creates labels until their count matches, and then
 * writes only what differs. The widths are kept in widths_, which arrange() reads both after a
 * change and on every resize. Label and width are paired by index, so both follow the order of the
 * visible panels.
 */
#include "StatusBarPanels.h"

#include "QtLook.h"
#include "ui/StatusBar.h"

namespace uiqt {

StatusBarPanels::StatusBarPanels(QWidget* parent) : QWidget(parent) {}

std::vector<QLabel*> StatusBarPanels::panels() const {
    const auto found = findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    return std::vector<QLabel*>(found.begin(), found.end());
}

void StatusBarPanels::sync(const ui::StatusBar& bar) {
    struct Shown {
        QString text;
        int width;  // pixels; -1: a spring
        Qt::Alignment alignment;
    };
    std::vector<Shown> shown;
    if (bar.style() == 1) {
        shown.push_back({qtText(bar.simpleText()), -1, Qt::AlignLeft});
    } else {
        // The model numbers its panels from 1. A hidden panel gets no entry, so later panels move
        // up one label.
        for (int i = 1; i <= bar.panelCount(); ++i) {
            const ui::StatusPanel& p = bar.panel(automation::Variant(i));
            if (!p.visible) continue;
            const Qt::Alignment a = p.alignment == 1   ? Qt::AlignHCenter
                                    : p.alignment == 2 ? Qt::AlignRight
                                                       : Qt::AlignLeft;
            shown.push_back({qtText(p.text), p.autoSize == 1 ? -1 : pixelsOfTwips(p.width), a});
        }
    }
    std::vector<QLabel*> labels = panels();
    while (labels.size() > shown.size()) {
        delete labels.back();
        labels.pop_back();
    }
    while (labels.size() < shown.size()) {
        auto* l = new QLabel(this);
        l->setTextFormat(Qt::PlainText);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->show();
        labels.push_back(l);
    }
    std::vector<int> widths;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (labels[i]->text() != shown[i].text) labels[i]->setText(shown[i].text);
        const Qt::Alignment a = shown[i].alignment | Qt::AlignVCenter;
        if (labels[i]->alignment() != a) labels[i]->setAlignment(a);
        widths.push_back(shown[i].width);
    }
    // A label added or removed changes the length of the list, so this comparison catches that as
    // well as a changed width.
    if (widths != widths_) {
        widths_ = widths;
        arrange();
    }
}

void StatusBarPanels::resizeEvent(QResizeEvent*) { arrange(); }

void StatusBarPanels::arrange() {
    const std::vector<QLabel*> labels = panels();
    int fixed = 0, springs = 0;
    for (int w : widths_) w < 0 ? ++springs : fixed += w;
    // In a bar 500 pixels wide with 300 fixed and two springs, each spring gets 100. Where the
    // fixed panels already fill the bar, springs shrink to 0 rather than going negative.
    const int spring = springs ? std::max(0, width() - fixed) / springs : 0;
    int x = 0;
    for (size_t i = 0; i < labels.size() && i < widths_.size(); ++i) {
        const int w = widths_[i] < 0 ? spring : widths_[i];
        labels[i]->setGeometry(x, 0, w, height());
        x += w;
    }
}

}  // namespace uiqt
