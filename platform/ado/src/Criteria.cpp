/*
 * Compiles a filter text into a flat list of nodes and tests rows against it. Lexer cuts the text
 * into tokens, CriteriaParser turns them into nodes by recursive descent with one token of
 * lookahead, and Criteria::matches walks the nodes from the root for a row. Field names are
 * resolved and operands converted to the field's kind while compiling, so bad text raises an error
 * there and evaluation only compares. The store passed to matches must therefore have the same
 * field order as the one used to compile.
 */
#include "Criteria.h"

#include <cctype>
#include <cmath>

#include "ado/ErrorNumbers.h"
#include "automation/Convert.h"
#include "sqldb/DateTime.h"
#include "sqldb/Text.h"

namespace ado {

// The lexer's names have a namespace of their own rather than none: the
// parser, which Criteria befriends by its name, holds a lexer and a token.
namespace criteria_text {

// Must not return: Lexer::next ends in this call without a return value, and the parser relies on
// it to stop before using a bad token.
[[noreturn]] void badCriteria(std::string_view why) {
    raiseAdo(err::InvalidArgument, "ADODB.Recordset",
             std::string(adoErrorText(err::InvalidArgument)) + " (" + std::string(why) + ")");
}

struct Token {
    enum class Kind { End, Name, Text, Number, Date, Op, LParen, RParen } kind = Kind::End;
    std::string text;
};

// Bytes from 0x80 up count as name characters, so UTF-8 field names need no brackets. The cast
// matters because isalnum is undefined for a negative char.
bool isNameChar(char c) {
    auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || c == '.' || u >= 0x80;
}

// Holds only a view, so the text must outlive the lexer. Once the text is used up, next keeps
// returning an End token.
class Lexer {
public:
    explicit Lexer(std::string_view s) : s_(s) {}

    Token next() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
        Token t;
        if (i_ >= s_.size()) return t;
        char c = s_[i_];
        if (c == '(' || c == ')') {
            ++i_;
            t.kind = c == '(' ? Token::Kind::LParen : Token::Kind::RParen;
            return t;
        }
        if (c == '\'' || c == '"') return quoted(c, Token::Kind::Text);
        if (c == '#') return quoted('#', Token::Kind::Date);
        // Brackets let a field name hold blanks or punctuation. The name is taken up to the first
        // "]", without the brackets.
        if (c == '[') {
            size_t end = s_.find(']', i_ + 1);
            if (end == std::string_view::npos) badCriteria("a field name in brackets is not closed");
            t.kind = Token::Kind::Name;
            t.text = std::string(s_.substr(i_ + 1, end - i_ - 1));
            i_ = end + 1;
            return t;
        }
        if (c == '<' || c == '>' || c == '=' || c == '!') {
            t.kind = Token::Kind::Op;
            t.text = c;
            ++i_;
            // Joins two-character operators: "<=", ">=", "!=" and "<>". "==" is also joined here,
            // and parseComparison then rejects it as unknown.
            if (i_ < s_.size() && (s_[i_] == '=' || (c == '<' && s_[i_] == '>'))) t.text += s_[i_++];
            if (t.text == "!") badCriteria("'!' without '='");
            return t;
        }
        // A sign belongs to the number only when a digit or a point follows directly; a lone "-"
        // falls through to the unexpected character error.
        bool signedNumber = (c == '-' || c == '+') && i_ + 1 < s_.size() &&
                            (std::isdigit(static_cast<unsigned char>(s_[i_ + 1])) || s_[i_ + 1] == '.');
        if (std::isdigit(static_cast<unsigned char>(c)) || signedNumber ||
            (c == '.' && i_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_ + 1])))) {
            size_t start = i_++;
            // Takes letters along too, and a sign only right after e or E, so "1e-5" is one token.
            // Whether the text really is a number is decided later by parseNumber in operand.
            while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.' ||
                                      ((s_[i_] == '-' || s_[i_] == '+') && (s_[i_ - 1] == 'e' || s_[i_ - 1] == 'E'))))
                ++i_;
            t.kind = Token::Kind::Number;
            t.text = std::string(s_.substr(start, i_ - start));
            return t;
        }
        // Tested after the numbers, so a bare name cannot start with a digit; such a field has to
        // be written in brackets.
        if (isNameChar(c)) {
            size_t start = i_;
            while (i_ < s_.size() && isNameChar(s_[i_])) ++i_;
            t.kind = Token::Kind::Name;
            t.text = std::string(s_.substr(start, i_ - start));
            return t;
        }
        badCriteria(std::string("unexpected character '") + c + "'");
    }

