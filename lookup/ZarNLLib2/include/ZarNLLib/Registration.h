#pragma once
// Registers the second build of the popup name list: "ZarNLLib.NameList" and
// "ZarNLLib.Data" (and "QelSubClassLib.SubClass").
namespace ZarNLLib {
void registerClasses();
}
