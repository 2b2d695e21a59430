#pragma once

#include <string>

namespace tsql {

enum class TokenKind {
    Identifier,        // plain word, keywords included; #temp names too
    QuotedIdentifier,  // [name] or "name"
    String,            // 'text' (value unescaped); nationalString marks N'...'
    Integer,
    Decimal,         // 1.5, .5
    Float,           // 1e5
    Binary,          // 0x1F
    Variable,        // @name (text holds the name with "@")
    SystemVariable,  // @@name
    Parameter,       // ?
    Symbol,          // operators and punctuation: ( ) , . ; * + - / % = < > ! & | ^ ~
    End
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    int line = 1;
    int column = 1;
    std::size_t offset = 0;
    bool nationalString = false;

    bool is(TokenKind k) const { return kind == k; }
    bool isSymbol(char c) const { return kind == TokenKind::Symbol && text.size() == 1 && text[0] == c; }
    // Case-insensitive keyword test on a plain identifier.
    bool isWord(const char* word) const;
};

}  // namespace tsql
