#include "Prompter.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

namespace retailhost {
namespace {

// Turns the terminal's echo off for the life of the object.
class EchoOff {
public:
    EchoOff() {
        if (::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }

private:
    termios saved_{};
    bool active_ = false;
};

std::optional<std::string> readLine(std::istream& in) {
    std::string text;
    if (!std::getline(in, text)) return std::nullopt;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

}  // namespace

Prompter Prompter::standard() { return Prompter(std::cin, std::cout, ::isatty(STDIN_FILENO) == 1); }

std::optional<std::string> Prompter::line(const std::string& prompt) {
    out_ << prompt << std::flush;
    auto text = readLine(in_);
    if (!terminal_) out_ << '\n';
    return text;
}

std::optional<std::string> Prompter::secret(const std::string& prompt) {
    out_ << prompt << std::flush;
    std::optional<std::string> text;
    if (terminal_ && &in_ == &std::cin) {
        EchoOff quiet;
        text = readLine(in_);
    } else {
        text = readLine(in_);
    }
    out_ << '\n';
    return text;
}

}  // namespace retailhost
