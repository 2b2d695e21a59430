#include "frmbar.h"

namespace ZarVBF {

frmbar::frmbar() : Form("frmbar") {
    // A fixed frame without a title bar: the 4500 x 1005 window leaves a
    // client area of 4380 x 885.
    setTitleBar(false);
    setBorderStyle(3);
    setClientArea(4380, 885);
    setEnabled(false);
    // At the designed widths (4320 from 90, 4395 from 60) the message and
    // the bar would run past the client area's right edge; each keeps its
    // left margin on the right as well.
    lblMsg.move(90, 180, 4200, 180);
    ScroolBar.move(60, 510, 4260, 360);
}

}  // namespace ZarVBF
