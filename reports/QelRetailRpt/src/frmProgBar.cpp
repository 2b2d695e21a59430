#include "frmProgBar.h"

#include "ui/Application.h"
#include "ui/FormLayout.h"

namespace QelRetailRpt {

frmProgBar::frmProgBar() : Form("frmProgBar") {
    setCaption("");
    // The message line above the bar, in a fixed window a little wider than both.
    ui::FormLayout().field(lblMsg, 4700).field(ProgressBar1, 4700).applyTo(*this);
    setBorderStyle(3);
    ProgressBar1.setMin(0);
    ProgressBar1.setMax(100);
    onActivate([this] {
        if (activated_ || !m_clsPass) return;
        activated_ = true;
        auto pass = m_clsPass;
        pass->setActive();
    });
}

frmProgBar::~frmProgBar() = default;

void frmProgBar::setPass(std::shared_ptr<clsPass> pass) {
    m_clsPass = std::move(pass);
    // The relay is held by Bar as long as the window; a weak hold of the
    // window avoids a cycle through the relay's listeners.
    std::weak_ptr<frmProgBar> self = std::static_pointer_cast<frmProgBar>(shared_from_this());
    auto on = [&](const char* name, std::function<void(frmProgBar&, std::span<automation::Variant>)> fn) {
        cookie_ = m_clsPass->events().connect(name, [self, fn](std::span<automation::Variant> args) {
            if (auto me = self.lock()) {
                fn(*me, args);
                ui::DoEvents();
            }
        });
    };
    on("SetMsg", [](frmProgBar& f, auto a) { f.lblMsg.setCaption(a[0].toString()); });
    on("SetBarMaxValue", [](frmProgBar& f, auto a) { f.ProgressBar1.setMax(static_cast<float>(a[0].toDouble())); });
    on("SetBarMinValue", [](frmProgBar& f, auto a) { f.ProgressBar1.setMin(static_cast<float>(a[0].toDouble())); });
    on("SetBarValue", [](frmProgBar& f, auto a) { f.ProgressBar1.setValue(static_cast<float>(a[0].toDouble())); });
    on("SetBarValueWithMax", [](frmProgBar& f, auto) { f.ProgressBar1.setValue(f.ProgressBar1.max()); });
    on("HideProgBar", [](frmProgBar& f, auto) { f.ProgressBar1.setVisible(false); });
    on("ShowProgBar", [](frmProgBar& f, auto) { f.ProgressBar1.setVisible(true); });
    on("Unload", [](frmProgBar& f, auto) {
        f.ProgressBar1.setValue(f.ProgressBar1.max());
        ui::DoEvents();
        f.unload();
    });
}

}  // namespace QelRetailRpt
