/*
 * Cuts T-SQL text into tokens, each carrying the line, column and offset where it begins. The
 * tokenize loop skips blanks and comments, notes the position, then picks a reader by the next
 * character or two. The readers share one cursor, which moves only through advance, so line and
 * column stay in step with the offset. Text that cannot be read throws a DbError placed at the
 * start of the offending token or comment.
 */
#include "Lexer.h"

#include "sqldb/DbError.h"
#include "sqldb/Text.h"

namespace tsql {

using sqldb::DbError;
using sqldb::ErrorCode;

// Quoted names have their own kind and never match, so [select] stays a name where a bare select,
// in any case, is the word.
bool Token::isWord(const char* word) const {
    return kind == TokenKind::Identifier && sqldb::equalsIgnoreCase(text, word);
}

namespace {
// Bytes from 0x80 up count as letters, which keeps a multi-byte UTF-8 name in one token. The cast
// is needed because char may be signed.
bool isIdentStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '#' ||
           static_cast<unsigned char>(c) >= 0x80;
}
bool isIdentChar(char c) { return isIdentStart(c) || (c >= '0' && c <= '9') || c == '@' || c == '$'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Stops at the end of the text, however large n is. Columns count bytes, so a two-byte UTF-8
// letter moves the column by two.
void Lexer::advance(std::size_t n) {
    for (std::size_t i = 0; i < n && pos_ < text_.size(); ++i) {
        if (text_[pos_] == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
        ++pos_;
    }
}

void Lexer::skipBlanksAndComments() {
    for (;;) {
        char c = peek();
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            advance();
        } else if (c == '-' && peek(1) == '-') {
            while (pos_ < text_.size() && peek() != '\n') advance();
        } else if (c == '/' && peek(1) == '*') {
            // Kept for the error, which points at the outermost opening mark rather than at the
            // end of the text.
            int startLine = line_, startColumn = column_;
            int depth = 0;
            do {
                if (peek() == '/' && peek(1) == '*') {
                    ++depth;
                    advance(2);
                } else if (peek() == '*' && peek(1) == '/') {
                    --depth;
                    advance(2);
                } else if (pos_ >= text_.size()) {
                    throw DbError(ErrorCode::Syntax, "Missing end comment mark '*/'.", 113, startLine, startColumn);
                } else {
                    advance();
                }
            } while (depth > 0);
        } else if (static_cast<unsigned char>(c) == 0xEF && static_cast<unsigned char>(peek(1)) == 0xBB &&
                   static_cast<unsigned char>(peek(2)) == 0xBF) {
            advance(3);  // a byte-order mark
        } else {
            return;
        }
    }
}

// Must be called before the token's characters are consumed, since it copies the current position.
Token Lexer::start(TokenKind kind) const {
    Token t;
    t.kind = kind;
    t.line = line_;
    t.column = column_;
    t.offset = pos_;
    return t;
}

void Lexer::readNumber(Token& t) {
    std::size_t begin = pos_;
    bool dot = false, exponent = false;
    while (isDigit(peek())) advance();
    if (peek() == '.') {
        dot = true;
        advance();
        while (isDigit(peek())) advance();
    }
    // An exponent needs a digit after the e or its sign. "1e-5" is one Float, while "1e" gives the
    // Integer "1" and leaves the e to start the next token.
    if ((peek() == 'e' || peek() == 'E') &&
        (isDigit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && isDigit(peek(2))))) {
        exponent = true;
        advance(2);
        while (isDigit(peek())) advance();
    }
    // An exponent outranks a dot: "1.5e3" is Float, "1.5" and "1." are Decimal, "15" is Integer.
    t.kind = exponent ? TokenKind::Float : dot ? TokenKind::Decimal : TokenKind::Integer;
    t.text = std::string(text_.substr(begin, pos_ - begin));
}

void Lexer::readQuoted(Token& t, char close) {
    readEnclosed(t, close, "Unclosed quotation mark after the identifier.");  // [name] or "name"
}

void Lexer::readString(Token& t) { readEnclosed(t, '\'', "Unclosed quotation mark after the character string."); }

void Lexer::readEnclosed(Token& t, char close, const char* unclosed) {
    advance();  // the opening character
    std::string value;
    for (;;) {
        if (pos_ >= text_.size()) throw DbError(ErrorCode::Syntax, unclosed, 105, t.line, t.column);
        char c = peek();
        if (c == close) {
            // A doubled closing character stands for one of itself: 'it''s' yields it's, and
            // [a]]b] yields a]b.
            if (peek(1) == close) {
                value += c;
                advance(2);
                continue;
            }
            advance();
            break;
        }
        value += c;
        advance();
    }
    t.text = std::move(value);
}

std::vector<Token> Lexer::tokenize() {
    std::vector<Token> out;
    for (;;) {
        skipBlanksAndComments();
        if (pos_ >= text_.size()) {
            // The list ends with an End token even for empty text, placed where the text stops.
            out.push_back(start(TokenKind::End));
            return out;
        }
        char c = peek();
        Token t = start(TokenKind::Symbol);
        // Tested before identifiers, or the N would become a name of its own followed by a plain
        // string.
        if ((c == 'N' || c == 'n') && peek(1) == '\'') {
            t.kind = TokenKind::String;
            t.nationalString = true;
            advance();
            readString(t);
        } else if (c == '\'') {
            t.kind = TokenKind::String;
            readString(t);
        } else if (c == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
            std::size_t begin = pos_;
            advance(2);
            while (isDigit(peek()) || (peek() >= 'a' && peek() <= 'f') || (peek() >= 'A' && peek() <= 'F')) advance();
            t.kind = TokenKind::Binary;
            // The text holds the digits without the 0x, and is empty for a bare "0x".
            t.text = std::string(text_.substr(begin + 2, pos_ - begin - 2));
        } else if (isDigit(c) || (c == '.' && isDigit(peek(1)))) {
            readNumber(t);
        } else if (c == '@') {
            std::size_t begin = pos_;
            bool system = peek(1) == '@';
            advance(system ? 2 : 1);
            while (isIdentChar(peek())) advance();
            t.kind = system ? TokenKind::SystemVariable : TokenKind::Variable;
            // The text keeps its @ or @@, unlike strings and quoted names, which lose their
            // delimiters.
            t.text = std::string(text_.substr(begin, pos_ - begin));
        } else if (isIdentStart(c)) {
            std::size_t begin = pos_;
            while (isIdentChar(peek())) advance();
            t.kind = TokenKind::Identifier;
            t.text = std::string(text_.substr(begin, pos_ - begin));
        } else if (c == '[') {
            t.kind = TokenKind::QuotedIdentifier;
            readQuoted(t, ']');
        } else if (c == '"') {
            t.kind = TokenKind::QuotedIdentifier;
            readQuoted(t, '"');
        } else if (c == '?') {
            t.kind = TokenKind::Parameter;
            t.text = "?";
            advance();
        } else if (std::string_view("(),.;*+-/%=<>!&|^~:").find(c) != std::string_view::npos) {
            // Operators come out one character at a time, so "<=" is two tokens, "<" and "=", for
            // the reader of the list to join.
            t.text = std::string(1, c);
            advance();
        } else {
            throw DbError(ErrorCode::Syntax, std::string("Incorrect syntax near '") + c + "'.", 102, t.line, t.column);
        }
        out.push_back(std::move(t));
    }
}

}  // namespace tsql
