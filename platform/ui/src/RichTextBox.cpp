/*
 * A multi-line text box that can also be read and written as simple RTF. Only plain text and line
 * breaks pass through the conversion; the selection's colour, font and style are separate fields
 * that textRtf does not write. "a\r\nb" is read as "{\rtf1\ansi a\par b}" and comes back as the
 * same text when set again.
 */
#include "ui/RichTextBox.h"

#include <cctype>

#include "automation/ClassInfo.h"

namespace ui {

RichTextBox::RichTextBox() : TextBox("RichTextBox") { setMultiLine(true); }

std::string RichTextBox::textRtf() const {
    std::string out = "{\\rtf1\\ansi ";
    for (char c : text()) {
        // These three characters are RTF syntax, so text that contains them needs a backslash in
        // front: "a{b" becomes "a\{b".
        if (c == '\\' || c == '{' || c == '}') out += '\\';
        if (c == '\n') {
            out += "\\par ";
            continue;
        }
        // The line feed alone makes the \par, so a CR LF pair gives one break and not two.
        if (c == '\r') continue;
        out += c;
    }
    return out + "}";
}

void RichTextBox::setTextRtf(const std::string& rtf) {
    // Keeps the text, drops groups' control words.
    std::string out;
    for (size_t i = 0; i < rtf.size(); ++i) {
        char c = rtf[i];
        if (c == '{' || c == '}') continue;
        if (c == '\\') {
            // An escaped backslash or brace is text. It must be tested before control words are
            // read, and ++i steps over the character taken.
            if (i + 1 < rtf.size() && (rtf[i + 1] == '\\' || rtf[i + 1] == '{' || rtf[i + 1] == '}')) {
                out += rtf[++i];
                continue;
            }
            // A control word is letters, then an optional number, then one blank that belongs to
            // the word. In "\fs24 Hi" the scan passes "fs", "24" and the blank, leaving "Hi".
            size_t j = i + 1;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
            std::string word = rtf.substr(i + 1, j - i - 1);
            while (j < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[j])) || rtf[j] == '-')) ++j;
            if (j < rtf.size() && rtf[j] == ' ') ++j;
            if (word == "par" || word == "line") out += "\r\n";
            // The loop's own ++i then lands on j, the first character after the control word.
            i = j - 1;
            continue;
        }
        // Raw line breaks in the RTF source are not text; only \par and \line make breaks.
        if (c == '\r' || c == '\n') continue;
        out += c;
    }
    setText(out);
}

const automation::ClassInfo& RichTextBox::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("RichTextBox");
        // classInfo is called on an object, so a temporary TextBox supplies the members to
        // inherit.
        i.inherit(TextBox().classInfo());
        automation::ClassBuilder<RichTextBox> c(i);
        c.property("TextRTF", &RichTextBox::textRtf, &RichTextBox::setTextRtf);
        c.raw("SelColor", 0, 0, [](RichTextBox& s, std::span<Variant>) { return Variant(s.selColor); });
        c.raw("SelBold", 0, 0, [](RichTextBox& s, std::span<Variant>) { return Variant(s.selBold); });
        c.raw("SelItalic", 0, 0, [](RichTextBox& s, std::span<Variant>) { return Variant(s.selItalic); });
        c.raw("SelFontSize", 0, 0, [](RichTextBox& s, std::span<Variant>) { return Variant(s.selFontSize); });
        c.raw("SelFontName", 0, 0, [](RichTextBox& s, std::span<Variant>) { return Variant(s.selFontName); });
        // raw registers only a reader. put finds that member by name and attaches the writer, so
        // it has to come after the raw call for the same name.
        auto put = [&i](const char* name, std::function<void(RichTextBox&, const Variant&)> f) {
            auto& m = const_cast<automation::ClassInfo::Member&>(*i.member(i.idOfName(name)));
            m.let = [f](automation::Object& o, std::span<Variant>, const Variant& v) {
                f(static_cast<RichTextBox&>(o), v);
            };
        };
        put("SelColor", [](RichTextBox& s, const Variant& v) { s.selColor = v.toLong(); });
        put("SelBold", [](RichTextBox& s, const Variant& v) { s.selBold = v.toBool(); });
        put("SelItalic", [](RichTextBox& s, const Variant& v) { s.selItalic = v.toBool(); });
        put("SelFontSize", [](RichTextBox& s, const Variant& v) { s.selFontSize = v.toDouble(); });
        put("SelFontName", [](RichTextBox& s, const Variant& v) { s.selFontName = v.toString(); });
        return i;
    }();
    return info;
}

}  // namespace ui
