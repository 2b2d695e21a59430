#include "XmlEvents.h"

#include <expat.h>

#include <cstring>
#include <memory>

#include "workbook/Workbook.h"

namespace workbook {

std::string_view localNameOf(const char* name) {
    const char* bar = std::strrchr(name, '|');
    return bar ? std::string_view(bar + 1) : std::string_view(name);
}

std::string_view XmlAttributes::get(std::string_view localName) const {
    for (const char** a = pairs; a && *a; a += 2)
        if (localNameOf(a[0]) == localName) return a[1];
    return {};
}

namespace {

void XMLCALL xmlEventsStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* events = static_cast<XmlEvents*>(data);
    if (events->onStart) events->onStart(localNameOf(name), XmlAttributes{attributes});
}

void XMLCALL xmlEventsEnd(void* data, const XML_Char* name) {
    auto* events = static_cast<XmlEvents*>(data);
    if (events->onEnd) events->onEnd(localNameOf(name));
}

void XMLCALL xmlEventsText(void* data, const XML_Char* text, int length) {
    auto* events = static_cast<XmlEvents*>(data);
    if (events->onText) events->onText(std::string_view(text, static_cast<std::size_t>(length)));
}

}  // namespace

void XmlEvents::parse(const std::string& xml, const std::string& part) {
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreateNS("UTF-8", '|'),
                                                                        &XML_ParserFree);
    if (!parser) throw WorkbookError("out of memory reading " + part);
    XML_SetUserData(parser.get(), this);
    XML_SetElementHandler(parser.get(), xmlEventsStart, xmlEventsEnd);
    XML_SetCharacterDataHandler(parser.get(), xmlEventsText);
    if (XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_ERROR)
        throw WorkbookError(part + " is damaged: " + XML_ErrorString(XML_GetErrorCode(parser.get())) + " at line " +
                            std::to_string(XML_GetCurrentLineNumber(parser.get())));
}

}  // namespace workbook
