#pragma once
// The progress window of a report run ("QelRetailRpt.Bar"). The runner holds
// one Bar and calls Show, which opens a small modal window (a message line
// above a progress bar) and returns only when the window is unloaded. When
// the window becomes active the Bar raises its event "Active", once per
// Show: the runner fetches the report inside that event, and the report
// calls Unload when it is done, which ends Show.
//
//   auto bar = std::make_shared<Bar>();
//   bar->events().connect("Active", [&](auto) {
//       bar->setMsg("正在连接服务器");
//       ...                      // the work
//       bar->unload();           // fills the bar and closes the window
//   });
//   bar->show();                 // returns after unload()
//
// Every member but Show fails with error 91 while no window is open.
#include <cstdint>
#include <memory>
#include <string>

#include "automation/ClassInfo.h"

namespace QelRetailRpt {

class clsPass;
class frmProgBar;

class Bar : public automation::Object {
public:
    ~Bar() override;
    const automation::ClassInfo& classInfo() const override;

    void hideProgBar();
    void setBarMaxValue(int32_t value);
    void setBarMinValue(int32_t value);
    void setBarValue(int32_t value);
    void setBarValueWithMax();
    void setMsg(const std::string& msg);
    void show();
    void showProgBar();
    void unload();

    // The window of the current run (nullptr while none is open).
    std::shared_ptr<frmProgBar> form() const { return form_; }

private:
    clsPass& relay();
    std::shared_ptr<clsPass> relay_;
    std::shared_ptr<frmProgBar> form_;
    int cookie_ = 0;
};

}  // namespace QelRetailRpt
