#pragma once
// The progress window: a message line above a progress bar. It handles the
// relay's events, and its first activation after it is shown tells the
// relay (SetActive), which starts the report's work.
#include <memory>

#include "clsPass.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/SkinControl.h"

namespace QelRetailRpt {

class frmProgBar : public ui::Form {
public:
    frmProgBar();
    ~frmProgBar() override;

    // The relay whose events the window handles.
    void setPass(std::shared_ptr<clsPass> pass);

    ui::Label& lblMsg = add<ui::Label>("lblMsg");
    ui::ProgressBar& ProgressBar1 = add<ui::ProgressBar>("ProgressBar1");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

private:
    std::shared_ptr<clsPass> m_clsPass;
    int cookie_ = 0;
    // The work starts once per showing, however often the window is
    // activated again (after a message box of the work, say).
    bool activated_ = false;
};

}  // namespace QelRetailRpt
