/*
 * Holds the window's caption, icon, status text and tool bar, and tells listeners about changes
 * and clicks through events. The setters store the value first and then raise PropertyChanged with
 * the property's name, so a handler that reads the property back finds the new value. The event is
 * raised even when the value is the same as before.
 */
#include "ZarVBF/ParentWindow.h"

namespace ZarVBF {

using automation::Variant;

void ParentWindow::changed(const char* property) { events().raiseValues("PropertyChanged", property); }

void ParentWindow::setCaption(const std::string& v) {
    caption_ = v;
    changed("Caption");
}

void ParentWindow::setIcon(const automation::ObjectPtr& v) {
    icon_ = v;
    changed("Icon");
}

void ParentWindow::setStatusString(const std::string& v) {
    statusString_ = v;
    changed("StatusString");
}

void ParentWindow::setToolBar(const automation::ObjectPtr& v) {
    toolBar_ = v;
    changed("ToolBar");
}

void ParentWindow::fireMenuBandOpen(const automation::ObjectPtr& band) {
    // A local copy: a band replaced by a handler does not reach this caller, unlike with the
    // member below.
    Variant b(band);
    fireMenuBandOpenMember(b);
}

bool ParentWindow::fireToolBarClick(const automation::ObjectPtr& tool) {
    Variant t(tool);
    return fireToolBarClickMember(t);
}

void ParentWindow::fireMenuBandOpenMember(Variant& band) {
    events().raise("MenuBandOpen", std::span<Variant>(&band, 1));
}

// Handlers get the tool and a flag that starts as False. Both may be changed: the tool is copied
// back to the caller and the flag becomes the result, so without a handler the answer is false.
bool ParentWindow::fireToolBarClickMember(Variant& tool) {
    Variant args[] = {tool, Variant(false)};
    events().raise("ToolBarClick", args);
    tool = args[0];
    return args[1].toBool();
}

const automation::ClassInfo& ParentWindow::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<ParentWindow>("ParentWindow", [](auto& c) {
        c.method("FireMenuBandOpen", &ParentWindow::fireMenuBandOpenMember);
        c.method("FireToolBarClick", &ParentWindow::fireToolBarClickMember);
        c.property("Caption", &ParentWindow::caption, &ParentWindow::setCaption);
        c.objectProperty("Icon", &ParentWindow::icon, &ParentWindow::setIcon);
        c.property("StatusString", &ParentWindow::statusString, &ParentWindow::setStatusString);
        c.objectProperty("ToolBar", &ParentWindow::toolBar, &ParentWindow::setToolBar);
    });
    return info;
}

}  // namespace ZarVBF
