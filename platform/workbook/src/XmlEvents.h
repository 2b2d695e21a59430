#pragma once
// A small event reader over expat: start and end of elements by their local
// name (the namespace dropped), their attributes, and the character data.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace workbook {

struct XmlAttributes {
    const char** pairs;  // name, value, name, value, ..., nullptr (names without namespace)
    // The attribute's value, empty when absent.
    std::string_view get(std::string_view localName) const;
};

class XmlEvents {
public:
    std::function<void(std::string_view name, const XmlAttributes& attributes)> onStart;
    std::function<void(std::string_view name)> onEnd;
    std::function<void(std::string_view text)> onText;

    // Throws WorkbookError naming `part` when the XML is not well formed.
    void parse(const std::string& xml, const std::string& part);
};

// The local name of an expat name "namespace|local".
std::string_view localNameOf(const char* name);

}  // namespace workbook
