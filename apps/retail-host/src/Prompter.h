#pragma once
// Questions to the person at the terminal, or lines read from a script when
// the input is not a terminal. Secrets are read without echo on a terminal,
// and are never printed.
#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace retailhost {

class Prompter {
public:
    Prompter(std::istream& in, std::ostream& out, bool terminal) : in_(in), out_(out), terminal_(terminal) {}
    // For standard input and output: a terminal when stdin is one.
    static Prompter standard();

    // The line typed, without its end; nothing at the end of the input.
    std::optional<std::string> line(const std::string& prompt);
    std::optional<std::string> secret(const std::string& prompt);

    std::istream& in() { return in_; }
    std::ostream& out() { return out_; }
    bool terminal() const { return terminal_; }

private:
    std::istream& in_;
    std::ostream& out_;
    bool terminal_;
};

}  // namespace retailhost
