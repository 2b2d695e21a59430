#include "Beep.h"

namespace ZarVBF {

namespace {
int& beeps() {
    static int n = 0;
    return n;
}
}  // namespace

void beep() { ++beeps(); }
int beepCount() { return beeps(); }

}  // namespace ZarVBF