private:
    // Starts on the opening delimiter and leaves i_ just past the closing one. A doubled quote
    // stands for one quote, so 'O''Brien' gives O'Brien; "#" has no such escape and ends the date
    // at once.
    Token quoted(char q, Token::Kind kind) {
        Token t;
        t.kind = kind;
        ++i_;
        while (true) {
            if (i_ >= s_.size()) badCriteria("a quoted value is not closed");
            char c = s_[i_++];
            if (c == q) {
                if (q != '#' && i_ < s_.size() && s_[i_] == q) {
                    t.text += q;
                    ++i_;
                    continue;
                }
                return t;
            }
            t.text += c;
        }
    }

    std::string_view s_;
    size_t i_ = 0;
};

}  // namespace criteria_text

namespace {

using criteria_text::badCriteria;
using criteria_text::isNameChar;
using criteria_text::Lexer;
using criteria_text::Token;

// Keywords are ordinary Name tokens compared without regard to case. A quoted 'or' is a Text token
// and so is never taken for the operator.
bool isWord(const Token& t, std::string_view w) {
    return t.kind == Token::Kind::Name && sqldb::equalsIgnoreCase(t.text, w);
}

}  // namespace

namespace {

// Length of the UTF-8 character that starts at `s[i]`.
size_t charLength(std::string_view s, size_t i) {
    // Counts the continuation bytes (10xxxxxx) after the first byte and stops at the end of the
    // text, so a cut-off character cannot run past it.
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

// A pattern character in brackets ("[*]", "[%]", "[[]", "[中]") stands for
// itself: the length of the bracket group, or 0 when `p` starts none.
size_t bracketLength(std::string_view pattern, size_t p) {
    if (pattern[p] != '[' || p + 2 >= pattern.size()) return 0;
    size_t n = charLength(pattern, p + 1);
    // The group is the character plus two brackets: 3 for "[%]", 5 for a three-byte character.
    // "[ab]" gives 0, so its "[" is matched as a plain character.
    return p + 1 + n < pattern.size() && pattern[p + 1 + n] == ']' ? n + 2 : 0;
}

}  // namespace

// Only the value is lowered here, so the pattern must come in lower case already, as operand
// provides it. "*" and "%" both match any run of bytes, including none; the whole value has to
// match.
bool likeMatch(std::string_view value, std::string_view pattern) {
    // Greedy glob match with backtracking on the last wildcard.
    size_t v = 0, p = 0, starP = std::string_view::npos, starV = 0;
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    while (v < value.size()) {
        // Brackets are looked at before wildcards and plain characters, so that "[*]" is not read
        // as "[" followed by a wildcard.
        size_t bracket = p < pattern.size() ? bracketLength(pattern, p) : 0;
        if (bracket > 0) {
            size_t n = bracket - 2;
            bool same = value.size() - v >= n;
            for (size_t k = 0; same && k < n; ++k) same = lower(value[v + k]) == pattern[p + 1 + k];
            if (same) {
                p += bracket;
                v += n;
                continue;
            }
        } else if (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '%')) {
            starP = p++;
            starV = v;
            continue;
        } else if (p < pattern.size() && pattern[p] == lower(value[v])) {
            ++p;
            ++v;
            continue;
        }
        // On a mismatch the last wildcard swallows one more byte and matching resumes behind it.
        // For "abcb" and "*b", the first "b" uses up the pattern with "cb" left over, so starV
        // moves on until the final "b" fits. Without a wildcard behind, the mismatch is final.
        if (starP == std::string_view::npos) return false;
        p = starP + 1;
        v = ++starV;
    }
    while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '%')) ++p;
    // The value is used up here; trailing wildcards may match nothing, but anything else left in
    // the pattern means no match.
    return p == pattern.size();
}

