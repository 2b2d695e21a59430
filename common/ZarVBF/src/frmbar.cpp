#include "frmbar.h"

namespace ZarVBF {

frmbar::frmbar() : Form("frmbar") {
    move(0, 0, 4500, 1005);
    setEnabled(false);
    lblMsg.move(90, 180, 4320, 180);
    ScroolBar.move(60, 510, 4395, 360);
}

}  // namespace ZarVBF
