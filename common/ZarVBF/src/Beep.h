#pragma once
// The system beep of the message box and the number filter. The headless
// user interface has no speaker: beeps are counted so that tests can see
// them.
namespace ZarVBF {

void beep();
int beepCount();

}  // namespace ZarVBF
