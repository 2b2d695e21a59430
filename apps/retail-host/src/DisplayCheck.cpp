/*
 * Tries real connections to the display servers the environment names, so the caller learns
 * beforehand whether windows can open. ofEnvironment reads the variables and picks the order of
 * attempts; the X and Wayland checks turn a display name into a socket path or a TCP port, and two
 * connection helpers do the asking. Each attempt closes its socket again, so nothing is held
 * afterwards. A failure at any step counts as no answer.
 */
#include "DisplayCheck.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace retailhost {

namespace {

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A descriptor closed when it goes.
struct Socket {
    int fd;
    explicit Socket(int f) : fd(f) {}
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
    // A copy would close the same descriptor a second time.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
};

// Whether a connection to the local socket `path` is accepted; an abstract
// socket (Linux) when `abstract`.
bool localSocketAnswers(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    // The >= keeps one byte free for the zero that ends a path; the address starts zeroed, so that
    // byte is already set.
    if (path.empty() || path.size() + offset >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    Socket s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (s.fd < 0) return false;
    // The length of an abstract name is part of its identity, so it counts the leading zero byte
    // but no ending one. For "/tmp/.X11-unix/X0" (17 characters) both kinds add 18 to the offset.
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    return ::connect(s.fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
}

// Whether `host` accepts a TCP connection on `port` within the time.
bool tcpAnswers(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool answers = false;
    for (addrinfo* a = found; a && !answers; a = a->ai_next) {
        Socket s(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol));
        if (s.fd < 0) continue;
        if (::connect(s.fd, a->ai_addr, a->ai_addrlen) == 0) {
            answers = true;
            break;
        }
        // A non-blocking connect normally reports EINPROGRESS; any other error rules this address
        // out and the next one is tried.
        if (errno != EINPROGRESS) continue;
        pollfd p{s.fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        // A socket also becomes ready when its connect fails, so SO_ERROR has to be 0 as well.
        answers =
            ::poll(&p, 1, 2000) == 1 && ::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    ::freeaddrinfo(found);
    return answers;
}

// DISPLAY: "[host]:display[.screen]"; no host (or "unix") is this
// computer's server, a host starting with "/" a socket path.
bool xServerAnswers(const std::string& display) {
    // The last colon splits, so a host may contain colons itself. "shop:10.0" gives host "shop",
    // number "10" with the screen dropped, and port 6010.
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string host = display.substr(0, colon);
    const std::string rest = display.substr(colon + 1);
    const std::string number = rest.substr(0, rest.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
    if (!host.empty() && host[0] == '/') return localSocketAnswers(host + ":" + number, false);
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + number;
        return localSocketAnswers(path, true) || localSocketAnswers(path, false);
    }
    return tcpAnswers(host, 6000 + std::stoi(number));
}

// WAYLAND_DISPLAY: a socket name in XDG_RUNTIME_DIR, or a path.
bool waylandAnswers(const std::string& display) {
    if (display.empty()) return false;
    if (display[0] == '/') return localSocketAnswers(display, false);
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    return !runtime.empty() && localSocketAnswers(runtime + "/" + display, false);
}

}  // namespace

DisplayCheck DisplayCheck::ofEnvironment() {
    DisplayCheck c;
    const std::string x = environment("DISPLAY"), wayland = environment("WAYLAND_DISPLAY"),
                      platform = environment("QT_QPA_PLATFORM");
    c.named = !x.empty() || !wayland.empty() || !platform.empty();
    // DISPLAY comes first here, whichever display is asked below.
    c.name = !x.empty() ? x : !wayland.empty() ? wayland : platform;
    if (!platform.empty()) {
        // The platforms Qt tries, in order ("wayland;xcb"), each maybe with
        // options after ":"; one that needs no server (offscreen, minimal,
        // vnc, a frame buffer) always answers.
        size_t at = 0;
        // For "wayland;xcb" (11 characters) the pieces end at 7 and 11; `at` then becomes 12 and
        // the loop stops.
        while (at <= platform.size()) {
            const size_t end = std::min(platform.find(';', at), platform.size());
            const std::string one = platform.substr(at, end - at);
            const std::string kind = one.substr(0, one.find(':'));
            at = end + 1;
            if (kind == "xcb") c.answers = xServerAnswers(x);
            else if (kind.rfind("wayland", 0) == 0) c.answers = waylandAnswers(wayland);
            else c.answers = !kind.empty();
            if (c.answers) break;
        }
        return c;
    }
    // Wayland goes first, so when it answers no time is spent waiting for an X server on another
    // host.
    c.answers = (!wayland.empty() && waylandAnswers(wayland)) || (!x.empty() && xServerAnswers(x));
    return c;
}

}  // namespace retailhost
