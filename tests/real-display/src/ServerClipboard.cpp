/*
 * Plays another program's part in copying and pasting through the X clipboard. The public methods
 * talk to no server: they set a text or a flag under the worker's lock and write a byte to a pipe,
 * which wakes the worker's thread. That thread alone uses the X connection once it runs; it takes
 * or asks for the selection, serves those who request the text, and stores what comes back for
 * answer(). Callers therefore poll offered() and answer() until the result is there.
 */
#include "realdisplay/ServerClipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace realdisplay {

namespace {
// Errors of the server (a requestor gone) are no reason to end the test program.
int clipboardErrorsIgnored(Display*, XErrorEvent*) { return 0; }
}  // namespace

// Everything the test's thread and the worker's thread share. The display, window and atoms are
// set before the thread starts and stay unchanged while it runs, so they are read without the
// lock.
struct ServerClipboard::Worker {
    Display* display = nullptr;
    Window window = 0;
    Atom clipboard = 0, utf8 = 0, targets = 0, property = 0;
    // Read end first, write end second; -1 marks a pipe that was not opened, which the destructor
    // then does not close.
    int wake[2] = {-1, -1};  // commands from the test's thread
    std::thread thread;
    std::mutex lock;
    // Under the lock.
    std::string offeredText;
    bool offerPending = false, requestPending = false, ending = false;
    std::optional<std::string> answer;
    // Atomic because handle() clears it on SelectionClear without taking the lock.
    std::atomic<bool> owns{false};

    // The order matters: the flag is set before the poke so that the woken thread sees it, and the
    // display and pipe are closed only after the join, as the thread uses both. It also runs when
    // ServerClipboard's constructor throws, with no thread to join and perhaps no display.
    ~Worker() {
        {
            std::lock_guard<std::mutex> l(lock);
            ending = true;
        }
        poke();
        if (thread.joinable()) thread.join();
        if (display) XCloseDisplay(display);
        for (int fd : wake)
            if (fd >= 0) ::close(fd);
    }
    void poke() {
        const char c = 0;
        [[maybe_unused]] auto n = ::write(wake[1], &c, 1);
    }

    // Each round carries out pending commands, handles the events that have come, then sleeps
    // until the server or a poke has something, or 200 ms have passed.
    void run() {
        for (;;) {
            {
                std::lock_guard<std::mutex> l(lock);
                if (ending) return;
                if (offerPending) {
                    offerPending = false;
                    XSetSelectionOwner(display, clipboard, window, CurrentTime);
                    // XSetSelectionOwner returns no result, so the server is asked who owns the
                    // clipboard now. The lock is held until the reply, so offered() can't see the
                    // offer as done with owns not yet set.
                    owns = XGetSelectionOwner(display, clipboard) == window;
                }
                if (requestPending) {
                    requestPending = false;
                    // Removes any text left from an earlier request, so that only the new reply
                    // can be read from the property.
                    XDeleteProperty(display, window, property);
                    XConvertSelection(display, clipboard, utf8, property, window, CurrentTime);
                }
            }
            XFlush(display);
            // Xlib may already have read events into its own queue while waiting for a reply, and
            // poll() would not report those; the queue must be empty before sleeping.
            while (XPending(display)) {
                XEvent e;
                XNextEvent(display, &e);
                handle(e);
            }
            pollfd fds[] = {{ConnectionNumber(display), POLLIN, 0}, {wake[0], POLLIN, 0}};
            ::poll(fds, 2, 200);
            // The bytes carry no meaning, the flags do. Several pokes may be read at once, and
            // bytes beyond 16 only cause another round.
            if (fds[1].revents & POLLIN) {
                char buf[16];
                [[maybe_unused]] auto n = ::read(wake[0], buf, sizeof buf);
            }
        }
    }

