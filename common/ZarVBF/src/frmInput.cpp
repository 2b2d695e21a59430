/*
 * Lays out the dialog and wires its behaviour in the constructor, through handlers that act on the
 * same form. Each change of the text decides anew whether OK is enabled.
 */
#include "frmInput.h"

#include "ControlHelpers.h"
#include "TextHelpers.h"
#include "ZarVBF/Language.h"

namespace ZarVBF {

frmInput::frmInput() : Form("frmInput") {
    // A dialog of fixed size with a single border.
    setClientArea(5010, 1590);
    setBorderStyle(1);
    setStartUpPosition(ui::vbStartUpOwner);
    setCaption("Title");
    lbl.move(150, 180);
    lbl.setAutoSize(true);
    lbl.setCaption("Name");
    txt.move(120, 540, 4605, 315);
    btnOK.move(1210, 1080, 1000, 315);
    btnOK.setCaption("确定(&O)");
    btnOK.setDefault(true);
    // Matches the box, which is given no text here; the first change that leaves it not blank
    // enables the button.
    btnOK.setEnabled(false);
    btnCancel.move(2800, 1080, 1000, 315);
    btnCancel.setCaption("取消(&C)");
    btnCancel.setCancel(true);

    onLoad([this] { loadFormTexts(*this); });
    onActivate([this] { setMaxLength(*this); });
    txt.onChange([this] { btnOK.setEnabled(!isEmptyStr(automation::Variant(txt.text()))); });
    txt.onGotFocus([this] { selectCtrl(txt); });
    btnOK.onClick([this] {
        // Set before hiding, so Tag already holds the answer once the form is out of sight.
        setTag("OK");
        hide();
    });
    btnCancel.onClick([this] { unload(); });
}

}  // namespace ZarVBF
