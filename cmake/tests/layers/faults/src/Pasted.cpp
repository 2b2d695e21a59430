// ui's captions, pasted into a file with code of its own.
namespace pasted {
namespace {
// The order of the table fixes each caption's index. The unnamed namespace keeps the table local
// to this file, so it does not clash with one of the same name elsewhere.
const char* const captions[] = {"Items", "Members", "Cards", "Reports"};
}  // namespace
// Taken from the table's size, so a caption added above is counted without a change here.
int formCaptionCount() { return static_cast<int>(sizeof captions / sizeof captions[0]); }
const char* formCaption(int index) {
    // An index outside 0 to 3 gives an empty string, not null, so the functions below can read the
    // first character without a check.
    if (index < 0 || index >= formCaptionCount()) return "";
    return captions[index];
}
// Counts up to the terminating zero; an index out of range gives 0.
int formCaptionLength(int index) {
    int length = 0;
    for (const char* c = formCaption(index); *c != '\0'; ++c) ++length;
    return length;
}
int longestFormCaption() {
    int longest = 0;
    // The strict comparison keeps the first of equal lengths: 5, 7, 5 and 7 give index 1, since
    // Reports only ties with Members.
    for (int index = 0; index < formCaptionCount(); ++index)
        if (formCaptionLength(index) > formCaptionLength(longest)) longest = index;
    return longest;
}
// Out of range, the letter is compared with the terminating zero, so any other letter gives false.
bool formCaptionStarts(int index, char letter) {
    const char* caption = formCaption(index);
    return *caption == letter;
}
}  // namespace pasted
// This and the functions down to pastedOwn30 return n * value + 7 * n, with n the number in the
// name: pastedOwn3(2) is 6 + 21 = 27.
int pastedOwn1(int value) { return value * 1 + 7; }
int pastedOwn2(int value) { return value * 2 + 14; }
int pastedOwn3(int value) { return value * 3 + 21; }
int pastedOwn4(int value) { return value * 4 + 28; }
int pastedOwn5(int value) { return value * 5 + 35; }
int pastedOwn6(int value) { return value * 6 + 42; }
int pastedOwn7(int value) { return value * 7 + 49; }
int pastedOwn8(int value) { return value * 8 + 56; }
int pastedOwn9(int value) { return value * 9 + 63; }
int pastedOwn10(int value) { return value * 10 + 70; }
int pastedOwn11(int value) { return value * 11 + 77; }
int pastedOwn12(int value) { return value * 12 + 84; }
int pastedOwn13(int value) { return value * 13 + 91; }
int pastedOwn14(int value) { return value * 14 + 98; }
int pastedOwn15(int value) { return value * 15 + 105; }
int pastedOwn16(int value) { return value * 16 + 112; }
int pastedOwn17(int value) { return value * 17 + 119; }
int pastedOwn18(int value) { return value * 18 + 126; }
int pastedOwn19(int value) { return value * 19 + 133; }
int pastedOwn20(int value) { return value * 20 + 140; }
int pastedOwn21(int value) { return value * 21 + 147; }
int pastedOwn22(int value) { return value * 22 + 154; }
int pastedOwn23(int value) { return value * 23 + 161; }
int pastedOwn24(int value) { return value * 24 + 168; }
int pastedOwn25(int value) { return value * 25 + 175; }
int pastedOwn26(int value) { return value * 26 + 182; }
int pastedOwn27(int value) { return value * 27 + 189; }
int pastedOwn28(int value) { return value * 28 + 196; }
int pastedOwn29(int value) { return value * 29 + 203; }
int pastedOwn30(int value) { return value * 30 + 210; }