// Each parse method begins with tok_ on the first token of its part and leaves it on the first
// token after. They return indexes into out_.nodes_ rather than pointers, because the vector may
// move its nodes as it grows.
class CriteriaParser {
public:
    CriteriaParser(std::string_view text, const RowStore& store, Criteria& out)
        : lexer_(text), store_(store), out_(out) {
        advance();
    }

    // A chain of terms is one node (however long a list of "OR FID = n"
    // the caller builds, it is evaluated without recursion).
    int parseOr() {
        // AND binds tighter since the terms of OR are whole AND chains. "a=1 or b=2 and c=3"
        // pushes the comparisons as 0, 1 and 2, the And of 1 and 2 as 3, and the Or of 0 and 3 as
        // 4, the root.
        int first = parseAnd();
        if (!isWord(tok_, "or")) return first;
        Criteria::Node n;
        n.kind = Criteria::Node::Kind::Or;
        n.terms.push_back(first);
        while (isWord(tok_, "or")) {
            advance();
            n.terms.push_back(parseAnd());
        }
        return push(std::move(n));
    }

    // Accepts exactly one comparison: no parentheses, and a following AND or OR is reported by
    // expectEnd as unexpected.
    void parseSingle() {
        out_.root_ = parseComparison();
        expectEnd();
    }

    void expectEnd() {
        if (tok_.kind != Token::Kind::End) badCriteria("unexpected '" + tok_.text + "'");
    }

private:
    int parseAnd() {
        int first = parseClause();
        if (!isWord(tok_, "and")) return first;
        Criteria::Node n;
        n.kind = Criteria::Node::Kind::And;
        n.terms.push_back(first);
        while (isWord(tok_, "and")) {
            advance();
            n.terms.push_back(parseClause());
        }
        return push(std::move(n));
    }

    int parseClause() {
        if (tok_.kind == Token::Kind::LParen) {
            // The limit bounds the recursion of the parser and also that of eval, since only
            // parentheses make nodes nest deeper. The count drops again at the closing one, so
            // groups side by side do not add up.
            if (++depth_ > Criteria::kMaxNesting) badCriteria("parentheses nested too deeply");
            advance();
            int inner = parseOr();
            if (tok_.kind != Token::Kind::RParen) badCriteria("a parenthesis is not closed");
            advance();
            --depth_;
            return inner;
        }
        return parseComparison();
    }

    int parseComparison() {
        if (tok_.kind != Token::Kind::Name) badCriteria("a field name is expected");
        auto index = store_.fieldIndex(tok_.text);
        if (!index)
            raiseAdo(err::ItemNotFound, "ADODB.Recordset",
                     std::string(adoErrorText(err::ItemNotFound)) + " (" + tok_.text + ")");
        Criteria::Node n;
        n.field = *index;
        // The kind of the field, not that of the literal, later selects how operand converts the
        // value.
        n.fieldKind = kindOf(store_.fields()[*index]);
        advance();
        if (isWord(tok_, "is")) {
            advance();
            bool negated = false;
            if (isWord(tok_, "not")) {
                negated = true;
                advance();
            }
            if (!isWord(tok_, "null")) badCriteria("IS must be followed by NULL or NOT NULL");
            advance();
            n.op = negated ? Criteria::Op::IsNotNull : Criteria::Op::IsNull;
            return push(std::move(n));
        }
        if (isWord(tok_, "like")) {
            n.op = Criteria::Op::Like;
        } else if (tok_.kind == Token::Kind::Op) {
            const auto& o = tok_.text;
            n.op = o == "="                   ? Criteria::Op::Eq
                   : (o == "<>" || o == "!=") ? Criteria::Op::Ne
                   : o == "<"                 ? Criteria::Op::Lt
                   : o == ">"                 ? Criteria::Op::Gt
                   : o == "<="                ? Criteria::Op::Le
                   : o == ">="                ? Criteria::Op::Ge
                                              : (badCriteria("unknown operator " + o), Criteria::Op::Eq);
        } else {
            badCriteria("a comparison operator is expected after " + store_.fields()[n.field].name);
        }
        advance();
        // operand needs n.op and n.fieldKind set, and only reads the current token; the advance
        // after it moves past the value.
        n.value = operand(n);
        advance();
        return push(std::move(n));
    }

