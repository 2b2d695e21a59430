/*
 * Lays out the error dialog and runs it for one error at a time. The constructor fixes positions
 * and connects the handlers; the load handler then sets the translated captions and puts the
 * window back to its closed height. showError loads the form, fills in the error's texts and hands
 * over to showThroughDialogHost, which returns once OK has unloaded the form.
 */
#include "Dialog.h"

#include "DialogBridge.h"
#include "ZarVBF/Language.h"
#include "ui/Types.h"

namespace ZarVBF {

Dialog::Dialog() : Form("Dialog") {
    setClientArea(5715, 2235);
    setBorderStyle(3);
    setStartUpPosition(ui::vbStartUpScreen);
    setCaption("信息提示");
    lblmessage.move(1770, 405, 3735, 1155);
    lblmessage.setWordWrap(true);
    lblmessage.setBackStyle(0);
    lblmessage.setCaption("没有权限");
    btnDetail.move(150, 1755, 1250, 330);
    btnDetail.setCaption("代码>>");
    OKButton.move(4425, 1755, 1150, 330);
    OKButton.setCaption("确定(&O)");
    // The detail pane lies under the window's lower edge until it is opened.
    RtDetail.move(150, 2250, 5430, 1110);
    RtDetail.setVisible(false);
    RtDetail.setMultiLine(true);
    RtDetail.setLocked(true);
    Image1.move(360, 270, 960, 960);
    Image1.setVisible(false);
    // The background picture, stretched over the whole window as its height
    // changes with the detail pane.
    Image3.move(0, 0, 5715, 2235);
    onResize([this] { Image3.move(0, 0, scaleWidth(), scaleHeight()); });
    Image2.move(5040, 75, 480, 480);
    Image2.setVisible(false);

    onLoad([this] {
        setFormFont(*this);
        OKButton.setCaption(translate("确定(&O)"));
        btnDetail.setCaption(translate("查看错误代码"));
        setClientArea(scaleWidth(), ClosedHeight - 450);  // a window 2600 twips high
        detailOpen_ = false;
        RtDetail.setVisible(false);
    });
    btnDetail.onClick([this] { toggleDetail(); });
    OKButton.onClick([this] { unload(); });
}

void Dialog::toggleDetail() {
    btnDetail.setCaption(translate("查看错误代码"));
    // Uses detailOpen_ before it is flipped. Opening adds 1260 twips to a client height of 2150,
    // which makes 3410 and takes in the pane's lower edge at 2250 + 1110 = 3360.
    setHeight(height() + (detailOpen_ ? -DetailPaneHeight : DetailPaneHeight));
    detailOpen_ = !detailOpen_;
    RtDetail.setVisible(detailOpen_);
}

void Dialog::showError(const std::string& message, const std::string& detail) {
    // Must come first: the load handler closes the pane and resets the captions, and the error's
    // own texts are filled in on top of that state.
    load();
    lblmessage.setCaption(message);
    RtDetail.setText(detail);
    Image1.setVisible(true);
    setCaption(translate("信息提示"));
    // The request is read from the controls when the host is asked. Whatever the answer, it is
    // carried out as a click on OK.
    showThroughDialogHost(
        *this,
        [this] {
            ui::DialogRequest r;
            r.kind = ui::DialogKind::MessageBox;
            r.title = caption();
            r.text = lblmessage.caption();
            r.detail = RtDetail.text();
            r.style = ui::vbOKOnly | ui::vbCritical;
            return r;
        },
        [this](const ui::DialogAnswer&) { OKButton.userClick(); });
}

}  // namespace ZarVBF
