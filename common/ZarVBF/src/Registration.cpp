#include "ZarVBF/Registration.h"

#include "ZarVBF/ParentWindow.h"
#include "ZarVBF/Relevancy.h"
#include "ZarVBF/ReturnCollection.h"
#include "ZarVBF/XWF.h"

namespace ZarVBF {

void registerClasses(automation::Registry& registry) {
    registry.addClass<XWF>("ZarVBF.XWF");
    registry.addClass<ReturnCollection>("ZarVBF.ReturnCollection");
    registry.addClass<Relevancy>("ZarVBF.Relevancy");
    registry.addClass<ParentWindow>("ZarVBF.ParentWindow");
}

}  // namespace ZarVBF