    // Converts the current token to the form compare expects for the field's kind, or raises an
    // error. LIKE is handled before the kinds, as it compares text whatever the field is.
    Criteria::Operand operand(const Criteria::Node& n) {
        using K = Criteria::Operand::Kind;
        Criteria::Operand v;
        const auto& field = store_.fields()[n.field];
        if (isWord(tok_, "null")) {
            if (n.op != Criteria::Op::Eq && n.op != Criteria::Op::Ne) badCriteria("NULL compares only with = or <>");
            return v;
        }
        bool isText = tok_.kind == Token::Kind::Text;
        bool isNumber = tok_.kind == Token::Kind::Number;
        bool isDate = tok_.kind == Token::Kind::Date;
        bool isBool = isWord(tok_, "true") || isWord(tok_, "false");
        if (!isText && !isNumber && !isDate && !isBool) badCriteria("a value is expected after the operator");
        if (n.op == Criteria::Op::Like) {
            v.kind = K::Text;
            // Lowered once here because likeMatch folds only the value's side.
            v.text = sqldb::toLowerAscii(tok_.text);
            return v;
        }
        auto wrong = [&] { badCriteria("'" + tok_.text + "' is not a value of field " + field.name); };
        switch (n.fieldKind) {
            case FieldKind::Number: {
                v.kind = K::Number;
                // True is -1 in a numeric field, as in Visual Basic, but 1 in a Boolean field
                // below, where compare reduces stored values to 1 or 0.
                if (isBool) v.number = isWord(tok_, "true") ? -1 : 0;
                else if (isDate) {
                    auto d = automation::parseDate(tok_.text);
                    if (!d) wrong();
                    v.number = d->serial;
                } else if (auto x = automation::parseNumber(tok_.text)) v.number = *x;
                else wrong();
                break;
            }
            case FieldKind::Boolean: {
                v.kind = K::Boolean;
                if (isBool) v.number = isWord(tok_, "true") ? 1 : 0;
                else if (auto x = automation::parseNumber(tok_.text)) v.number = *x != 0 ? 1 : 0;
                else if (sqldb::equalsIgnoreCase(tok_.text, "true")) v.number = 1;
                else if (sqldb::equalsIgnoreCase(tok_.text, "false")) v.number = 0;
                else wrong();
                break;
            }
            case FieldKind::Date: {
                v.kind = K::Date;
                std::optional<double> serial;
                // A bare number is taken as a date serial. Quoted text is tried as a database date
                // first and then with parseDate, while a #...# literal goes to parseDate alone.
                if (isNumber) serial = automation::parseNumber(tok_.text);
                else if (auto dt = sqldb::parseDateTime(tok_.text); dt && !isDate && !tok_.text.empty())
                    serial = sqldb::toVbDate(*dt);
                else if (auto d = automation::parseDate(tok_.text)) serial = d->serial;
                // A number far outside the calendar is no date (and would overflow reading it as one).
                if (!serial || !(std::fabs(*serial) < 3e6)) wrong();
                // Both forms are kept: compare uses the text against stored canonical date text
                // and the serial against everything else.
                v.number = *serial;
                v.text = sqldb::formatDateTime(sqldb::fromVbDate(*serial));
                break;
            }
            case FieldKind::Text:
            case FieldKind::Other:
                v.kind = K::Text;
                v.text = tok_.text;
                break;
        }
        return v;
    }

    int push(Criteria::Node n) {
        out_.nodes_.push_back(std::move(n));
        return static_cast<int>(out_.nodes_.size() - 1);
    }
    void advance() { tok_ = lexer_.next(); }

    Lexer lexer_;
    const RowStore& store_;
    Criteria& out_;
    Token tok_;
    int depth_ = 0;
};

