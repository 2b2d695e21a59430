#pragma once
// What the words of a script's line name, for the code that looks at a line
// without running it (LineSecrets): the interpreter's own reading of them.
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

}  // namespace ui
