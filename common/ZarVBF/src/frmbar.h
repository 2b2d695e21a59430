#pragma once
// The progress window's form: the message label above the bar and the skin
// control. It is shown without activation and is disabled, so it takes
// neither the focus nor input.
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/SkinControl.h"

namespace ZarVBF {

class frmbar : public ui::Form {
public:
    frmbar();

    ui::Label& lblMsg = add<ui::Label>("lblMsg");
    ui::ProgressBar& ScroolBar = add<ui::ProgressBar>("ScroolBar");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");
};

}  // namespace ZarVBF
