#pragma once
// A small event reader over the XML parts of a workbook: start and end of
// elements by their local name (the namespace prefix dropped), their
// attributes (namespace declarations left out), and the character data with
// its references replaced and its line ends made "\n".
//
// It reads what the parts of an .xlsx file hold (elements, attributes,
// character and entity references, comments, CDATA sections, processing
// instructions) and refuses a document type declaration, so that no file
// can make it expand entities; what is not well formed (an element left
// open or closed by another name, an unknown entity, a text outside the
// root, bytes that are no UTF-8) is refused with the line it was found on.
// It reads a workbook's parts several times faster than a general parser
// with namespace processing: a sheet of 50,000 rows is most of an import.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace workbook {

// Whether a name read is the one expected. Names are short: compared byte
// by byte, inline, rather than through a call of memcmp for each event.
inline bool sameXmlName(std::string_view name, std::string_view expected) {
    if (name.size() != expected.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] != expected[i]) return false;
    return true;
}

namespace xmlscan {
template <typename Handler>
class XmlScanner;
}

class XmlAttributes {
public:
    // The attribute's value, empty when absent.
    std::string_view get(std::string_view localName) const {
        for (const auto& [name, value] : pairs_)
            if (sameXmlName(name, localName)) return value;
        return {};
    }
    // Each attribute as (local name, value), in the order written.
    auto begin() const { return pairs_.begin(); }
    auto end() const { return pairs_.end(); }

private:
    template <typename Handler>
    friend class xmlscan::XmlScanner;
    std::vector<std::pair<std::string_view, std::string_view>> pairs_;  // local name, value
};

// What the reader keeps from tag to tag.
struct XmlBuffers {
    XmlAttributes attributes;
    std::string attributeText;  // attribute values whose references were replaced
    std::string text;           // character data whose references or line ends were replaced
    std::string window;         // of a document read piece by piece, what is not read through yet
};

class XmlEvents {
public:
    std::function<void(std::string_view name, const XmlAttributes& attributes)> onStart;
    std::function<void(std::string_view name)> onEnd;
    std::function<void(std::string_view text)> onText;

    // Throws WorkbookError naming `part` when the XML is not well formed.
    void parse(const std::string& xml, const std::string& part);

private:
    XmlBuffers buffers_;
};

}  // namespace workbook
