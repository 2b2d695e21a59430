/*
 * Passes the beep and its count through to the forms runtime.
 */
#include "Beep.h"

#include "ui/Application.h"

namespace ZarVBF {

void beep() { ui::Beep(); }
int beepCount() { return ui::app().beepCount(); }

}  // namespace ZarVBF
