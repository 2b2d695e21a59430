// The forms' captions, kept in a table the windows read.
namespace {
const char* const captions[] = {"Items", "Members", "Cards", "Reports"};
}  // namespace
int formCaptionCount() { return static_cast<int>(sizeof captions / sizeof captions[0]); }
// Callers get an empty string for an index out of range, so they can walk the result without a
// null check.
const char* formCaption(int index) {
    if (index < 0 || index >= formCaptionCount()) return "";
    return captions[index];
}
int formCaptionLength(int index) {
    int length = 0;
    for (const char* c = formCaption(index); *c != '\0'; ++c) ++length;
    return length;
}
// Members and Reports both have 7 characters; the first one found stays, so the result is 1.
int longestFormCaption() {
    int longest = 0;
    for (int index = 0; index < formCaptionCount(); ++index)
        if (formCaptionLength(index) > formCaptionLength(longest)) longest = index;
    return longest;
}
// For an index out of range only the letter '\0' matches.
bool formCaptionStarts(int index, char letter) {
    const char* caption = formCaption(index);
    return *caption == letter;
}
