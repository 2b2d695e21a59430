/*
 * Enters the library's five classes in the registry under the names scripts create them by.
 */
#include "lumo/Registration.h"

#include "lumo/Dictionary.h"
#include "lumo/LongDictionary.h"
#include "lumo/Reg.h"
#include "lumo/StringTools.h"
#include "lumo/Vector.h"

namespace lumo {

void registerClasses(automation::Registry& registry) {
    registry.addClass<Dictionary>("Lumo.Dictionary");
    registry.addClass<Vector>("Lumo.Vector");
    registry.addClass<LongDictionary>("Lumo.LongDictionary");
    registry.addClass<Reg>("Lumo.Reg");
    // The factory hands out the shared instance, so repeated creation gives the same object.
    registry.add("Lumo.StringTools", [] { return StringTools::instance(); });
}

}  // namespace lumo
