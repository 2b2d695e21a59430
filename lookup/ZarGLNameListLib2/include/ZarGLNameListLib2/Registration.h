#pragma once
// Registers GLNameList under "ZarGLNameListLib2.GLNameList" and the name the
// member and retail forms create it by, "QelGLNameListLib2.GLNameList".
// The popup list it drives ("ZarNLLib2.NameList"), its subclasser and the
// host's objects are registered by their own libraries. Calling it again
// changes nothing.

namespace ZarGLNameListLib2 {

void registerClasses();

}  // namespace ZarGLNameListLib2