// A root index is set only after parsing, and text left over is an error. Empty text fails too,
// because a field name is expected first.
Criteria Criteria::compile(std::string_view text, const RowStore& store, bool single) {
    Criteria c;
    CriteriaParser p(text, store, c);
    if (single) {
        p.parseSingle();
    } else {
        c.root_ = p.parseOr();
        p.expectEnd();
    }
    return c;
}

bool Criteria::matches(const RowStore& store, size_t row) const { return eval(store, row, root_); }

// Stops at the first term that decides the result: a false one for And, a true one for Or. Long
// chains are loops over terms, so the depth depends on nesting alone.
bool Criteria::eval(const RowStore& store, size_t row, int index) const {
    const Node& n = nodes_[static_cast<size_t>(index)];
    switch (n.kind) {
        case Node::Kind::And:
            for (int term : n.terms)
                if (!eval(store, row, term)) return false;
            return true;
        case Node::Kind::Or:
            for (int term : n.terms)
                if (eval(store, row, term)) return true;
            return false;
        case Node::Kind::Compare: return compare(n, store.at(row, n.field));
    }
    return false;
}

namespace {
// c is a three-way result of which only the sign counts. Like and the null tests end in default,
// as compare answers them before it gets here.
bool apply(Criteria::Op op, int c) {
    switch (op) {
        case Criteria::Op::Eq: return c == 0;
        case Criteria::Op::Ne: return c != 0;
        case Criteria::Op::Lt: return c < 0;
        case Criteria::Op::Gt: return c > 0;
        case Criteria::Op::Le: return c <= 0;
        case Criteria::Op::Ge: return c >= 0;
        default: return false;
    }
}
}  // namespace

bool Criteria::compare(const Node& n, sqldb::ValueRef v) const {
    using K = Operand::Kind;
    if (n.op == Op::IsNull) return v.isNull();
    if (n.op == Op::IsNotNull) return !v.isNull();
    // operand lets NULL through only with = and <>, so anything other than Eq here is Ne.
    if (n.value.kind == K::Null) return n.op == Op::Eq ? v.isNull() : !v.isNull();
    // Past this point a null field matches nothing, not even <>: "F <> 5" leaves out rows where F
    // is null. The null tests have to come before it.
    if (v.isNull()) return false;
    if (n.op == Op::Like) {
        // converted must live as long as view, which points into it when the field does not hold
        // text.
        std::string converted = v.isText() ? std::string() : textOf(v);
        std::string_view view = v.isText() ? v.text() : std::string_view(converted);
        // Trailing blanks of the value are ignored unless the pattern itself ends in one: "abc  "
        // matches 'abc', while 'abc ' needs a blank there.
        if (n.value.text.empty() || n.value.text.back() != ' ') view = sqldb::trimRightBlanks(view);
        return likeMatch(view, n.value.text);
    }
    switch (n.value.kind) {
        case K::Text:
            if (v.isText()) return apply(n.op, sqldb::compareText(v.text(), n.value.text));
            return apply(n.op, sqldb::compareText(textOf(v), n.value.text));
        case K::Number: {
            auto x = numberOf(v);
            // A stored value that cannot be read as a number differs from every number, so it
            // satisfies <> and no other operator. The Boolean and Date cases do the same.
            if (!x) return n.op == Op::Ne;
            return apply(n.op, sign(*x - n.value.number));
        }
        case K::Boolean: {
            auto x = numberOf(v);
            if (!x) return n.op == Op::Ne;
            return apply(n.op, sign((*x != 0 ? 1.0 : 0.0) - n.value.number));
        }
        case K::Date: {
            // Canonical date text is compared directly with the operand's formatted text, which
            // avoids parsing the field for each row; other values go through their serial.
            if (v.isText() && sqldb::isCanonicalDateTime(v.text())) {
                int c = v.text().compare(n.value.text);
                return apply(n.op, c < 0 ? -1 : (c > 0 ? 1 : 0));
            }
            auto x = dateSerialOf(v);
            if (!x) return n.op == Op::Ne;
            return apply(n.op, sign(*x - n.value.number));
        }
        case K::Null: break;
    }
    return false;
}

}  // namespace ado
