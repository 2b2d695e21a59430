/*
 * Reads an edit window through messages and sorts characters into those that belong to a typed
 * name and those that end it. Window handles are looked up on each call, so a vanished window
 * yields an empty text or a zero selection. Character codes are single bytes, with 256 standing
 * for part of a double-byte character.
 */
#include "FUNS.h"

#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/MessageHook.h"
#include "vb/Gbk.h"

namespace ZARNLLIB_NAMESPACE::FUNS {

std::string ReadWindowText(int32_t hWnd) {
    ui::Control* c = ui::app().windowFromHandle(hWnd);
    if (!c) return {};
    int64_t length = c->dispatchMessage({hWnd, ui::wm::GetTextLength, 0, 0});
    if (length <= 0) return {};
    return vb::gbk::byteLeft(c->windowText(), static_cast<int32_t>(length));
}

std::string ReadEditText(int32_t hWnd) {
    std::string text = ReadWindowText(hWnd);
    if (auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    return text;
}

int32_t GetSelStart(int32_t hWnd, int32_t* selEnd) {
    ui::Control* c = ui::app().windowFromHandle(hWnd);
    // The reply packs the start into the low 16 bits and the end into the next 16: 0x00050002
    // means start 2, end 5.
    int64_t r = c ? c->dispatchMessage({hWnd, ui::wm::EmGetSel, 0, 0}) : 0;
    if (selEnd) *selEnd = static_cast<int32_t>((r >> 16) & 0xFFFF);
    return static_cast<int32_t>(r & 0xFFFF);
}

bool WindowExists(int32_t hWnd) { return hWnd != 0 && ui::app().windowFromHandle(hWnd) != nullptr; }

int16_t KeyShiftState(int64_t lParam) { return static_cast<int16_t>(lParam & 7); }

bool IsNamePunctuation(int32_t code) {
    static constexpr std::string_view set = "~`!@#$%^&*()_-+={[}]|\\:;\"'<,>?/ ";
    // The range is tested before the cast, which would fold 256 onto 0.
    return code >= 0 && code < 128 && set.find(static_cast<char>(code)) != std::string_view::npos;
}

bool IsNameChar(int32_t code, bool stopAtPoint) {
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) return true;
    // Control codes other than CR and LF do not end a name, so Backspace (8) keeps it going, as
    // does 256.
    if (code < 32 || code > 128) return code != 13 && code != 10;
    if constexpr (kEdition == Edition::Older) {
        if (code == '_') return true;
    } else {
        // The set holds the space and every printable ASCII sign but the point, which the last
        // line decides.
        if (IsNamePunctuation(code)) return true;
    }
    return code == '.' && !stopAtPoint;
}

int32_t ByteCodeAt(std::string_view text, int32_t position) {
    std::string b = vb::gbk::byteMid(text, position, 1);
    if (b.empty()) return 256;  // inside a double-byte character
    return static_cast<unsigned char>(b[0]);
}

int32_t ByteLen(std::string_view text) { return vb::gbk::byteLength(text); }

std::string ByteLeft(std::string_view text, int32_t bytes) { return vb::gbk::byteLeft(text, bytes); }

std::string ByteMid(std::string_view text, int32_t start) { return vb::gbk::byteMid(text, start); }

}  // namespace ZARNLLIB_NAMESPACE::FUNS
