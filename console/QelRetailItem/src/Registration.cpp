/*
 * Ties the program id to its class, so hosts can create it by name.
 */
#include "QelRetailItem/Registration.h"

#include "QelRetailItem/Application.h"

namespace QelRetailItem {

void registerClasses(automation::Registry& registry) { registry.addClass<Application>("QelRetailItem.Application"); }

}  // namespace QelRetailItem
