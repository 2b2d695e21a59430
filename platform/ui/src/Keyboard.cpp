/*
 * Converts between key strokes and the SendKeys notation and passes strokes to the application.
 * parseSendKeys reads the notation, strokesForText takes text literally, and describeStroke writes
 * a stroke back as text. A run of non-ASCII bytes becomes one stroke that carries text and no key
 * code. SendKeys parses the whole string before it sends anything, so a bad string raises its
 * error with no key delivered.
 */
#include "ui/Keyboard.h"

#include <cctype>
#include <map>

#include "automation/CaseInsensitive.h"
#include "automation/Error.h"
#include "ui/Application.h"
#include "ui/Texts.h"
#include "ui/Types.h"

namespace ui {

namespace {

// The names are in upper case, and parseSendKeys raises its input to upper case before the lookup.
// Several names may share a code, which describeStroke has to allow for.
const std::map<std::string, int>& namedKeys() {
    static const std::map<std::string, int> keys = {
        {"BACKSPACE", key::Back},
        {"BS", key::Back},
        {"BKSP", key::Back},
        {"TAB", key::Tab},
        {"ENTER", key::Return},
        {"RETURN", key::Return},
        {"ESC", key::Escape},
        {"ESCAPE", key::Escape},
        {"HOME", key::Home},
        {"END", key::End},
        {"LEFT", key::Left},
        {"RIGHT", key::Right},
        {"UP", key::Up},
        {"DOWN", key::Down},
        {"PGUP", key::PageUp},
        {"PGDN", key::PageDown},
        {"INSERT", key::Insert},
        {"INS", key::Insert},
        {"DELETE", key::Delete},
        {"DEL", key::Delete},
        {"SPACE", key::Space},
        {"BREAK", 3},
        {"CAPSLOCK", 20},
        {"NUMLOCK", 144},
        {"SCROLLLOCK", 145},
        {"PRTSC", 44},
        {"HELP", 47},
        {"ADD", 107},
        {"SUBTRACT", 109},
        {"MULTIPLY", 106},
        {"DIVIDE", 111},
    };
    return keys;
}

// Key code and Shift need of a printable ASCII character (US layout).
KeyStroke strokeForChar(char ch) {
    KeyStroke k;
    k.character = static_cast<unsigned char>(ch);
    if (ch >= 'a' && ch <= 'z') {
        k.keyCode = ch - 'a' + 'A';
    } else if (ch >= 'A' && ch <= 'Z') {
        k.keyCode = ch;
        k.shift = vbShiftMask;
    } else if (ch >= '0' && ch <= '9') {
        k.keyCode = ch;
    } else if (ch == ' ') {
        k.keyCode = key::Space;
    } else {
        // plain, plainCodes and shifted are matched by position and must stay in step: "_" is
        // first in shifted, so it gets the code of "-", 189, with Shift. In shiftedDigits the
        // position is the digit, so "!" at 1 is Shift+1.
        static const std::string plain = "-=[]\\;',./`";
        static const int plainCodes[] = {189, 187, 219, 221, 220, 186, 222, 188, 190, 191, 192};
        static const std::string shifted = "_+{}|:\"<>?~";
        static const std::string shiftedDigits = ")!@#$%^&*(";
        if (auto p = plain.find(ch); p != std::string::npos) {
            k.keyCode = plainCodes[p];
        } else if (auto q = shifted.find(ch); q != std::string::npos) {
            k.keyCode = plainCodes[q];
            k.shift = vbShiftMask;
        } else if (auto d = shiftedDigits.find(ch); d != std::string::npos) {
            k.keyCode = '0' + static_cast<int>(d);
            k.shift = vbShiftMask;
        }
    }
    return k;
}

// The character a key makes with a shift state (0 when none).
int characterOf(int code, int shift, int plainChar) {
    // Alt is tested first, so Ctrl+Alt makes no character either. Ctrl with a letter gives its
    // control code: Ctrl+C is 'C' - 'A' + 1 = 3.
    if (shift & vbAltMask) return 0;
    if (shift & vbCtrlMask) {
        if (code >= 'A' && code <= 'Z') return code - 'A' + 1;
        return 0;
    }
    switch (code) {
        // These keys make their own code as a character. The parser leaves their character at 0
        // when they are written by name, and this fills it in.
        case key::Back:
        case key::Tab:
        case key::Return:
        case key::Escape: return code;
        default: return plainChar;
    }
}

[[noreturn]] void bad(std::string_view keys, const std::string& why) {
    automation::raise(5, "SendKeys", uiText("按键的写法“{}”不对：{}", {std::string(keys), why}));
}

}  // namespace

// Prefixes collect in pending until a key uses them up. An open parenthesis moves them to
// groupShift, where they last until the group closes: "+ab" shifts just the a, while "+(ab)"
// shifts both.
std::vector<KeyStroke> parseSendKeys(std::string_view keys) {
    std::vector<KeyStroke> out;
    int pending = 0;      // shift prefixes for the next key or group
    int groupShift = -1;  // shift of an open group
    auto emit = [&](KeyStroke k) {
        int extra = groupShift >= 0 ? groupShift : pending;
        k.shift |= extra;
        // Turns a lower-case letter under a "+" prefix into its capital, 'a' (97) to 'A' (65).
        // This must come before characterOf, which returns the plain character as it is given.
        if (extra & vbShiftMask && k.character >= 'a' && k.character <= 'z') k.character -= 32;
        k.character = characterOf(k.keyCode, k.shift, k.character);
        out.push_back(k);
        if (groupShift < 0) pending = 0;
    };
    size_t i = 0;
    while (i < keys.size()) {
        char c = keys[i];
        if (c == '+' || c == '^' || c == '%') {
            pending |= c == '+' ? vbShiftMask : c == '^' ? vbCtrlMask : vbAltMask;
            ++i;
        } else if (c == '(') {
            if (groupShift >= 0) bad(keys, uiText("括号里又有括号"));
            groupShift = pending;
            pending = 0;
            ++i;
        } else if (c == ')') {
            if (groupShift < 0) bad(keys, uiText("“)”前面没有“(”"));
            groupShift = -1;
            ++i;
        } else if (c == '~') {
            emit(KeyStroke{key::Return, 0, key::Return, {}});
            ++i;
        } else if (c == '{') {
            // "{}}" and "{{}" name the braces themselves.
            size_t close = keys.find('}', i + 2);
            // For "{}}" the closing brace is the third character and the key is "}". A bare "{}"
            // closes at once, leaves an empty name and is refused further down as an unknown key.
            if (i + 1 < keys.size() && keys[i + 1] == '}')
                close = i + 2 < keys.size() && keys[i + 2] == '}' ? i + 2 : i + 1;
            if (close == std::string_view::npos) bad(keys, uiText("“{”没有配对的“}”"));
            std::string inside(keys.substr(i + 1, close - i - 1));
            i = close + 1;
            int repeat = 1;
            // "{LEFT 3}" splits into the name LEFT and a count of 3, and a count of 0 sends
            // nothing. A space in first place is not a separator, so "{ }" stays the space key.
            if (auto sp = inside.find(' '); sp != std::string::npos && sp > 0) {
                repeat = std::atoi(inside.c_str() + sp + 1);
                inside = inside.substr(0, sp);
                if (repeat < 0) bad(keys, uiText("重复的次数不对"));
            }
            KeyStroke k;
            std::string upper = inside;
            for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (auto it = namedKeys().find(upper); it != namedKeys().end()) {
                k.keyCode = it->second;
                k.character = it->second == key::Space ? ' ' : 0;
            } else if (upper.size() >= 2 && upper[0] == 'F' && std::isdigit(static_cast<unsigned char>(upper[1]))) {
                int n = std::atoi(upper.c_str() + 1);
                // Accepts F1 to F16, and the code is counted on from key::F1, so F3 is key::F1 +
                // 2.
                if (n < 1 || n > 16) bad(keys, uiText("没有按键“{}”", {inside}));
                k.keyCode = key::F1 + n - 1;
            } else if (inside.size() == 1) {
                k = strokeForChar(inside[0]);
            } else {
                bad(keys, uiText("没有按键“{}”", {inside}));
            }
            int savedPending = pending;
            for (int r = 0; r < repeat; ++r) {
                // emit clears the prefixes after a key outside a group, so they are put back for
                // each repeat: "+{TAB 2}" sends Shift+Tab twice.
                pending = savedPending;
                emit(k);
            }
        } else {
            auto b = static_cast<unsigned char>(c);
            // In UTF-8 each byte of a non-ASCII character is 0x80 or above, so taking the whole
            // run never splits a character. Prefixes waiting for a key are dropped, as the stroke
            // has no key to apply them to.
            if (b >= 0x80) {
                size_t j = i;
                while (j < keys.size() && static_cast<unsigned char>(keys[j]) >= 0x80) ++j;
                out.push_back(KeyStroke{0, 0, 0, std::string(keys.substr(i, j - i))});
                i = j;
                pending = 0;
                continue;
            }
            emit(strokeForChar(c));
            ++i;
        }
    }
    if (groupShift >= 0) bad(keys, uiText("“(”没有配对的“)”"));
    return out;
}

// No character has a special meaning here, so "+" types a plus. Control characters other than
// newline and tab are skipped, which makes "\r\n" a single Return.
std::vector<KeyStroke> strokesForText(std::string_view text) {
    std::vector<KeyStroke> out;
    size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x80) {
            size_t j = i;
            while (j < text.size() && static_cast<unsigned char>(text[j]) >= 0x80) ++j;
            out.push_back(KeyStroke{0, 0, 0, std::string(text.substr(i, j - i))});
            i = j;
            continue;
        }
        if (text[i] == '\n') out.push_back(KeyStroke{key::Return, 0, key::Return, {}});
        else if (text[i] == '\t') out.push_back(KeyStroke{key::Tab, 0, key::Tab, {}});
        else if (b >= 32 && b < 127) out.push_back(strokeForChar(text[i]));
        ++i;
    }
    return out;
}

