/*
 * Enters the library's classes in an automation registry under their ZarVBF names, plus one entry
 * for the screen object.
 */
#include "ZarVBF/Registration.h"

#include "ZarVBF/CStringBuilder.h"
#include "ZarVBF/ParentWindow.h"
#include "ZarVBF/Profile.h"
#include "ZarVBF/ProgressBar.h"
#include "ZarVBF/Relevancy.h"
#include "ZarVBF/Retrieve.h"
#include "ZarVBF/ReturnCollection.h"
#include "ZarVBF/XWF.h"
#include "ui/Screen.h"

namespace ZarVBF {

// Callers find a class by this text, so changing a name breaks them. VB.Screen is no class of this
// library: its function hands out ui::screen() when asked.
void registerClasses(automation::Registry& registry) {
    registry.addClass<XWF>("ZarVBF.XWF");
    registry.addClass<ReturnCollection>("ZarVBF.ReturnCollection");
    registry.addClass<Relevancy>("ZarVBF.Relevancy");
    registry.addClass<ParentWindow>("ZarVBF.ParentWindow");
    registry.addClass<CStringBuilder>("ZarVBF.CStringBuilder");
    registry.addClass<Profile>("ZarVBF.Profile");
    registry.addClass<ProgressBar>("ZarVBF.ProgressBar");
    registry.addClass<Retrieve>("ZarVBF.Retrieve");
    // The forms' screen for libraries that may not bind the forms runtime.
    registry.add("VB.Screen", [] { return automation::ObjectPtr(ui::screen()); });
}

}  // namespace ZarVBF
