#pragma once
// Registers "QelSubClassLib.SubClass".
namespace QelSubClassLib {
void registerClasses();
}
