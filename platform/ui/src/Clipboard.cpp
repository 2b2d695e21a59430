/*
 * Holds one process-wide clipboard text, kept in own_ until setBackend supplies functions that
 * read and write it elsewhere.
 */
#include "ui/Clipboard.h"

namespace ui {

Clipboard& Clipboard::instance() {
    static Clipboard c;
    return c;
}

std::string Clipboard::text() const { return read_ ? read_() : own_; }

void Clipboard::setText(const std::string& text) {
    if (write_) write_(text);
    else own_ = text;
}

void Clipboard::setBackend(std::function<std::string()> read, std::function<void(const std::string&)> write) {
    read_ = std::move(read);
    write_ = std::move(write);
}

}  // namespace ui
