#pragma once
// Registers the classes of the library under "ZarGlobal.<Class>" and makes
// the data-source global start the process's data source (ClsGlobal
// Initialize) at its first use.

namespace ZarGlobal {

void registerClasses();

}  // namespace ZarGlobal
