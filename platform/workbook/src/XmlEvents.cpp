/*
 * Runs the templated scanner over a whole part and passes its events to whichever callbacks are
 * set.
 */
#include "XmlEvents.h"

#include "XmlScanner.h"

namespace workbook {

namespace {

// Hands each event on to the function set for it.
struct XmlEventFunctions {
    XmlEvents& events;
    void start(std::string_view name, const XmlAttributes& attributes) {
        if (events.onStart) events.onStart(name, attributes);
    }
    void end(std::string_view name) {
        if (events.onEnd) events.onEnd(name);
    }
    // Calling an empty std::function would throw; the scanner asks wantsText() before each call.
    void text(std::string_view text) { events.onText(text); }
    bool wantsText() const { return static_cast<bool>(events.onText); }
};

}  // namespace

void XmlEvents::parse(const std::string& xml, const std::string& part) {
    XmlEventFunctions handler{*this};
    // The buffers are a member, so later parses reuse their room.
    parseXml(xml, part, handler, buffers_);
}

}  // namespace workbook
