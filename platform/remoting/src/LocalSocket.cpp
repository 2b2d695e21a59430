/*
 * Carries messages between processes of one user over a Unix stream socket. A service gets its
 * socket from listenAt(), which checks the path and folder and clears a leftover socket file
 * before binding; a client gets its own from connectTo(), which accepts only a service of the same
 * user. Either end then passes its descriptor to sendFrame() and receiveFrame(), which put a
 * four-byte length before each payload, in the machine's own byte order. A conversation that
 * breaks off is raised as CallFailed, while a close between two messages is an ordinary end.
 */
#include "remoting/LocalSocket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "automation/Error.h"
#include "remoting/WireFormat.h"
#include "system/PrivateFiles.h"

namespace remoting {

namespace {

[[noreturn]] void refuse(const std::string& what) {
    automation::raise(automation::err::PermissionDenied, "remoting", what);
}

// The path must be shorter than the field, so that the zeroed address keeps a terminating null
// after the copy. On Linux the field has 108 bytes, so a path of 107 bytes is accepted and one of
// 108 refused.
sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        refuse("The socket path \"" + path + "\" is empty or longer than " +
               std::to_string(sizeof(address.sun_path) - 1) + " bytes.");
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

SocketFd newSocket() {
    SocketFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) refuse(std::string("No socket: ") + std::strerror(errno));
    return fd;
}

// The folder of the socket: this user's, and nobody else may write to it.
void checkFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // Every folder made on the way is this user's alone, whatever the umask.
    if (!std::filesystem::exists(folder, ec) && !sys::makePrivateFolders(folder, ec))
        refuse("Cannot make the folder " + folder.string() + ": " + ec.message());
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) refuse(folder.string() + " is no folder.");
    if (st.st_uid != ::geteuid())
        refuse("The folder " + folder.string() +
               " belongs to another user; the service's socket needs a folder of its own.");
    // Whoever can write to a folder can remove or replace the socket file in it, whatever the
    // file's own mode. Mode 0755 passes; 0775 is refused for its group write bit.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        refuse("Others may write to the folder " + folder.string() +
               "; the service's socket needs a folder of its own.");
}

// Tells a live service from a file left behind by one that ended: the file alone accepts no
// connection. The probing connection closes on return, before any byte is sent, which
// receiveFrame() at the other end reports as an ordinary end.
bool someoneAnswers(const std::string& path) {
    SocketFd fd = newSocket();
    sockaddr_un address = addressOf(path);
    return ::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

[[noreturn]] void broken(const std::string& what) { automation::raise(err::CallFailed, "remoting", what); }

}  // namespace

SocketFd::~SocketFd() {
    if (fd_ >= 0) ::close(fd_);
}

SocketFd& SocketFd::operator=(SocketFd&& other) noexcept {
    // Without this test, assigning an object to itself would close the descriptor it is about to
    // keep.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

// The kernel records these credentials, so the peer cannot choose what is reported. Callers must
// treat an empty result like another user, as connectTo() does.
std::optional<uint32_t> peerUid(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return std::nullopt;
    return credentials.uid;
}

SocketFd listenAt(const std::string& path) {
    sockaddr_un address = addressOf(path);
    checkFolder(std::filesystem::path(path).parent_path());
    struct stat st {};
    // lstat() does not follow links, so a symbolic link at the path is refused as no socket rather
    // than followed.
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) refuse(path + " exists and is no socket.");
        // bind() fails on a path that exists, so a leftover file has to go first; asking before
        // the unlink keeps a running service from losing its socket file.
        if (someoneAnswers(path)) refuse("A service answers at " + path + " already.");
        ::unlink(path.c_str());
    }
    SocketFd fd = newSocket();
    // The socket is the owner's alone from the moment it exists.
    mode_t previous = ::umask(0177);
    // bind() creates the file with mode 0777 less the umask, here 0600. Its errno is kept at once,
    // before later calls can change it.
    int bound = ::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    int bindError = errno;
    ::umask(previous);
    if (bound != 0) refuse("Cannot listen at " + path + ": " + std::strerror(bindError));
    if (::listen(fd.get(), 16) != 0) refuse("Cannot listen at " + path + ": " + std::strerror(errno));
    return fd;
}

SocketFd connectTo(const std::string& path) {
    sockaddr_un address = addressOf(path);
    SocketFd fd = newSocket();
    if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        automation::raise(err::ServerUnavailable, "remoting",
                          "No service answers at " + path + ": " + std::strerror(errno));
    // Checked before the descriptor is handed out, so no request is ever sent to another user's
    // process.
    auto uid = peerUid(fd.get());
    if (!uid || *uid != ::geteuid())
        automation::raise(err::ServerUnavailable, "remoting",
                          "The service at " + path + " runs as another user; it is not used.");
    return fd;
}

// Length and payload go out as one buffer: a payload of 5 bytes makes a frame of 9. An oversized
// payload is refused before any byte is sent, so the stream stays in step.
void sendFrame(int fd, std::string_view payload) {
    if (payload.size() > kMaxFrame) broken("A message is too large to send.");
    uint32_t length = static_cast<uint32_t>(payload.size());
    std::string frame(reinterpret_cast<const char*>(&length), sizeof length);
    frame.append(payload);
    size_t done = 0;
    while (done < frame.size()) {
        // send() may take only part of the buffer, hence the loop. MSG_NOSIGNAL turns a closed
        // peer into an error return instead of a SIGPIPE, which by default would end the process.
        ssize_t n = ::send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) broken(std::string("The other process went away: ") + std::strerror(errno));
        done += static_cast<size_t>(n);
    }
}

namespace {

// False when the other end closed before the first byte.
bool receiveExactly(int fd, char* data, size_t size, bool firstMayClose) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::recv(fd, data + done, size - done, 0);
        if (n < 0 && errno == EINTR) continue;
        // Only a close before the first byte, and only where the caller allows it, is a normal
        // end; once part of the data has arrived, the same close is an error.
        if (n == 0 && done == 0 && firstMayClose) return false;
        if (n <= 0) broken("The other process went away in the middle of a message.");
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::string> receiveFrame(int fd) {
    uint32_t length = 0;
    if (!receiveExactly(fd, reinterpret_cast<char*>(&length), sizeof length, true)) return std::nullopt;
    // Checked before the payload is allocated, since the length is whatever the peer sent.
    if (length > kMaxFrame) broken("A message from the other process is too large.");
    std::string payload(length, '\0');
    // Once a length was read, a close is an error even before the first payload byte. A length of
    // 0 reads nothing and gives an empty string, which differs from the nullopt of a closed
    // connection.
    receiveExactly(fd, payload.data(), length, false);
    return payload;
}

}  // namespace remoting
