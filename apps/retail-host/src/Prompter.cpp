#include "Prompter.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "automation/StopRequest.h"

namespace retailhost {
namespace {

// The terminal as it was before echo went off; a signal that ends the
// program while a password is typed puts it back first, so the shell the
// person returns to still echoes.
termios savedTerminal{};
struct sigaction savedInt {
}, savedTerm{}, savedHup{};

void restoreAndRaise(int signal) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Turns the terminal's echo off for the life of the object.
class EchoOff {
public:
    EchoOff() {
        if (::tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return;
        struct sigaction restore {};
        restore.sa_handler = restoreAndRaise;
        ::sigemptyset(&restore.sa_mask);
        ::sigaction(SIGINT, &restore, &savedInt);
        ::sigaction(SIGTERM, &restore, &savedTerm);
        ::sigaction(SIGHUP, &restore, &savedHup);
        termios quiet = savedTerminal;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        ::sigaction(SIGINT, &savedInt, nullptr);
        ::sigaction(SIGTERM, &savedTerm, nullptr);
        ::sigaction(SIGHUP, &savedHup, nullptr);
    }

private:
    bool active_ = false;
};

std::optional<std::string> readLine(std::istream& in) {
    // After a stop asked from outside, lines the stream still holds are not the person's answers.
    if (automation::stopRequested()) return std::nullopt;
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
