#pragma once
// Splits a T-SQL text into tokens. Comments (-- to end of line, nested /* */)
// are skipped; a number stops where letters start, so "2008And" is 2008 And.

#include <string_view>
#include <vector>

#include "Token.h"

namespace tsql {

class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}
    // Throws sqldb::DbError (Syntax) for an unclosed string, bracket or comment.
    std::vector<Token> tokenize();

private:
    char peek(std::size_t k = 0) const { return pos_ + k < text_.size() ? text_[pos_ + k] : '\0'; }
    void advance(std::size_t n = 1);
    void skipBlanksAndComments();
    Token start(TokenKind kind) const;
    void readNumber(Token& t);
    void readQuoted(Token& t, char close);
    void readString(Token& t);
    // Text up to `close`, a doubled `close` standing for one; `unclosed` is
    // the error when the text ends first.
    void readEnclosed(Token& t, char close, const char* unclosed);

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

}  // namespace tsql
