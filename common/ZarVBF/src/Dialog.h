#pragma once
// The error dialog: the message, an "error code" button that opens and
// closes a detail pane (code, source, description) below it, and OK. One
// instance in the process (the default instance), loaded when first used
// and unloaded when closed.
#include <string>

#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/PictureBox.h"
#include "ui/RichTextBox.h"
#include "ui/SkinControl.h"

namespace ZarVBF {

class Dialog : public ui::Form {
public:
    static constexpr int ClosedHeight = 2600;
    static constexpr int DetailPaneHeight = 1260;

    Dialog();

    // Fills the dialog for one error (loading it first) and shows it
    // modally through the dialog host; returns when the user closed it.
    void showError(const std::string& message, const std::string& detail);

    bool detailOpen() const { return detailOpen_; }

    ui::Label& lblmessage = add<ui::Label>("lblmessage");
    ui::CommandButton& btnDetail = add<ui::CommandButton>("btnDetail");
    ui::CommandButton& OKButton = add<ui::CommandButton>("OKButton");
    ui::RichTextBox& RtDetail = add<ui::RichTextBox>("RtDetail");
    ui::PictureBox& Image1 = add<ui::PictureBox>("Image1");
    ui::PictureBox& Image3 = add<ui::PictureBox>("Image3");
    ui::PictureBox& Image2 = add<ui::PictureBox>("Image2");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

private:
    void toggleDetail();
    bool detailOpen_ = false;
};

}  // namespace ZarVBF
