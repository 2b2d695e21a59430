#pragma once
// The system beep of the message box and the number filter: the forms
// runtime's beep (ui::Beep), counted so that tests can see it and told to
// the person at the terminal.
namespace ZarVBF {

void beep();
int beepCount();

}  // namespace ZarVBF
