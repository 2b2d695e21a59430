#pragma once
// The host's windows: what the host application shows itself, beside the
// services of platform/host, which reach no window.
//
// registerHostWindows(): the windows under their programmatic identifiers
// (report viewer, report filter, report list, pickers, export manager,
// retail configuration, the forms' translation, the skin control), the
// report viewer as the form the host main object's ShowForm opens, and the
// host's notices (host::NoticeGlobal) shown through the dialog host.
// registerPlatform(): host::registerPlatform() and registerHostWindows():
// the one call a program with windows (and the tests that drive its forms)
// makes at start. Calling either again changes nothing.
//
//   hostui::registerPlatform();
//   ui::Session session("expect dialog 没有可以选择的仓库。\nanswer OK");
namespace hostui {

void registerHostWindows();
void registerPlatform();

}  // namespace hostui
