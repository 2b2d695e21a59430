#include "Application.h"
// (The application's accessor stays unused: its weak copy here would stand
// for ui's in another case.)
int nearCopy() { return ui::Application().forms; }
