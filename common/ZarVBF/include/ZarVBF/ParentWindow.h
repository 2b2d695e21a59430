#pragma once
// A go-between for a window of the host: whoever holds it sets the window's
// caption, icon, status-bar text and toolbar, and whoever listens learns of
// each change through PropertyChanged (raised on every write, also when the
// value stays the same). The other way, FireToolBarClick and
// FireMenuBandOpen pass a toolbar click or the opening of a menu band to
// the listeners; FireToolBarClick reports whether a listener used it.
//
// Events: PropertyChanged (PropName), ToolBarClick (Tool, bUse: by
// reference), MenuBandOpen (Band).
#include <string>

#include "automation/ClassInfo.h"

namespace ZarVBF {

class ParentWindow : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    void fireMenuBandOpen(const automation::ObjectPtr& band);
    bool fireToolBarClick(const automation::ObjectPtr& tool);

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& v);
    const automation::ObjectPtr& icon() const { return icon_; }
    void setIcon(const automation::ObjectPtr& v);
    const std::string& statusString() const { return statusString_; }
    void setStatusString(const std::string& v);
    const automation::ObjectPtr& toolBar() const { return toolBar_; }
    void setToolBar(const automation::ObjectPtr& v);

private:
    void fireMenuBandOpenMember(automation::Variant& band);
    bool fireToolBarClickMember(automation::Variant& tool);
    void changed(const char* property);

    std::string caption_;
    automation::ObjectPtr icon_;
    std::string statusString_;
    automation::ObjectPtr toolBar_;
};

}  // namespace ZarVBF
