/*
 * Makes the subclasser creatable by its registered name, as SubClass's default constructor allows.
 */
#include "QelSubClassLib/Registration.h"

#include "QelSubClassLib/SubClass.h"
#include "automation/Registry.h"

namespace QelSubClassLib {

void registerClasses() { automation::Registry::instance().addClass<SubClass>("QelSubClassLib.SubClass"); }

}  // namespace QelSubClassLib
