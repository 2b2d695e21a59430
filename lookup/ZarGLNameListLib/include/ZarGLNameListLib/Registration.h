#pragma once
// Registers GLNameList under "ZarGLNameListLib.GLNameList". The popup list
// it drives ("ZarNLLib.NameList"), its subclasser and the host's objects
// are registered by their own libraries. Calling it again changes nothing.

namespace ZarGLNameListLib {

void registerClasses();

}  // namespace ZarGLNameListLib
