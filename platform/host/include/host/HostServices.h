#pragma once
// Registration of everything this host offers the components.
//
// registerHostServices(): every host stand-in under its programmatic
// identifiers (see the list in README of the host program, and each
// service's header).
// registerPlatform(): the T-SQL engine as the executor of every connection,
// the foundation classes, ADO, the object factory and the data-source
// global, and the host services: the one call at start of a process
// without windows (a service). A program with windows calls
// hostui::registerPlatform() instead, which adds the host's windows.
// Calling either again changes nothing.
namespace host {

void registerHostServices();
void registerPlatform();

}  // namespace host