std::string describeStroke(const KeyStroke& k) {
    if (!k.text.empty()) return k.text;
    std::string prefix;
    if (k.shift & vbShiftMask) prefix += "+";
    if (k.shift & vbCtrlMask) prefix += "^";
    if (k.shift & vbAltMask) prefix += "%";
    if (k.keyCode >= key::F1 && k.keyCode <= key::F1 + 15)
        return prefix + "{F" + std::to_string(k.keyCode - key::F1 + 1) + "}";
    // The exclusions leave one spelling for a key with several names, so Backspace comes out as
    // {BKSP} and Return as {ENTER}.
    for (const auto& [name, code] : namedKeys())
        if (code == k.keyCode && name.size() > 2 && name != "RETURN" && name != "ESCAPE" && name != "BACKSPACE" &&
            name != "INSERT" && name != "DELETE")
            return prefix + "{" + name + "}";
    // No prefix is added here, because the character already shows the effect of Shift. With Ctrl
    // or Alt a letter has no printable character and gets to the next line, where Ctrl+C becomes
    // "^c".
    if (k.character >= 32 && k.character < 127) return std::string(1, static_cast<char>(k.character));
    if (k.keyCode >= 'A' && k.keyCode <= 'Z') return prefix + std::string(1, static_cast<char>(k.keyCode + 32));
    return prefix + "{" + std::to_string(k.keyCode) + "}";
}

// With wait the strokes are delivered one by one before the call returns; without it they are
// queued together and the call returns at once.
void SendKeys(std::string_view keys, bool wait) {
    auto strokes = parseSendKeys(keys);
    if (wait)
        for (const auto& k : strokes) app().deliverKey(k);
    else app().queueKeys(strokes);
}

}  // namespace ui
