#pragma once
// Registers "ZarNLLib2.NameList" and "ZarNLLib2.Data" (and the subclasser
// the list uses, "QelSubClassLib.SubClass").
namespace ZarNLLib2 {
void registerClasses();
}
