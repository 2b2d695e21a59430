#pragma once
// What the words of a script's line name, for the code that looks at a line
// without running it (LineSecrets): the interpreter's own reading of them.
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

class Control;

// The line's words. `closeOpenQuote`: a quote left open runs to the end of
// the line (the interpreter refuses such a line; a look at it still reads
// its words).
std::vector<std::string> scriptWords(const std::string& line, bool closeOpenQuote);
// The controls `ref` ("ctl", "ctl(3)", "frm.ctl(3).Prop") may mean: the one
// it names, else every element of the control array it names without its
// index or with one it does not have; none when no control has the name.
std::vector<Control*> controlsNamedBy(const std::string& ref);
// Whether `word` is a command: the driver's own, or a verb that a control of
// the active form takes.
bool namesCommand(const std::string& word);

// Notes, while the interpreter runs a line, which of its words went into a
// password box as keys: a line's keys may take the focus into one and out
// again before a later word of it fails, and the line is then quoted with
// what it typed there masked. One for each line run, inner ones (a line run
// while a form that an outer line opened waits) inside the outer one.
class LineTyping {
public:
    explicit LineTyping(const std::string& line);
    ~LineTyping();
    LineTyping(const LineTyping&) = delete;
    LineTyping& operator=(const LineTyping&) = delete;

    // The keys pressed from now on, up to the next call or the line's end,
    // type the line's words from `first` up to `end` (`key` one word at a
    // time, `type` all of them as one text).
    static void typing(size_t first, size_t end);
    // The words of `line` that went into a password box, when it is the
    // line run last.
    static std::vector<size_t> secretWords(const std::string& line);

private:
    struct Piece {
        size_t first, end;
        uint64_t strokesBefore;  // Application::strokesIntoPasswordBoxes as it began
    };
    std::string line_;
    std::vector<Piece> pieces_;
    LineTyping* outer_;
};

}  // namespace ui
