/*
 * Enters the library's four classes in a registry under the names by which late-bound callers
 * create them, such as through CreateObject.
 */
#include "ZarFunction/Registration.h"

#include "ZarFunction/Btns.h"
#include "ZarFunction/IniFile.h"
#include "ZarFunction/J8Funs.h"

namespace ZarFunction {

void registerClasses(automation::Registry& registry) {
    registry.addClass<J8Funs>("ZarFunction.J8Funs");
    registry.addClass<IniFile>("ZarFunction.IniFile");
    registry.addClass<Btns>("ZarFunction.Btns");
    registry.addClass<Btn>("ZarFunction.Btn");
}

}  // namespace ZarFunction