    void handle(XEvent& e) {
        if (e.type == SelectionClear) {
            owns = false;
        } else if (e.type == SelectionRequest) {
            serve(e.xselectionrequest);
        } else if (e.type == SelectionNotify) {
            std::string text;
            // None means that the conversion failed, as when nobody owns the clipboard; the answer
            // is then an empty text, which differs from no answer yet.
            if (e.xselection.property != None) {
                Atom type;
                int format;
                unsigned long items, after;
                unsigned char* data = nullptr;
                // The length counts four-byte units, so up to 4 MiB are read; True deletes the
                // property once it is read to its end.
                if (XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                                       &items, &after, &data) == Success &&
                    data) {
                    text.assign(reinterpret_cast<char*>(data), items * static_cast<unsigned long>(format / 8));
                    XFree(data);
                }
            }
            std::lock_guard<std::mutex> l(lock);
            answer = text;
        }
    }

    // A program asks for the text offered: as UTF-8 (or the list of forms).
    void serve(const XSelectionRequestEvent& r) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = r.display;
        reply.requestor = r.requestor;
        reply.selection = r.selection;
        reply.target = r.target;
        reply.time = r.time;
        // Stays None for a target not served below, which tells the requestor that its request is
        // refused.
        reply.property = None;
        // Old clients may name no property; by convention the target's name then serves as the
        // property.
        const Atom property = r.property == None ? r.target : r.property;
        if (r.target == targets) {
            const Atom forms[] = {targets, utf8, XA_STRING};
            XChangeProperty(display, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(forms), 3);
            reply.property = property;
        } else if (r.target == utf8 || r.target == XA_STRING) {
            // Copied so that the lock is not held during the calls to X.
            std::string text;
            {
                std::lock_guard<std::mutex> l(lock);
                text = offeredText;
            }
            XChangeProperty(display, r.requestor, property, r.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
            reply.property = property;
        }
        // Sent after the property is written, because the requestor reads it as soon as this event
        // arrives.
        XSendEvent(display, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
        XFlush(display);
    }
};

ServerClipboard::ServerClipboard() : worker_(std::make_unique<Worker>()) {
    Worker& w = *worker_;
    XSetErrorHandler(clipboardErrorsIgnored);
    w.display = XOpenDisplay(nullptr);
    if (!w.display) throw std::runtime_error("no X server answers on DISPLAY");
    if (::pipe(w.wake) != 0) throw std::runtime_error("no pipe for the clipboard's thread");
    w.window = XCreateSimpleWindow(w.display, DefaultRootWindow(w.display), 0, 0, 1, 1, 0, 0, 0);
    w.clipboard = XInternAtom(w.display, "CLIPBOARD", False);
    w.utf8 = XInternAtom(w.display, "UTF8_STRING", False);
    w.targets = XInternAtom(w.display, "TARGETS", False);
    w.property = XInternAtom(w.display, "_RETAIL_TEST_CLIPBOARD", False);
    XFlush(w.display);
    // Started last, since run() uses the display, window, atoms and pipe at once. The reference
    // stays good because the Worker lives on the heap until the destructor has joined the thread.
    w.thread = std::thread([&w] { w.run(); });
}

ServerClipboard::~ServerClipboard() = default;

void ServerClipboard::offer(const std::string& text) {
    {
        std::lock_guard<std::mutex> l(worker_->lock);
        worker_->offeredText = text;
        worker_->offerPending = true;
        // Together with the pending flag this keeps offered() false until the thread has taken the
        // clipboard anew, even if it owned it already.
        worker_->owns = false;
    }
    worker_->poke();
}

bool ServerClipboard::offered() const {
    std::lock_guard<std::mutex> l(worker_->lock);
    return !worker_->offerPending && worker_->owns;
}

void ServerClipboard::request() {
    {
        std::lock_guard<std::mutex> l(worker_->lock);
        // Drops the previous answer, so that a caller waiting on answer() does not take it for the
        // new one.
        worker_->answer.reset();
        worker_->requestPending = true;
    }
    worker_->poke();
}

std::optional<std::string> ServerClipboard::answer() const {
    std::lock_guard<std::mutex> l(worker_->lock);
    return worker_->answer;
}

}  // namespace realdisplay
