/*
 * Turns T-SQL tokens into a tree of statements and expressions by recursive descent. parseProgram
 * loops over parseStatement, which picks a parse method by the leading word; those methods share
 * parseQuery, parseName and the expression ladder that runs from parseExpr down to parsePrimary.
 * While parseProgram has program_ set, the parser also records on it the catalogs named, whether
 * temp or other tables are written, the declared variables and the literals that must stay in the
 * text. Wrong input ends in a Syntax error and a recognized but uncovered construct in an
 * Unsupported one, both with a line and column.
 */
#include "Parser.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <unordered_set>

#include "BuiltinFunctions.h"
#include "Lexer.h"
#include "sqldb/DbError.h"
#include "sqldb/Text.h"

namespace tsql {

using sqldb::DbError;
using sqldb::ErrorCode;

namespace {

// Words that cannot stand unquoted as an alias or a column name. Entries are lower case because
// isReserved lowers the token before looking it up. MERGE is missing here and listed in
// statementWords, so a column called merge still parses, while an alias, which is tested against
// both sets, stops at it.
const std::unordered_set<std::string>& reservedWords() {
    static const std::unordered_set<std::string> words = {
        "add",        "all",         "alter",    "and",    "any",       "as",         "asc",        "begin",
        "between",    "break",       "by",       "case",   "check",     "close",      "clustered",  "commit",
        "constraint", "continue",    "create",   "cross",  "cursor",    "deallocate", "declare",    "default",
        "delete",     "desc",        "distinct", "drop",   "else",      "end",        "escape",     "except",
        "exec",       "execute",     "exists",   "fetch",  "for",       "foreign",    "from",       "full",
        "goto",       "group",       "having",   "if",     "in",        "index",      "inner",      "insert",
        "intersect",  "into",        "is",       "join",   "key",       "left",       "like",       "nonclustered",
        "not",        "null",        "on",       "open",   "option",    "or",         "order",      "outer",
        "percent",    "primary",     "print",    "proc",   "procedure", "raiserror",  "references", "return",
        "right",      "rollback",    "save",     "select", "set",       "table",      "then",       "top",
        "tran",       "transaction", "truncate", "union",  "unique",    "update",     "use",        "values",
        "view",       "when",        "where",    "while",  "with",      "dbcc",       "waitfor",    "apply",
        "pivot",      "unpivot",     "over"};
    return words;
}

// Words that begin a statement or close a block. Statements need no separator, so an optional name
// or alias has to stop at these words: in SELECT a FROM t MERGE INTO u, the word MERGE would
// otherwise become the alias of t.
const std::unordered_set<std::string>& statementWords() {
    static const std::unordered_set<std::string> words = {
        "select", "insert",     "update", "delete",  "create", "drop",     "alter",     "truncate", "declare",
        "set",    "if",         "while",  "begin",   "break",  "continue", "return",    "open",     "fetch",
        "close",  "deallocate", "exec",   "execute", "commit", "rollback", "raiserror", "print",    "dbcc",
        "else",   "end",        "with",   "use",     "goto",   "waitfor",  "save",      "merge"};
    return words;
}

}  // namespace

// Empty parts show up as adjacent dots: the parts db, empty and t give db..t.
std::string joinName(const Name& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i) out += '.';
        out += name[i];
    }
    return out;
}

// Rebuilds the written form of the type and lets sqldb::parseTypeName interpret it. A negative
// argument is left out. An arg1 of 0 is written as max when the name contains char: varchar with 0
// gives varchar(max), decimal with 10 and 2 gives decimal(10,2).
sqldb::TypeInfo TypeName::info() const {
    std::string text = name;
    if (arg1 >= 0) {
        text += "(" + (arg1 == 0 && name.find("char") != std::string::npos ? std::string("max") : std::to_string(arg1));
        if (arg2 >= 0) text += "," + std::to_string(arg2);
        text += ")";
    }
    return sqldb::parseTypeName(text);
}

// True when the expression or an argument at any depth has an OVER clause. The walk follows args
// and skips null entries; it does not enter e.query, so a window inside a nested SELECT does not
// count for the outer expression.
bool callsWindow(const Expr& e) {
    if (e.over) return true;
    for (const auto& a : e.args)
        if (a && callsWindow(*a)) return true;
    return false;
}

bool isTempName(const Name& name) {
    if (name.empty()) return false;
    if (!name.back().empty() && name.back()[0] == '#') return true;
    return name.size() >= 3 && sqldb::equalsIgnoreCase(name[name.size() - 3], "tempdb");
}

// Parses with parameterization off, so parsePrimary assigns no literal slots and definitions are
// not re-entered for pinning.
Parser::Parser(std::string_view text) : Parser(Lexer(text).tokenize(), false) {}

Parser::Parser(std::vector<Token> tokens, bool parameterizeLiterals)
    : tokens_(std::move(tokens)), parameterize_(parameterizeLiterals) {
    int n = 0;
    ordinals_.reserve(tokens_.size());
    // Numbers the literals from left to right and gives other tokens -1. In SELECT 'a', 5 the
    // string gets 0 and the number 1. Numbering happens before parsing, so lookahead and rewinds
    // of pos_ cannot shift it.
    for (const auto& t : tokens_) ordinals_.push_back(isParameterizableLiteral(t) ? n++ : -1);
}

// Binary literals get no ordinal, in step with parsePrimary, which gives them no slot. Code that
// counts the literals of the same tokens has to use this same test, or its count drifts away from
// the slots in the tree.
bool Parser::isParameterizableLiteral(const Token& t) {
    return t.is(TokenKind::String) || t.is(TokenKind::Integer) || t.is(TokenKind::Decimal) || t.is(TokenKind::Float);
}

// Records that a literal has to stay in the SQL text, by its ordinal and token text, at most once
// per ordinal. A token that is no literal, an index past the end or a missing program_ is ignored,
// so callers may pin a whole range of tokens or a position whose kind they have not checked yet.
void Parser::pinToken(std::size_t tokenIndex) {
    if (!program_ || tokenIndex >= ordinals_.size() || ordinals_[tokenIndex] < 0) return;
    int ordinal = ordinals_[tokenIndex];
    for (const auto& [o, text] : program_->pinnedLiterals)
        if (o == ordinal) return;
    program_->pinnedLiterals.emplace_back(ordinal, tokens_[tokenIndex].text);
}

// Takes back the slot that parsePrimary gave a literal and pins the token behind it, found by its
// ordinal. A compound expression is left alone: in 1 + 2 both numbers keep their slots. For -5 the
// pinned text is the token's 5, while e.text keeps the sign, so slotNegated has no further use and
// is cleared.
void Parser::pinExpr(Expr& e) {
    if (e.kind != ExprKind::Literal || e.literalSlot < 0) return;
    for (std::size_t i = 0; i < ordinals_.size(); ++i)
        if (ordinals_[i] == e.literalSlot) pinToken(i);
    e.literalSlot = -1;
    e.slotNegated = false;
}

// Looking past the end yields the last token, so lookahead needs no bounds check. This needs a
// non-empty token list, and atEnd and syntaxError work as meant when that last token is the End
// token.
const Token& Parser::peek(std::size_t k) const {
    std::size_t i = pos_ + k;
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
}

// Returns the current token and moves on, but stays on the last one, so repeated calls at the end
// are harmless. The reference points into tokens_, which parsing leaves unchanged; many callers
// keep it across later next() calls to report an error at the right place.
const Token& Parser::next() {
    const Token& t = tokens_[pos_];
    if (pos_ + 1 < tokens_.size()) ++pos_;
    return t;
}

// The accept methods consume a token on a match and otherwise leave the position alone, which lets
// an optional clause be a single if. The expect methods build on them and turn a miss into a
// syntax error at the current token.
bool Parser::acceptWord(const char* word) {
    if (!peekWord(word)) return false;
    next();
    return true;
}

void Parser::expectWord(const char* word) {
    if (!acceptWord(word)) syntaxError(peek());
}

bool Parser::acceptSymbol(char c) {
    if (!peekSymbol(c)) return false;
    next();
    return true;
}

void Parser::expectSymbol(char c) {
    if (!acceptSymbol(c)) syntaxError(peek());
}

// A quoted identifier is a token of another kind, so a name such as [order] passes where a plain
// order is rejected.
bool Parser::isReserved(const Token& t) const {
    return t.is(TokenKind::Identifier) && reservedWords().count(sqldb::toLowerAscii(t.text)) > 0;
}

bool Parser::startsStatement(const Token& t) const {
    return t.is(TokenKind::Identifier) && statementWords().count(sqldb::toLowerAscii(t.text)) > 0;
}

// Does not return, and callers such as parseStatement end on it without a value. The contents of a
// string literal are kept out of the message, and the end of the text gets its own wording.
void Parser::syntaxError(const Token& t) const {
    std::string near;
    switch (t.kind) {
        case TokenKind::End:
            throw DbError(ErrorCode::Syntax, "Incorrect syntax near the end of the text.", 102, t.line, t.column);
        case TokenKind::String: near = "a string literal"; break;
        default: near = "'" + t.text + "'"; break;
    }
    throw DbError(ErrorCode::Syntax, "Incorrect syntax near " + near + ".", 102, t.line, t.column);
}

// Reports constructs the parser recognizes but does not take. The separate error code lets a
// caller tell them from malformed text.
void Parser::unsupported(const Token& t, const std::string& construct) const {
    throw DbError(ErrorCode::Unsupported, "The construct '" + construct + "' is not supported.", 0, t.line, t.column);
}

// The token passed in is where later errors about this expression will point. For a chain of
// operators that is the operator, not the start of its left operand.
ExprPtr Parser::makeExpr(ExprKind kind, const Token& at) const {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->line = at.line;
    e->column = at.column;
    return e;
}

// ---- program ---------------------------------------------------------------

std::unique_ptr<Program> Parser::parseProgram() {
    auto program = std::make_unique<Program>();
    // From here on noteName, noteTarget, pinToken and parseDeclare write to this program. The
    // pointer does not own it; it is cleared before the program goes to the caller.
    program_ = program.get();
    while (!atEnd()) {
        if (acceptSymbol(';')) continue;
        // GO separates batches when it is the last token on its line: the end of the text or a
        // token on a later line must follow. It is dropped, and the statements on both sides join
        // the same program. With something else behind it on the line, it goes to parseStatement
        // like any other word.
        if (peekWord("go") && (peek(1).is(TokenKind::End) || peek(1).line > peek().line)) {
            next();
            continue;
        }
        program->statements.push_back(parseStatement());
    }
    program->parameterCount = parameterCount_;
    program->variableTypes.reserve(program->variables.size());
    // Resolves the declared types once, after the last DECLARE has been seen, and files them under
    // lower-case names; program->variables keeps the spelling of the declaration.
    for (const auto& [name, type] : program->variables)
        program->variableTypes.emplace_back(sqldb::toLowerAscii(name), type.info());
    program_ = nullptr;
    return program;
}

// Exactly one expression must fill the text: for "1 2" the error points at the 2.
ExprPtr Parser::parseStandaloneExpression() {
    auto e = parseExpr();
    if (!atEnd()) syntaxError(peek());
    return e;
}

// Collects the distinct catalogs of names with three or more parts, ignoring case. The catalog is
// the third part from the end, so both db.dbo.t and srv.db.dbo.t give db. An empty catalog part
// and tempdb are not recorded.
void Parser::noteName(const Name& name) {
    if (!program_ || name.size() < 3) return;
    const std::string& catalog = name[name.size() - 3];
    if (catalog.empty() || sqldb::equalsIgnoreCase(catalog, "tempdb")) return;
    for (auto& c : program_->catalogs)
        if (sqldb::equalsIgnoreCase(c, catalog)) return;
    program_->catalogs.push_back(catalog);
}

// Records whether a statement writes a temp table or something else. The FROM list is searched for
// an alias equal to a one-part target, so UPDATE x SET a = 1 FROM #t x counts as a temp write
// although x does not look like one. The flags are only raised here, and one program may have
// both.
void Parser::noteTarget(const Name& name, const std::vector<TableRefPtr>* from) {
    if (!program_) return;
    const Name* real = &name;
    // UPDATE alias ... FROM t alias: the alias names the table.
    std::function<const TableRef*(const TableRef&)> find = [&](const TableRef& r) -> const TableRef* {
        // A join has no alias of its own, so the search goes into its two sides, left first.
        if (r.kind == TableRef::Kind::Join) {
            if (auto* f = find(*r.left)) return f;
            return find(*r.right);
        }
        if (name.size() == 1 && sqldb::equalsIgnoreCase(r.alias, name[0])) return &r;
        return nullptr;
    };
    if (from)
        for (auto& r : *from)
            if (auto* f = find(*r)) {
                if (f->kind == TableRef::Kind::Named) real = &f->name;
                else {
                    // The alias of a derived table has no table name to test, so the write is
                    // counted against the database.
                    program_->writesDatabase = true;
                    return;
                }
                break;
            }
    if (isTempName(*real)) program_->writesTemp = true;
    else program_->writesDatabase = true;
}

// ---- statements ------------------------------------------------------------

StmtPtr Parser::parseStatement() {
    // Nested blocks and the bodies of IF and WHILE come back through here, so they draw on the
    // same depth limit as expressions and queries.
    DepthGuard guard(*this);
    const Token& t = peek();
    if (t.is(TokenKind::Identifier)) {
        std::string w = sqldb::toLowerAscii(t.text);
        // SET counts as an option unless a variable follows. In SET @v = 5 the 5 is an ordinary
        // value and may get a slot.
        bool definition = w == "create" || w == "alter" || w == "drop" || w == "dbcc" ||
                          (w == "set" && !peek(1).is(TokenKind::Variable));
        // Parses the definition through a second call with pinAll_ set; the flag keeps that call
        // from entering this branch again and makes parsePrimary pin instead of assigning slots.
        if (definition && parameterize_ && !pinAll_) {
            // A definition or an option is part of the SQL itself: its literals stay in the text.
            std::size_t start = pos_;
            pinAll_ = true;
            StmtPtr s;
            try {
                s = parseStatement();
            } catch (...) {
                // The flag has to be cleared on failure too, or the parser would stay in pinning
                // mode after the error.
                pinAll_ = false;
                throw;
            }
            pinAll_ = false;
            // Setting the flag is not enough, because parts skipped with next(), such as the 80 in
            // WITH FILLFACTOR = 80, never reach parsePrimary. Walking the consumed tokens catches
            // them, and pinToken ignores those already recorded.
            for (std::size_t i = start; i < pos_; ++i) pinToken(i);
            return s;
        }
        if (w == "select") return parseSelectStatement();
        if (w == "insert") return parseInsert();
        if (w == "update") return parseUpdate();
        if (w == "delete") return parseDelete();
        if (w == "merge") return parseMerge();
        if (w == "create") return parseCreate();
        if (w == "drop") return parseDrop();
        if (w == "alter") return parseAlter();
        if (w == "truncate") {
            auto s = make<TruncateStmt>(next());
            expectWord("table");
            s->table = parseName();
            noteTarget(s->table, nullptr);
            return s;
        }
        if (w == "declare") return parseDeclare();
        if (w == "set") return parseSet();
        if (w == "if") return parseIf();
        if (w == "while") return parseWhile();
        if (w == "begin") return parseBegin();
        if (w == "break" || w == "continue") {
            auto s = std::make_unique<Stmt>(w == "break" ? StmtKind::Break : StmtKind::Continue);
            s->line = t.line, s->column = t.column;
            next();
            return s;
        }
        if (w == "return") {
            auto s = make<ReturnStmt>(next());
            // The value is optional and no separator is required, so the next token has to show
            // that it belongs to RETURN. An opening parenthesis counts only on the same line,
            // since one on a later line may begin a parenthesized query that is the next
            // statement.
            const Token& n = peek();
            if (n.is(TokenKind::Integer) || n.is(TokenKind::Variable) || n.isSymbol('-') ||
                (n.isSymbol('(') && n.line == t.line))
                s->value = parseExpr();
            return s;
        }
        // These three statements have the same form: an optional GLOBAL, which is read and
        // dropped, then the cursor's name. They differ in the statement kind alone.
        if (w == "open" || w == "close" || w == "deallocate") {
            StmtKind k = w == "open"    ? StmtKind::OpenCursor
                         : w == "close" ? StmtKind::CloseCursor
                                        : StmtKind::DeallocateCursor;
            auto s = std::make_unique<CursorStmt>(k);
            s->line = t.line, s->column = t.column;
            next();
            acceptWord("global");
            const Token& n = next();
            if (n.is(TokenKind::Variable)) unsupported(n, "cursor variable");
            if (!n.is(TokenKind::Identifier) && !n.is(TokenKind::QuotedIdentifier)) syntaxError(n);
            s->name = n.text;
            return s;
        }
        if (w == "fetch") return parseFetch();
        if (w == "exec" || w == "execute") return parseExec();
        if (w == "commit") return parseTransactionEnd(StmtKind::CommitTran);
        if (w == "rollback") return parseTransactionEnd(StmtKind::RollbackTran);
        if (w == "raiserror") return parseRaiserror();
        if (w == "print") {
            auto s = make<PrintStmt>(next());
            s->value = parseExpr();
            return s;
        }
        if (w == "dbcc") {
            // TRACEON and TRACEOFF parse to a statement that does nothing. Their arguments and the
            // word after WITH are skipped; other DBCC commands are refused rather than ignored.
            auto s = make<NoopStmt>(next());
            const Token& cmd = next();
            if (!cmd.isWord("traceoff") && !cmd.isWord("traceon")) unsupported(cmd, "DBCC " + cmd.text);
            if (acceptSymbol('(')) {
                while (!peekSymbol(')') && !atEnd()) next();
                expectSymbol(')');
            }
            if (acceptWord("with")) next();
            return s;
        }
        if (w == "with") unsupported(t, "WITH (common table expression)");
        if (w == "goto") unsupported(t, "GOTO");
        if (w == "use") unsupported(t, "USE");
        if (w == "waitfor") unsupported(t, "WAITFOR");
        if (w == "save") unsupported(t, "SAVE TRANSACTION");
        // parseIf consumes ELSE and parseBegin consumes END before asking for another statement,
        // so either word arriving here has no partner.
        if (w == "else" || w == "end") syntaxError(t);
        if (peek(1).isSymbol(':')) unsupported(t, "label");
    }
    if (t.isSymbol('(') && peekWord("select", 1)) {
        // A parenthesized query used as a statement.
        auto s = make<SelectStmt>(t);
        s->query = parseQuery();
        return s;
    }
    syntaxError(t);
}

StmtPtr Parser::parseSelectStatement() {
    auto s = make<SelectStmt>(peek());
    s->query = parseQuery();
    // Each member of a union is checked on its own: its items must all assign variables or all
    // return data, so SELECT @a = 1, 2 fails with 141.
    for (auto& core : s->query->cores) {
        bool assigns = false, returns = false;
        // The conditional yields one of the two flags itself, not a copy, and the assignment
        // raises that flag.
        for (auto& item : core.items) (item.assignTo.empty() ? returns : assigns) = true;
        if (assigns && returns)
            throw DbError(ErrorCode::Syntax,
                          "A SELECT statement that assigns a value to a variable must not be combined with "
                          "data-retrieval operations.",
                          141, core.line, core.column);
        // SELECT ... INTO writes its table although the statement is a query, so it is noted as a
        // write.
        if (!core.into.empty()) noteTarget(core.into, nullptr);
    }
    return s;
}

StmtPtr Parser::parseInsert() {
    auto s = make<InsertStmt>(next());
    acceptWord("into");
    s->target = parseName();
    noteTarget(s->target, nullptr);
    skipTableHints();
    // An opening parenthesis followed by SELECT starts the source query, not a column list, so it
    // is left for the branch below.
    if (peekSymbol('(') && !peekWord("select", 1)) {
        s->columns = parseColumnList(false);
    }
    if (acceptWord("values")) {
        do {
            expectSymbol('(');
            std::vector<ExprPtr> row;
            do {
                if (peekWord("default")) unsupported(peek(), "DEFAULT in VALUES");
                row.push_back(parseExpr());
            } while (acceptSymbol(','));
            expectSymbol(')');
            s->rows.push_back(std::move(row));
        } while (acceptSymbol(','));
    } else if (peekWord("select") || (peekSymbol('(') && peekWord("select", 1))) {
        s->query = parseQuery();
    } else if (peekWord("exec") || peekWord("execute")) {
        // parseExec reads the EXEC word itself, hence the test by peekWord and not acceptWord. The
        // same holds for parseQuery and SELECT.
        s->exec = parseExec();
    } else if (acceptWord("default")) {
        expectWord("values");
        s->defaultValues = true;
    } else {
        syntaxError(peek());
    }
    return s;
}

// Takes one shape of MERGE: a WHEN MATCHED THEN UPDATE and a WHEN NOT MATCHED THEN INSERT, in
// either order, each exactly once. Extra conditions, TOP, OUTPUT and other branches are refused,
// because dropping them would change which rows are touched or returned.
StmtPtr Parser::parseMerge() {
    auto s = make<MergeStmt>(next());
    if (peekWord("top")) unsupported(peek(), "MERGE TOP");
    acceptWord("into");
    s->target = parseName();
    skipTableHints();
    // USING is not among the reserved words, so it has to be excluded by name; otherwise MERGE t
    // USING s would read it as the alias of t.
    if (acceptWord("as") || (peek().is(TokenKind::Identifier) && !peekWord("using") && !isReserved(peek())) ||
        peek().is(TokenKind::QuotedIdentifier)) {
        const Token& a = next();
        if (!a.is(TokenKind::Identifier) && !a.is(TokenKind::QuotedIdentifier)) syntaxError(a);
        s->targetAlias = a.text;
    }
    expectWord("using");
    s->source.push_back(parseTableFactor());
    expectWord("on");
    s->on = parseExpr();
    bool matched = false, notMatched = false;
    while (peekWord("when")) {
        const Token& when = next();
        const bool isNot = acceptWord("not");
        expectWord("matched");
        // BY TARGET spells out what NOT MATCHED means anyway and is dropped, whereas BY SOURCE is
        // a different branch and is refused.
        if (isNot && acceptWord("by")) {
            if (!peekWord("target")) unsupported(when, "WHEN NOT MATCHED BY SOURCE");
            next();
        }
        if (peekWord("and")) unsupported(peek(), "a condition of WHEN [NOT] MATCHED");
        expectWord("then");
        if (!isNot) {
            // The flag catches a second MATCHED branch, the word test an action other than UPDATE,
            // such as DELETE. The error points at the WHEN that opened the branch.
            if (matched || !peekWord("update")) unsupported(when, "WHEN MATCHED but THEN UPDATE once");
            next();
            expectWord("set");
            do {
                Assignment a;
                if (peek().is(TokenKind::Variable)) unsupported(peek(), "variable assignment in MERGE");
                a.column = parseName();
                expectSymbol('=');
                a.value = parseExpr();
                s->sets.push_back(std::move(a));
            } while (acceptSymbol(','));
            matched = true;
        } else {
            if (notMatched || !peekWord("insert")) unsupported(when, "WHEN NOT MATCHED but THEN INSERT once");
            next();
            s->insertColumns = parseColumnList(false);
            expectWord("values");
            expectSymbol('(');
            do {
                if (peekWord("default")) unsupported(peek(), "DEFAULT in VALUES");
                s->insertValues.push_back(parseExpr());
            } while (acceptSymbol(','));
            expectSymbol(')');
            notMatched = true;
        }
    }
    if (!matched || !notMatched)
        unsupported(peek(), "MERGE without both WHEN MATCHED THEN UPDATE and WHEN NOT MATCHED THEN INSERT");
    if (peekWord("output")) unsupported(peek(), "MERGE ... OUTPUT");
    // Column list and value list are both mandatory here, so their lengths can be compared right
    // away: (a, b) with VALUES (1) reports more columns than values.
    if (s->insertColumns.size() != s->insertValues.size())
        throw DbError(ErrorCode::Syntax,
                      s->insertColumns.size() > s->insertValues.size()
                          ? "There are more columns in the INSERT statement than values specified in the VALUES clause."
                          : "There are fewer columns in the INSERT statement than values specified in the VALUES "
                            "clause.",
                      109, s->line, s->column);
    // The target is named directly and its alias is kept apart in targetAlias, so no FROM list is
    // needed to find the table.
    noteTarget(s->target, nullptr);
    return s;
}

StmtPtr Parser::parseUpdate() {
    auto s = make<UpdateStmt>(next());
    if (peekWord("top")) unsupported(peek(), "UPDATE TOP");
    s->target = parseName();
    skipTableHints();
    expectWord("set");
    do {
        Assignment a;
        const Token& at = peek();
        if (at.is(TokenKind::Variable)) unsupported(at, "variable assignment in UPDATE");
        a.column = parseName();
        std::string op;
        // A compound assignment arrives as two symbols, the operator and then =. An operator
        // without the = is an error at the token after it.
        if (peekSymbol('+') || peekSymbol('-') || peekSymbol('*') || peekSymbol('/')) {
            if (!peekSymbol('=', 1)) syntaxError(peek(1));
            op = next().text;
        }
        expectSymbol('=');
        a.value = parseExpr();
        // SET a += 2 is rewritten to a = a + 2, so the tree has no compound form. The column's
        // name is copied because a.column still serves as the assignment's target.
        if (!op.empty()) {
            auto col = makeExpr(ExprKind::Column, at);
            col->names = a.column;
            auto bin = makeExpr(ExprKind::Binary, at);
            bin->text = op;
            bin->args.push_back(std::move(col));
            bin->args.push_back(std::move(a.value));
            a.value = std::move(bin);
        }
        s->sets.push_back(std::move(a));
    } while (acceptSymbol(','));
    if (acceptWord("from")) s->from = parseFromList();
    if (acceptWord("where")) {
        if (peekWord("current")) unsupported(peek(), "WHERE CURRENT OF");
        s->where = parseExpr();
    }
    // This has to wait until FROM has been parsed, since the target may be an alias defined there.
    noteTarget(s->target, &s->from);
    return s;
}

StmtPtr Parser::parseDelete() {
    auto s = make<DeleteStmt>(next());
    if (peekWord("top")) unsupported(peek(), "DELETE TOP");
    // The first FROM is optional and belongs to the target. A second one further down brings in
    // the tables to join, as in DELETE x FROM t x.
    acceptWord("from");
    s->target = parseName();
    skipTableHints();
    // A plain word here, such as the x in DELETE FROM t x, is a syntax error. FROM and WHERE pass
    // because they are reserved, and a word that starts a statement ends this one.
    if (!peek().is(TokenKind::End) && peek().is(TokenKind::Identifier) && !isReserved(peek()) &&
        !startsStatement(peek())) {
        // DELETE FROM t alias ... is not T-SQL, but an alias after the target is harmless to skip.
        syntaxError(peek());
    }
    if (acceptWord("from")) s->from = parseFromList();
    if (acceptWord("where")) {
        if (peekWord("current")) unsupported(peek(), "WHERE CURRENT OF");
        s->where = parseExpr();
    }
    noteTarget(s->target, &s->from);
    return s;
}

// Needs at least one name; () fails at the closing parenthesis. With allowOrder, an ASC or DESC
// after a name is read and dropped; without it, such a word fails where a comma or parenthesis is
// expected.
std::vector<std::string> Parser::parseColumnList(bool allowOrder) {
    std::vector<std::string> cols;
    expectSymbol('(');
    do {
        const Token& t = next();
        if (!t.is(TokenKind::Identifier) && !t.is(TokenKind::QuotedIdentifier)) syntaxError(t);
        cols.push_back(t.text);
        if (allowOrder && !acceptWord("asc")) acceptWord("desc");
    } while (acceptSymbol(','));
    expectSymbol(')');
    return cols;
}

// Reduces the multi-word spellings to one name before the arguments are read: CHAR VARYING becomes
// varchar, NATIONAL CHAR becomes nchar, and NATIONAL CHAR VARYING becomes nvarchar.
TypeName Parser::parseTypeName() {
    TypeName t;
    const Token& first = next();
    if (!first.is(TokenKind::Identifier) && !first.is(TokenKind::QuotedIdentifier)) syntaxError(first);
    t.name = sqldb::toLowerAscii(first.text);
    if (t.name == "double" && acceptWord("precision")) t.name = "double precision";
    if ((t.name == "char" || t.name == "character") && acceptWord("varying")) t.name = "varchar";
    if (t.name == "national") {
        const Token& w = next();
        t.name = "n" + sqldb::toLowerAscii(w.text);
        if (acceptWord("varying")) t.name = "nvarchar";
    }
    if (acceptSymbol('(')) {
        // Length and scale belong to the type and cannot become parameters. They are pinned here
        // as well as in parseStatement because a type also occurs in CAST, CONVERT and DECLARE,
        // where pinAll_ is off. The token is pinned before its kind is known, and MAX is ignored
        // as it is no literal.
        pinToken(pos_);
        const Token& a = next();
        // MAX is stored as 0, the value that TypeName::info turns back into max.
        if (a.isWord("max")) t.arg1 = 0;
        else if (a.is(TokenKind::Integer)) t.arg1 = std::atoi(a.text.c_str());
        else syntaxError(a);
        if (acceptSymbol(',')) {
            pinToken(pos_);
            const Token& b = next();
            if (!b.is(TokenKind::Integer)) syntaxError(b);
            t.arg2 = std::atoi(b.text.c_str());
        }
        expectSymbol(')');
    }
    // Asking info() here reports an unknown type at the place where it is written, not when the
    // type is first used.
    if (!t.info().isKnown()) unsupported(first, "data type " + first.text);
    return t;
}

ColumnDef Parser::parseColumnDef() {
    ColumnDef c;
    const Token& nameTok = next();
    if (!nameTok.is(TokenKind::Identifier) && !nameTok.is(TokenKind::QuotedIdentifier)) syntaxError(nameTok);
    // A quoted column name may be a reserved word, a plain one may not.
    if (nameTok.is(TokenKind::Identifier) && isReserved(nameTok)) syntaxError(nameTok);
    c.name = nameTok.text;
    if (peekWord("as")) unsupported(peek(), "computed column");
    c.type = parseTypeName();
    // Both names are taken as int columns that number themselves. The name is replaced after
    // parseTypeName has accepted it, so later code sees an ordinary int.
    if (c.type.name == "counter" || c.type.name == "autoincrement") {
        c.identity = true;
        c.type.name = "int";
    }
    // The options may come in any order, and the first token that is none of them ends the column
    // without being consumed. Of several NULL and NOT NULL options, the last one wins.
    for (;;) {
        if (acceptWord("identity")) {
            c.identity = true;
            if (acceptSymbol('(')) {
                bool neg = acceptSymbol('-');
                // The sign is a symbol of its own, so it is read first and multiplied in:
                // IDENTITY(-5, 2) gives seed -5 and increment 2. Once the parenthesis is open,
                // both numbers are required.
                c.seed = std::atoll(next().text.c_str()) * (neg ? -1 : 1);
                expectSymbol(',');
                neg = acceptSymbol('-');
                c.increment = std::atoll(next().text.c_str()) * (neg ? -1 : 1);
                expectSymbol(')');
            }
        } else if (peekWord("not") && peekWord("null", 1)) {
            next(), next();
            c.notNull = true;
        } else if (acceptWord("null")) {
            c.notNull = false;
        } else if (acceptWord("default")) {
            // A default is a single unary expression: a literal, a signed number, a call or
            // something in parentheses. An unparenthesized 1 + 2 would stop before the +.
            c.defaultValue = parseUnary();
        } else if (acceptWord("constraint")) {
            next();  // the constraint's name
        } else if (acceptWord("primary")) {
            expectWord("key");
            c.primaryKey = true;
            // CLUSTERED is remembered for a primary key, while NONCLUSTERED, being the opposite,
            // is just read. For UNIQUE both words are dropped.
            c.clustered = acceptWord("clustered");
            if (!c.clustered) acceptWord("nonclustered");
        } else if (acceptWord("unique")) {
            c.unique = true;
            if (!acceptWord("clustered")) acceptWord("nonclustered");
        } else if (acceptWord("references")) {
            c.references = parseName();
            if (peekSymbol('(')) c.referenceColumns = parseColumnList(false);
        } else if (acceptWord("check")) {
            expectSymbol('(');
            c.check = parseExpr();
            expectSymbol(')');
        } else if (acceptWord("collate")) {
            next();
        } else if (peekWord("rowguidcol") || peekWord("sparse")) {
            next();
        } else {
            break;
        }
    }
    return c;
}

// Tries to read a table constraint. On false the position is back where it was, so the caller can
// read the same tokens as a column; on true, trailing WITH options and an ON filegroup have been
// consumed as well.
bool Parser::parseTableConstraint(TableConstraint& out) {
    std::size_t save = pos_;
    if (acceptWord("constraint")) out.name = next().text;
    if (acceptWord("primary")) {
        expectWord("key");
        out.clustered = acceptWord("clustered");
        if (!out.clustered) acceptWord("nonclustered");
        out.kind = TableConstraint::Kind::PrimaryKey;
        out.columns = parseColumnList(true);
    } else if (acceptWord("unique")) {
        if (!acceptWord("clustered")) acceptWord("nonclustered");
        out.kind = TableConstraint::Kind::Unique;
        out.columns = parseColumnList(true);
    } else if (acceptWord("foreign")) {
        expectWord("key");
        out.kind = TableConstraint::Kind::ForeignKey;
        out.columns = parseColumnList(false);
        expectWord("references");
        out.references = parseName();
        if (peekSymbol('(')) out.referenceColumns = parseColumnList(false);
        // Referential actions are read so that the rest of the definition parses; they are not
        // stored in the constraint. The forms covered are NO ACTION, CASCADE and SET with one word
        // after it.
        while (acceptWord("on")) {
            next();  // DELETE / UPDATE
            if (acceptWord("no")) expectWord("action");
            else if (!acceptWord("cascade")) {
                if (acceptWord("set")) next();
            }
        }
    } else if (acceptWord("check")) {
        out.kind = TableConstraint::Kind::Check;
        expectSymbol('(');
        out.expr = parseExpr();
        expectSymbol(')');
    } else if (acceptWord("default")) {
        out.kind = TableConstraint::Kind::Default;
        out.expr = parseUnary();
        expectWord("for");
        out.columns.push_back(next().text);
    } else {
        // At this point at most CONSTRAINT and its name have been consumed, and nothing was pinned
        // or noted, so resetting pos_ undoes everything. A parse step with side effects must not
        // be added before this branch.
        pos_ = save;
        return false;
    }
    // The options come either as a parenthesized list, skipped up to the first closing
    // parenthesis, or as one word with an optional = and value.
    if (acceptWord("with")) {  // WITH FILLFACTOR = n and the like
        if (acceptSymbol('(')) {
            while (!peekSymbol(')') && !atEnd()) next();
            expectSymbol(')');
        } else {
            next();
            if (acceptSymbol('=')) next();
        }
    }
    if (acceptWord("on")) next();  // filegroup
    return true;
}

StmtPtr Parser::parseCreate() {
    const Token& at = next();
    if (acceptWord("table")) return parseCreateTable(at);
    // These words can precede INDEX. UNIQUE is kept for the statement; CLUSTERED and NONCLUSTERED
    // are dropped.
    bool unique = acceptWord("unique");
    if (!acceptWord("clustered")) acceptWord("nonclustered");
    if (acceptWord("index")) {
        auto s = make<CreateIndexStmt>(at);
        s->unique = unique;
        s->name = next().text;
        expectWord("on");
        s->table = parseName();
        noteTarget(s->table, nullptr);
        expectSymbol('(');
        do {
            // Each column is stored with a flag that is true for DESC; ASC is the default and may
            // be written out.
            std::string col = next().text;
            bool desc = false;
            if (acceptWord("desc")) desc = true;
            else acceptWord("asc");
            s->columns.emplace_back(col, desc);
        } while (acceptSymbol(','));
        expectSymbol(')');
        if (acceptWord("where")) s->where = parseExpr();
        if (acceptWord("with")) {
            if (acceptSymbol('(')) {
                while (!peekSymbol(')') && !atEnd()) next();
                expectSymbol(')');
            } else {
                next();
            }
        }
        if (acceptWord("on")) next();
        return s;
    }
    // UNIQUE makes sense with INDEX alone, so any other object after it is a syntax error and not
    // an unsupported CREATE.
    if (unique) syntaxError(peek());
    if (acceptWord("view")) {
        auto s = make<CreateViewStmt>(at);
        s->name = parseName();
        noteTarget(s->name, nullptr);
        if (peekSymbol('(')) unsupported(peek(), "view column list");
        if (acceptWord("with")) unsupported(peek(), "view options");
        expectWord("as");
        s->query = parseQuery();
        return s;
    }
    unsupported(peek(), "CREATE " + peek().text);
}

StmtPtr Parser::parseCreateTable(const Token& at) {
    auto s = make<CreateTableStmt>(at);
    s->name = parseName();
    noteTarget(s->name, nullptr);
    expectSymbol('(');
    do {
        if (peekSymbol(')')) break;  // a trailing comma
        TableConstraint tc;
        // Constraints are tried first. Every word that can open one is reserved, so no plain
        // column name is mistaken for a constraint.
        if (parseTableConstraint(tc)) s->constraints.push_back(std::move(tc));
        else s->columns.push_back(parseColumnDef());
    } while (acceptSymbol(','));
    expectSymbol(')');
    if (acceptWord("on")) next();
    if (acceptWord("textimage_on")) next();
    return s;
}

StmtPtr Parser::parseDrop() {
    const Token& at = next();
    auto s = make<DropStmt>(at);
    if (acceptWord("table")) s->what = DropStmt::What::Table;
    else if (acceptWord("view")) s->what = DropStmt::What::View;
    else if (acceptWord("index")) s->what = DropStmt::What::Index;
    else unsupported(peek(), "DROP " + peek().text);
    if (peekWord("if") && peekWord("exists", 1)) {
        next(), next();
        s->ifExists = true;
    }
    do {
        Name n = parseName();
        // An index is dropped as ix ON t or as t.ix. In the dotted form the last part is the index
        // and the rest its table, so dbo.t.ix splits into dbo.t and ix. Every index adds one entry
        // to tables and one to names, which keeps the two lists in step.
        if (s->what == DropStmt::What::Index && acceptWord("on")) {
            s->tables.push_back(parseName());
        } else if (s->what == DropStmt::What::Index) {
            if (n.size() < 2) syntaxError(peek());
            Name table(n.begin(), n.end() - 1);
            s->tables.push_back(table);
            n = Name{n.back()};
        }
        // For an index the table decides where the write goes: in #t.ix the name ix alone would
        // not show that a temp table is changed.
        if (s->what != DropStmt::What::Index) noteTarget(n, nullptr);
        else noteTarget(s->tables.back(), nullptr);
        s->names.push_back(std::move(n));
    } while (acceptSymbol(','));
    return s;
}

StmtPtr Parser::parseAlter() {
    const Token& at = next();
    if (!acceptWord("table")) unsupported(peek(), "ALTER " + peek().text);
    auto s = make<AlterTableStmt>(at);
    s->table = parseName();
    noteTarget(s->table, nullptr);
    // WITH CHECK and WITH NOCHECK are accepted and dropped; another word after WITH is an error.
    if (acceptWord("with")) {
        if (!acceptWord("nocheck")) expectWord("check");
    }
    if (acceptWord("add")) {
        TableConstraint tc;
        // One constraint ends the statement, while columns may come as a list. When the constraint
        // attempt fails, it has rewound, so the first column starts at the right token.
        if (parseTableConstraint(tc)) {
            s->action = AlterTableStmt::Action::AddConstraint;
            s->constraint = std::move(tc);
            return s;
        }
        s->action = AlterTableStmt::Action::AddColumns;
        do {
            // The word COLUMN is tolerated before each added column. DROP below takes it once,
            // ahead of the whole list.
            acceptWord("column");
            s->columns.push_back(parseColumnDef());
        } while (acceptSymbol(','));
        return s;
    }
    if (acceptWord("drop")) {
        if (acceptWord("constraint")) {
            s->action = AlterTableStmt::Action::DropConstraint;
            s->dropNames.push_back(next().text);
            return s;
        }
        s->action = AlterTableStmt::Action::DropColumns;
        acceptWord("column");
        do {
            s->dropNames.push_back(next().text);
        } while (acceptSymbol(','));
        return s;
    }
    unsupported(peek(), "ALTER TABLE " + peek().text);
}

StmtPtr Parser::parseDeclare() {
    const Token& at = next();
    const Token& first = peek();
    // Variables have their own token kind, so an identifier right after DECLARE can only be the
    // name of a cursor.
    if (first.is(TokenKind::Identifier) || first.is(TokenKind::QuotedIdentifier)) {
        // DECLARE name [INSENSITIVE] [SCROLL] CURSOR [options] FOR query
        auto s = make<DeclareCursorStmt>(at);
        s->name = next().text;
        while (peek().is(TokenKind::Identifier) && !peekWord("cursor")) {
            std::string w = sqldb::toLowerAscii(peek().text);
            if (w != "insensitive" && w != "scroll") syntaxError(peek());
            next();
        }
        expectWord("cursor");
        while (peek().is(TokenKind::Identifier) && !peekWord("for")) {
            static const std::unordered_set<std::string> options = {
                "local",   "global",       "forward_only", "scroll",       "static",     "keyset",
                "dynamic", "fast_forward", "read_only",    "scroll_locks", "optimistic", "type_warning"};
            // Cursor options are checked for spelling and then dropped; the statement keeps just
            // the name and the query. A misspelled option therefore fails here instead of being
            // skipped.
            if (!options.count(sqldb::toLowerAscii(peek().text))) syntaxError(peek());
            next();
        }
        expectWord("for");
        s->query = parseQuery();
        // The query ends before this FOR because the word is reserved and cannot be taken as an
        // alias. READ ONLY and UPDATE OF with its columns are read without being stored.
        if (acceptWord("for")) {
            if (acceptWord("read")) expectWord("only");
            else {
                expectWord("update");
                if (acceptWord("of")) {
                    do next();
                    while (acceptSymbol(','));
                }
            }
        }
        return s;
    }
    auto s = make<DeclareStmt>(at);
    do {
        const Token& v = next();
        if (!v.is(TokenKind::Variable)) syntaxError(v);
        VariableDecl d;
        d.name = v.text;
        acceptWord("as");
        if (peekWord("table")) unsupported(peek(), "table variable");
        if (peekWord("cursor")) unsupported(peek(), "cursor variable");
        d.type = parseTypeName();
        if (acceptSymbol('=')) d.initial = parseExpr();
        if (program_) {
            // Names are compared without regard to case against all earlier declarations in the
            // program, including those of this same statement: DECLARE @a int, @A int fails with
            // 134 at the second name.
            for (auto& [name, type] : program_->variables)
                if (sqldb::equalsIgnoreCase(name, d.name))
                    throw DbError(ErrorCode::Syntax,
                                  "The variable name '" + d.name +
                                      "' has already been declared. Variable names must be unique within a "
                                      "query batch.",
                                  134, v.line, v.column);
            program_->variables.emplace_back(d.name, d.type);
        }
        s->variables.push_back(std::move(d));
    } while (acceptSymbol(','));
    return s;
}

StmtPtr Parser::parseSet() {
    const Token& at = next();
    const Token& t = peek();
    if (t.is(TokenKind::Variable)) {
        auto s = make<SetVariableStmt>(at);
        s->name = next().text;
        // Both symbols have to be present before either is consumed, since + and = are separate
        // tokens.
        if ((peekSymbol('+') || peekSymbol('-') || peekSymbol('*') || peekSymbol('/') || peekSymbol('%')) &&
            peekSymbol('=', 1)) {
            s->compound = next().text[0];
        }
        expectSymbol('=');
        if (peekWord("cursor")) unsupported(peek(), "cursor variable");
        s->value = parseExpr();
        if (s->compound) {
            // SET @v += x is SET @v = @v + x.
            auto var = makeExpr(ExprKind::Variable, t);
            var->text = s->name;
            auto bin = makeExpr(ExprKind::Binary, t);
            bin->text = std::string(1, s->compound);
            bin->args.push_back(std::move(var));
            bin->args.push_back(std::move(s->value));
            s->value = std::move(bin);
            // The operator now lives in the Binary expression, so it is cleared; otherwise a
            // consumer that honours compound would apply it a second time.
            s->compound = 0;
        }
        return s;
    }
    auto s = make<SetOptionStmt>(at);
    const Token& opt = next();
    if (!opt.is(TokenKind::Identifier)) syntaxError(opt);
    s->option = sqldb::toLowerAscii(opt.text);
    if (s->option == "transaction") {
        // The isolation level is checked for spelling but not kept; the statement says no more
        // than that the option was transaction.
        expectWord("isolation");
        expectWord("level");
        if (acceptWord("read")) {
            if (!acceptWord("committed")) expectWord("uncommitted");
        } else if (acceptWord("repeatable")) {
            expectWord("read");
        } else if (!acceptWord("serializable") && !acceptWord("snapshot")) {
            syntaxError(peek());
        }
        return s;
    }
    if (s->option == "rowcount" || s->option == "lock_timeout" || s->option == "textsize") {
        bool neg = acceptSymbol('-');
        const Token& n = next();
        if (!n.is(TokenKind::Integer)) syntaxError(n);
        s->number = std::atoll(n.text.c_str()) * (neg ? -1 : 1);
        // SET ROWCOUNT 0 removes the row limit and is accepted. Any other number would cut off
        // later statements, so it is refused rather than ignored.
        if (s->option == "rowcount" && s->number != 0) unsupported(opt, "SET ROWCOUNT");
        return s;
    }
    if (s->option == "dateformat" || s->option == "language" || s->option == "deadlock_priority" ||
        s->option == "datefirst") {
        next();
        return s;
    }
    if (s->option == "identity_insert") {
        // The table's name stands before ON or OFF. The result is dropped, but parseName still
        // notes its catalog.
        parseName();
    }
    static const std::unordered_set<std::string> known = {"nocount",
                                                          "xact_abort",
                                                          "ansi_nulls",
                                                          "ansi_warnings",
                                                          "ansi_padding",
                                                          "quoted_identifier",
                                                          "arithabort",
                                                          "arithignore",
                                                          "concat_null_yields_null",
                                                          "numeric_roundabort",
                                                          "implicit_transactions",
                                                          "ansi_null_dflt_on",
                                                          "cursor_close_on_commit",
                                                          "fmtonly",
                                                          "noexec",
                                                          "identity_insert",
                                                          "statistics",
                                                          "showplan_text",
                                                          "nocount"};
    if (!known.count(s->option)) unsupported(opt, "SET " + opt.text);
    // ON is refused for these three because it would change how the statements after it run. OFF
    // goes on to the common handling below.
    if (s->option == "implicit_transactions" || s->option == "fmtonly" || s->option == "noexec") {
        if (peekWord("on")) unsupported(opt, "SET " + opt.text + " ON");
    }
    // STATISTICS has one more word, such as IO or TIME, before ON or OFF.
    if (s->option == "statistics") next();
    if (acceptWord("on")) s->on = true;
    else if (acceptWord("off")) s->on = false;
    else syntaxError(peek());
    return s;
}

StmtPtr Parser::parseIf() {
    auto s = make<IfStmt>(next());
    s->condition = parseExpr();
    s->then = parseStatement();
    // Semicolons after the first branch are consumed so that IF @a = 1 PRINT 'x'; ELSE PRINT 'y'
    // stays one statement. If no ELSE follows, nothing is lost, because the callers skip
    // separators anyway. With nested IFs the inner one sees the ELSE first and takes it.
    while (acceptSymbol(';')) {}
    if (acceptWord("else")) s->otherwise = parseStatement();
    return s;
}

StmtPtr Parser::parseWhile() {
    auto s = make<WhileStmt>(next());
    s->condition = parseExpr();
    s->body = parseStatement();
    return s;
}

StmtPtr Parser::parseBegin() {
    const Token& at = next();
    if (peekWord("tran") || peekWord("transaction")) {
        next();
        auto s = std::make_unique<TranStmt>(StmtKind::BeginTran);
        s->line = at.line, s->column = at.column;
        if (program_) program_->controlsTransactions = true;
        // An optional transaction name is read and dropped. A plain word has to be on the same
        // line as BEGIN and must not start a statement, or the next statement would lose its first
        // word. A variable can only be a name here and is taken from any line.
        if ((peek().is(TokenKind::Identifier) && !isReserved(peek()) && !startsStatement(peek()) &&
             peek().line == at.line) ||
            peek().is(TokenKind::Variable))
            next();
        return s;
    }
    if (peekWord("distributed")) unsupported(peek(), "BEGIN DISTRIBUTED TRANSACTION");
    if (peekWord("try")) unsupported(peek(), "BEGIN TRY");
    auto s = make<BlockStmt>(at);
    // Reads statements until this block's own END; nested blocks and CASE expressions consume
    // theirs on the way. Reaching the end of the text first is a syntax error, while an empty
    // block is accepted.
    for (;;) {
        if (acceptSymbol(';')) continue;
        if (atEnd()) syntaxError(peek());
        if (acceptWord("end")) break;
        s->statements.push_back(parseStatement());
    }
    return s;
}

StmtPtr Parser::parseFetch() {
    auto s = make<FetchStmt>(next());
    const Token& t = peek();
    if (t.is(TokenKind::Identifier)) {
        std::string w = sqldb::toLowerAscii(t.text);
        if (w == "next" || w == "prior" || w == "first" || w == "last") {
            s->direction = w;
            next();
        } else if (w == "absolute" || w == "relative") {
            s->direction = w;
            next();
            // The offset may be signed, as in FETCH RELATIVE -1. Reading it as a unary expression
            // ends it before FROM.
            s->offset = parseUnary();
        }
    }
    acceptWord("from");
    acceptWord("global");
    const Token& n = next();
    if (!n.is(TokenKind::Identifier) && !n.is(TokenKind::QuotedIdentifier)) syntaxError(n);
    s->cursor = n.text;
    if (acceptWord("into")) {
        do {
            const Token& v = next();
            if (!v.is(TokenKind::Variable)) syntaxError(v);
            s->into.push_back(v.text);
        } while (acceptSymbol(','));
    }
    return s;
}

StmtPtr Parser::parseExec() {
    auto s = make<ExecStmt>(next());
    // What a procedure or a dynamic text does cannot be seen here, so every EXEC counts as a
    // database write.
    if (program_) program_->writesDatabase = true;
    if (acceptSymbol('(')) {
        s->dynamicSql = parseExpr();
        while (acceptSymbol('+')) {
            auto cat = makeExpr(ExprKind::Binary, peek());
            cat->text = "+";
            cat->args.push_back(std::move(s->dynamicSql));
            cat->args.push_back(parseExpr());
            s->dynamicSql = std::move(cat);
        }
        expectSymbol(')');
        return s;
    }
    // EXEC @r = p keeps the variable that receives the return value. A variable without the =
    // would name the procedure itself, which the next check refuses.
    if (peek().is(TokenKind::Variable) && peekSymbol('=', 1)) {
        s->returnVariable = next().text;
        next();
    }
    if (peek().is(TokenKind::Variable)) unsupported(peek(), "EXEC of a procedure named by a variable");
    s->procedure = parseName();
    if (s->procedure.empty()) syntaxError(peek());
    noteName(s->procedure);
    // Arguments come without parentheses, so the first token has to tell whether there are any.
    // Reserved words and statement words end the call, which leaves the SELECT in EXEC p SELECT 1
    // for the next statement. DEFAULT and NULL are reserved too, but they are values and are let
    // through first.
    auto startsArgument = [&](const Token& t) {
        if (t.is(TokenKind::End) || t.isSymbol(';')) return false;
        if (t.is(TokenKind::Identifier)) {
            if (t.isWord("default") || t.isWord("null")) return true;
            return !isReserved(t) && !startsStatement(t);
        }
        return !t.isSymbol(')');
    };
    if (!startsArgument(peek())) return s;
    do {
        ExecArgument arg;
        // A variable followed by = names the parameter. Without the = it is itself the value,
        // which parseExpr then reads.
        if (peek().is(TokenKind::Variable) && peekSymbol('=', 1)) {
            arg.name = next().text;
            next();
        }
        if (acceptWord("default")) {
            // left out: the procedure's default applies
        } else {
            arg.value = parseExpr();
        }
        if (acceptWord("output") || acceptWord("out")) arg.output = true;
        if (arg.value || !arg.name.empty()) s->arguments.push_back(std::move(arg));
    } while (acceptSymbol(','));
    if (acceptWord("with")) unsupported(peek(), "EXEC ... WITH");
    return s;
}

StmtPtr Parser::parseTransactionEnd(StmtKind kind) {
    const Token& at = next();
    auto s = std::make_unique<TranStmt>(kind);
    s->line = at.line, s->column = at.column;
    if (program_) program_->controlsTransactions = true;
    if (acceptWord("tran") || acceptWord("transaction") || acceptWord("work")) {
        const Token& n = peek();
        if ((n.is(TokenKind::Identifier) && !isReserved(n) && !startsStatement(n) && n.line == at.line) ||
            n.is(TokenKind::Variable)) {
            // A name is harmless after COMMIT and gets dropped. After ROLLBACK it may mean a
            // savepoint, and ignoring it would undo more than was asked for.
            if (kind == StmtKind::RollbackTran) unsupported(n, "ROLLBACK to a named savepoint");
            next();
        }
    }
    return s;
}

StmtPtr Parser::parseRaiserror() {
    auto s = make<RaiserrorStmt>(next());
    if (!acceptSymbol('(')) unsupported(peek(), "RAISERROR without parentheses");
    do {
        s->args.push_back(parseExpr());
    } while (acceptSymbol(','));
    expectSymbol(')');
    // Message, severity and state are mandatory; further arguments fill the placeholders of the
    // message.
    if (s->args.size() < 3) syntaxError(peek());
    if (acceptWord("with")) {
        do {
            const Token& o = next();
            if (!o.isWord("nowait") && !o.isWord("log") && !o.isWord("seterror")) syntaxError(o);
        } while (acceptSymbol(','));
    }
    return s;
}

// ---- queries ---------------------------------------------------------------

std::shared_ptr<Query> Parser::parseQuery() {
    DepthGuard guard(*this);
    auto q = std::make_shared<Query>();
    q->line = peek().line;
    q->column = peek().column;
    // Reads one member of a union into q->cores. A member in parentheses is parsed as a full query
    // and its single core moved out. If it holds a union or an ORDER BY of its own, it is refused,
    // because the flat list of cores cannot express that grouping.
    auto parseCoreInto = [&]() {
        SelectCore core;
        if (peekSymbol('(') && peekWord("select", 1)) {
            // ( SELECT ... ) as one member of a union
            next();
            auto inner = parseQuery();
            expectSymbol(')');
            if (inner->cores.size() != 1 || !inner->orderBy.empty()) unsupported(peek(), "nested set operation");
            core = std::move(inner->cores[0]);
        } else {
            parseSelectCore(core);
        }
        q->cores.push_back(std::move(core));
    };
    parseCoreInto();
    for (;;) {
        if (acceptWord("union")) {
            // There is one entry per UNION, so the list is one shorter than cores and entry i
            // joins cores i and i + 1. A UNION ALL B UNION C gives true, false.
            q->unionAll.push_back(acceptWord("all"));
            parseCoreInto();
        } else if (peekWord("except") || peekWord("intersect")) {
            unsupported(peek(), sqldb::toUpperAscii(peek().text));
        } else {
            break;
        }
    }
    if (peekWord("order") && peekWord("by", 1)) {
        next(), next();
        do {
            OrderItem item;
            item.expr = parseExpr();
            // A bare number in ORDER BY is a column position. ORDER BY 2 must keep its 2 in the
            // text, since a parameter in its place would be a constant and sort nothing.
            pinExpr(*item.expr);
            if (acceptWord("desc")) item.descending = true;
            else acceptWord("asc");
            q->orderBy.push_back(std::move(item));
        } while (acceptSymbol(','));
    }
    // Only these FOR clauses are refused. A FOR with another word after it is left in place,
    // because in a cursor declaration parseDeclare still has to read FOR READ ONLY or FOR UPDATE.
    if (peekWord("for") && (peekWord("xml", 1) || peekWord("browse", 1))) unsupported(peek(), "FOR XML");
    if (peekWord("option") && peekSymbol('(', 1)) unsupported(peek(), "OPTION");
    return q;
}

// The clauses are read in their fixed order, each at most once. A clause out of place is not an
// error here; it stays unread and fails in the caller.
void Parser::parseSelectCore(SelectCore& core) {
    const Token& at = peek();
    expectWord("select");
    core.line = at.line;
    core.column = at.column;
    if (acceptWord("distinct")) core.distinct = true;
    else acceptWord("all");
    if (peekWord("top")) {
        const Token& topTok = next();
        if (acceptSymbol('(')) {
            core.top = parseExpr();
            expectSymbol(')');
        } else {
            // Without parentheses TOP takes a single primary. A full expression would read TOP 5 *
            // FROM t as a multiplication and fail at FROM.
            const Token& n = peek();
            if (!n.is(TokenKind::Integer) && !n.is(TokenKind::Variable) && !n.is(TokenKind::Parameter)) syntaxError(n);
            core.top = parsePrimary();
        }
        // The row count is kept in the text when it is a bare literal; a variable or a longer
        // expression is unaffected.
        pinExpr(*core.top);
        if (peekWord("percent")) unsupported(topTok, "TOP ... PERCENT");
        if (peekWord("with") && peekWord("ties", 1)) unsupported(topTok, "TOP ... WITH TIES");
    }
    do {
        core.items.push_back(parseSelectItem());
    } while (acceptSymbol(','));
    if (acceptWord("into")) core.into = parseName();
    if (acceptWord("from")) core.from = parseFromList();
    if (acceptWord("where")) core.where = parseExpr();
    if (peekWord("group") && peekWord("by", 1)) {
        next(), next();
        if (peekWord("all")) unsupported(peek(), "GROUP BY ALL");
        do {
            core.groupBy.push_back(parseExpr());
        } while (acceptSymbol(','));
        if (peekWord("with")) unsupported(peek(), "GROUP BY ... WITH");
    }
    if (acceptWord("having")) core.having = parseExpr();
}

SelectItem Parser::parseSelectItem() {
    SelectItem item;
    const Token& t = peek();
    // Assignments and the form alias = expression must be recognized before parseExpr runs,
    // because it would take the = for a comparison.
    if (t.is(TokenKind::Variable) && peekSymbol('=', 1)) {
        item.assignTo = next().text;
        next();
        item.expr = parseExpr();
        return item;
    }
    if (t.is(TokenKind::Variable) && (peekSymbol('+', 1) || peekSymbol('-', 1)) && peekSymbol('=', 2))
        unsupported(t, "compound assignment in SELECT");
    // Reads alias = expression, where the alias may be a plain, quoted or string name. Reserved
    // words are excluded, and a second = right after the first rules this form out.
    if (((t.is(TokenKind::Identifier) && !isReserved(t)) || t.is(TokenKind::QuotedIdentifier) ||
         t.is(TokenKind::String)) &&
        peekSymbol('=', 1) && !peekSymbol('=', 2)) {
        item.alias = next().text;
        item.hasAlias = true;
        next();
        item.expr = parseExpr();
        return item;
    }
    item.expr = parseExpr();
    // A star stands for many columns and takes no alias, so a word after it is left to the caller.
    if (item.expr->kind == ExprKind::Star) return item;
    std::string alias = parseAlias(false);
    if (!alias.empty()) {
        item.alias = alias;
        item.hasAlias = true;
    }
    return item;
}

// Returns an empty string when there is no alias. After AS a name is required and reserved words
// are allowed; without AS, reserved and statement words are left unread. A string may name a
// select column but not a table.
std::string Parser::parseAlias(bool forTable) {
    if (acceptWord("as")) {
        const Token& a = next();
        if (a.is(TokenKind::Identifier) || a.is(TokenKind::QuotedIdentifier) || (!forTable && a.is(TokenKind::String)))
            return a.text.empty() && a.is(TokenKind::QuotedIdentifier) ? std::string() : a.text;
        syntaxError(a);
    }
    const Token& a = peek();
    if ((a.is(TokenKind::Identifier) && !isReserved(a) && !startsStatement(a)) || a.is(TokenKind::QuotedIdentifier) ||
        (!forTable && a.is(TokenKind::String))) {
        // These hint words after a table are not taken as its alias unless AS precedes them; they
        // stay unread.
        if (forTable && a.is(TokenKind::Identifier) &&
            (a.isWord("nolock") || a.isWord("readpast") || a.isWord("holdlock")))
            return {};
        next();
        return a.text;
    }
    return {};
}

// Reads one to four dotted parts. Omitted parts are kept as empty strings, so db..t gives three
// entries and callers can count from the end to find the catalog. The last part must not be empty.
// Reserved words pass; a caller that minds has to test for them first, as parseTableFactor does.
Name Parser::parseName() {
    Name name;
    const Token& first = peek();
    auto isPart = [](const Token& t) { return t.is(TokenKind::Identifier) || t.is(TokenKind::QuotedIdentifier); };
    if (!isPart(first) && !first.isSymbol('.')) syntaxError(first);
    if (isPart(first)) name.push_back(next().text);
    else name.emplace_back();
    while (peekSymbol('.')) {
        next();
        if (isPart(peek())) name.push_back(next().text);
        else name.emplace_back();
    }
    if (name.back().empty()) syntaxError(peek());
    if (name.size() > 4) syntaxError(peek());
    // Noting the catalog here covers the names of all statements that use parseName, so those need
    // not do it themselves.
    noteName(name);
    return name;
}

// Skips WITH (...) or a parenthesis whose first word is a known hint, and otherwise consumes
// nothing. That restraint matters in INSERT t (a, b), where the parenthesis opens the column list.
void Parser::skipTableHints() {
    if (peekWord("with") && peekSymbol('(', 1)) {
        next();
    } else if (!(peekSymbol('(') && peek(1).is(TokenKind::Identifier) &&
                 (peek(1).isWord("nolock") || peek(1).isWord("readpast") || peek(1).isWord("updlock") ||
                  peek(1).isWord("rowlock") || peek(1).isWord("holdlock") || peek(1).isWord("tablock") ||
                  peek(1).isWord("index")))) {
        return;
    }
    expectSymbol('(');
    int depth = 1;
    // Hints may hold parentheses of their own, so depth is counted: WITH (INDEX(ix), NOLOCK) goes
    // from 1 to 2, back to 1 and to 0 at the last one, which is consumed too.
    while (depth > 0 && !atEnd()) {
        if (peekSymbol('(')) ++depth;
        if (peekSymbol(')')) --depth;
        next();
    }
}

std::vector<TableRefPtr> Parser::parseFromList() {
    std::vector<TableRefPtr> refs;
    do {
        refs.push_back(parseTableRef());
    } while (acceptSymbol(','));
    return refs;
}

// Joins group to the left: each round wraps everything read so far as the left side, so a JOIN b
// ON ... JOIN c ON ... becomes (a JOIN b) JOIN c.
TableRefPtr Parser::parseTableRef() {
    auto left = parseTableFactor();
    for (;;) {
        const Token& at = peek();
        JoinType type;
        if (acceptWord("join")) {
            type = JoinType::Inner;
        } else if (peekWord("inner") && peekWord("join", 1)) {
            next(), next();
            type = JoinType::Inner;
        } else if (peekWord("left") || peekWord("right") || peekWord("full")) {
            // Without JOIN or OUTER JOIN behind it the word is no join, and it is left unread for
            // the caller.
            if (!(peekWord("join", 1) || (peekWord("outer", 1) && peekWord("join", 2)))) break;
            type = peekWord("left") ? JoinType::Left : peekWord("right") ? JoinType::Right : JoinType::Full;
            next();
            acceptWord("outer");
            expectWord("join");
        } else if (peekWord("cross") && peekWord("join", 1)) {
            next(), next();
            type = JoinType::Cross;
        } else if (peekWord("cross") || peekWord("outer")) {
            if (peekWord("apply", 1)) unsupported(at, "APPLY");
            break;
        } else {
            break;
        }
        auto join = std::make_unique<TableRef>();
        join->kind = TableRef::Kind::Join;
        join->line = at.line;
        join->column = at.column;
        join->join = type;
        join->left = std::move(left);
        join->right = parseTableFactor();
        // CROSS JOIN has no condition; every other kind must have an ON.
        if (type != JoinType::Cross) {
            expectWord("on");
            join->on = parseExpr();
        }
        left = std::move(join);
    }
    return left;
}

TableRefPtr Parser::parseTableFactor() {
    const Token& at = peek();
    auto ref = std::make_unique<TableRef>();
    ref->line = at.line;
    ref->column = at.column;
    if (acceptSymbol('(')) {
        // SELECT behind one or two opening parentheses means a derived table, which needs an
        // alias. Anything else in parentheses is a group of joins, returned as it is because the
        // parentheses only shape the tree.
        if (peekWord("select") || (peekSymbol('(') && peekWord("select", 1))) {
            ref->kind = TableRef::Kind::Derived;
            ref->query = parseQuery();
            expectSymbol(')');
            ref->alias = parseAlias(true);
            if (ref->alias.empty())
                throw DbError(ErrorCode::Syntax, "A derived table must have an alias.", 102, peek().line,
                              peek().column);
            if (peekSymbol('(')) unsupported(peek(), "derived table column list");
            return ref;
        }
        auto inner = parseTableRef();
        expectSymbol(')');
        return inner;
    }
    if (at.is(TokenKind::Variable)) unsupported(at, "table variable");
    if (at.is(TokenKind::Identifier) && (isReserved(at) || startsStatement(at))) syntaxError(at);
    ref->kind = TableRef::Kind::Named;
    ref->name = parseName();
    // A parenthesis right after the name is either a list of hints without WITH or the arguments
    // of a table-valued function; the first word inside decides.
    if (peekSymbol('(')) {
        if (peek(1).is(TokenKind::Identifier) &&
            (peek(1).isWord("nolock") || peek(1).isWord("readpast") || peek(1).isWord("updlock") ||
             peek(1).isWord("rowlock") || peek(1).isWord("holdlock") || peek(1).isWord("tablock")))
            skipTableHints();
        else unsupported(at, "table-valued function");
    }
    ref->alias = parseAlias(true);
    // Hints written with WITH come after the alias, or directly after the table if there is none.
    skipTableHints();
    return ref;
}

// ---- expressions -----------------------------------------------------------

Parser::DepthGuard::DepthGuard(Parser& parser) : p(parser) {
    // Deep nesting would exhaust the stack; the server refuses it too.
    if (++p.depth_ > 150)
        throw DbError(ErrorCode::Syntax, "Some part of your SQL statement is nested too deeply.", 191, p.peek().line,
                      p.peek().column);
}

// Entry to the ladder, from loosest to tightest binding: OR, AND, NOT, predicates, additive,
// multiplicative, unary, primary. Each level calls the next tighter one for its operands, so a OR
// b AND c becomes a OR (b AND c). Each parenthesis re-enters here and counts toward the depth
// limit.
ExprPtr Parser::parseExpr() {
    DepthGuard guard(*this);
    return parseOr();
}

// Builds a left-leaning chain for one word operator: a AND b AND c becomes (a AND b) AND c. The
// operand argument is the parse method of the next tighter level.
ExprPtr Parser::parseWordChain(const char* word, ExprKind kind, ExprPtr (Parser::*operand)()) {
    auto left = (this->*operand)();
    while (peekWord(word)) {
        const Token& at = next();
        auto e = makeExpr(kind, at);
        e->args.push_back(std::move(left));
        e->args.push_back((this->*operand)());
        left = std::move(e);
    }
    return left;
}

ExprPtr Parser::parseOr() { return parseWordChain("or", ExprKind::Or, &Parser::parseAnd); }

ExprPtr Parser::parseAnd() { return parseWordChain("and", ExprKind::And, &Parser::parseNot); }

// NOT sits above the predicates, so NOT a = 1 negates the whole comparison. Calling itself allows
// NOT NOT.
ExprPtr Parser::parseNot() {
    if (peekWord("not")) {
        const Token& at = next();
        auto e = makeExpr(ExprKind::Not, at);
        e->args.push_back(parseNot());
        return e;
    }
    return parsePredicate();
}

// Looks without consuming. On success op holds the normalized operator and length the number of
// tokens to skip. The two-symbol forms are tested first, or a <= b would be read as < with a stray
// =. The negated spellings are mapped: !< becomes >=, !> becomes <= and != becomes <>.
bool Parser::comparisonAhead(std::string& op, std::size_t& length) const {
    const Token& a = peek();
    if (a.kind != TokenKind::Symbol) return false;
    const Token& b = peek(1);
    char c = a.text[0];
    char d = b.kind == TokenKind::Symbol ? b.text[0] : '\0';
    // Two-character operators may be written with blanks inside ("< =").
    if (c == '<' && (d == '=' || d == '>')) {
        op = d == '=' ? "<=" : "<>";
        length = 2;
        return true;
    }
    if (c == '>' && d == '=') {
        op = ">=";
        length = 2;
        return true;
    }
    if (c == '!' && d == '=') {
        op = "<>";
        length = 2;
        return true;
    }
    if (c == '!' && d == '<') {
        op = ">=";
        length = 2;
        return true;
    }
    if (c == '!' && d == '>') {
        op = "<=";
        length = 2;
        return true;
    }
    if (c == '=' || c == '<' || c == '>') {
        op = std::string(1, c);
        length = 1;
        return true;
    }
    return false;
}

// Reads one additive expression and at most one predicate on it, so comparisons do not chain: in a
// = b = c the second = stays unread.
ExprPtr Parser::parsePredicate() {
    const Token& start = peek();
    if (start.isWord("exists")) {
        next();
        auto e = makeExpr(ExprKind::Exists, start);
        expectSymbol('(');
        e->query = parseQuery();
        expectSymbol(')');
        return e;
    }
    auto left = parseAdditive();
    std::string op;
    std::size_t length = 0;
    if (comparisonAhead(op, length)) {
        const Token& at = peek();
        for (std::size_t i = 0; i < length; ++i) next();
        auto e = makeExpr(ExprKind::Compare, at);
        e->text = op;
        if (peekWord("all") || peekWord("any") || peekWord("some")) unsupported(peek(), "ALL/ANY/SOME");
        e->args.push_back(std::move(left));
        e->args.push_back(parseAdditive());
        return e;
    }
    bool negated = false;
    std::size_t save = pos_;
    // NOT is consumed only when LIKE, BETWEEN or IN follows. Any other NOT belongs to the caller.
    if (peekWord("not") && (peekWord("like", 1) || peekWord("between", 1) || peekWord("in", 1))) {
        next();
        negated = true;
    }
    const Token& at = peek();
    if (acceptWord("like")) {
        auto e = makeExpr(ExprKind::Like, at);
        e->negated = negated;
        e->args.push_back(std::move(left));
        e->args.push_back(parseAdditive());
        if (acceptWord("escape")) e->args.push_back(parseAdditive());
        // The pattern and the escape character keep their literals in the text. The tested value,
        // args[0], is skipped and may still get a slot.
        for (std::size_t i = 1; i < e->args.size(); ++i) pinExpr(*e->args[i]);
        return e;
    }
    if (acceptWord("between")) {
        auto e = makeExpr(ExprKind::Between, at);
        e->negated = negated;
        e->args.push_back(std::move(left));
        e->args.push_back(parseAdditive());
        // This AND separates the bounds. They are read as additive expressions, which stop at AND,
        // so a BETWEEN 1 AND 2 AND b = 3 is the range test followed by a second condition.
        expectWord("and");
        e->args.push_back(parseAdditive());
        return e;
    }
    if (acceptWord("in")) {
        expectSymbol('(');
        // A SELECT makes this a test against a query; otherwise args holds the tested value first
        // and then the list, which needs at least one entry.
        if (peekWord("select")) {
            auto e = makeExpr(ExprKind::InQuery, at);
            e->negated = negated;
            e->args.push_back(std::move(left));
            e->query = parseQuery();
            expectSymbol(')');
            return e;
        }
        auto e = makeExpr(ExprKind::InList, at);
        e->negated = negated;
        e->args.push_back(std::move(left));
        do {
            e->args.push_back(parseExpr());
        } while (acceptSymbol(','));
        expectSymbol(')');
        return e;
    }
    pos_ = save;
    if (peekWord("is")) {
        next();
        auto e = makeExpr(ExprKind::IsNull, at);
        // IS NULL and IS NOT NULL share one expression kind and differ in this flag.
        e->negated = acceptWord("not");
        expectWord("null");
        e->args.push_back(std::move(left));
        return e;
    }
    return left;
}

// Builds a left-leaning chain for the operators of one level: 10 - 4 - 3 becomes (10 - 4) - 3. An
// operator that is also in compoundable ends the chain when = follows it, leaving both symbols for
// the caller.
ExprPtr Parser::parseSymbolChain(std::string_view symbols, std::string_view compoundable,
                                 ExprPtr (Parser::*operand)()) {
    auto left = (this->*operand)();
    for (;;) {
        const Token& t = peek();
        if (!(t.kind == TokenKind::Symbol && t.text.size() == 1)) break;
        const char c = t.text[0];
        if (symbols.find(c) == std::string_view::npos) break;
        // "+=" and the like belong to a SET statement, not to this expression.
        if (peekSymbol('=', 1) && compoundable.find(c) != std::string_view::npos) break;
        next();
        auto e = makeExpr(ExprKind::Binary, t);
        e->text = t.text;
        e->args.push_back(std::move(left));
        e->args.push_back((this->*operand)());
        left = std::move(e);
    }
    return left;
}

// The bit operators share one level with + and -, so 1 + 2 & 3 is (1 + 2) & 3.
ExprPtr Parser::parseAdditive() { return parseSymbolChain("+-&|^", "+-", &Parser::parseMultiplicative); }

ExprPtr Parser::parseMultiplicative() { return parseSymbolChain("*/%", "*/%", &Parser::parseUnary); }

ExprPtr Parser::parseUnary() {
    DepthGuard guard(*this);
    const Token& t = peek();
    if (t.isSymbol('-') || t.isSymbol('+') || t.isSymbol('~')) {
        next();
        auto operand = parseUnary();
        if (t.isSymbol('+')) return operand;
        // A minus before a number is folded into the literal, so -5 is one literal and not an
        // operation. slotNegated tells that the token behind the slot lacks the sign. A literal
        // that already has a minus is wrapped instead, so - -5 becomes a Unary around -5 and its
        // text never starts with two minus signs.
        if (t.isSymbol('-') && operand->kind == ExprKind::Literal &&
            (operand->literal == LiteralKind::Integer || operand->literal == LiteralKind::Decimal ||
             operand->literal == LiteralKind::Float) &&
            operand->text[0] != '-') {
            operand->text = "-" + operand->text;
            operand->slotNegated = operand->literalSlot >= 0;
            operand->line = t.line;
            operand->column = t.column;
            return operand;
        }
        auto e = makeExpr(ExprKind::Unary, t);
        e->text = t.text;
        e->args.push_back(std::move(operand));
        return e;
    }
    return parsePrimary();
}

ExprPtr Parser::parsePrimary() {
    const Token& t = peek();
    switch (t.kind) {
        case TokenKind::String: {
            // The position is saved before next() moves on, because ordinals_ is indexed by token.
            std::size_t index = pos_;
            next();
            auto e = makeExpr(ExprKind::Literal, t);
            e->literal = LiteralKind::String;
            e->national = t.nationalString;
            e->text = t.text;
            if (parameterize_) {
                if (pinAll_) pinToken(index);
                else e->literalSlot = ordinals_[index];
            }
            return e;
        }
        case TokenKind::Integer:
        case TokenKind::Decimal:
        case TokenKind::Float:
        case TokenKind::Binary: {
            std::size_t index = pos_;
            next();
            auto e = makeExpr(ExprKind::Literal, t);
            if (parameterize_ && t.kind != TokenKind::Binary) {
                // Whole numbers beyond 64 bits stay in the SQL text.
                if (pinAll_ || (t.kind == TokenKind::Integer && t.text.size() > 18)) pinToken(index);
                else e->literalSlot = ordinals_[index];
            }
            e->literal = t.kind == TokenKind::Integer   ? LiteralKind::Integer
                         : t.kind == TokenKind::Decimal ? LiteralKind::Decimal
                         : t.kind == TokenKind::Float   ? LiteralKind::Float
                                                        : LiteralKind::Binary;
            e->text = t.text;
            return e;
        }
        case TokenKind::Variable: {
            next();
            auto e = makeExpr(ExprKind::Variable, t);
            e->text = t.text;
            return e;
        }
        case TokenKind::SystemVariable: {
            next();
            auto e = makeExpr(ExprKind::SystemVariable, t);
            e->text = sqldb::toLowerAscii(t.text);
            return e;
        }
        case TokenKind::Parameter: {
            next();
            auto e = makeExpr(ExprKind::Parameter, t);
            // Parameters are numbered in the order they are parsed. The rewinds in this parser do
            // not pass over a parameter; one that did would count it twice and shift all the later
            // ones.
            e->paramIndex = parameterCount_++;
            return e;
        }
        case TokenKind::Symbol: {
            if (t.isSymbol('(')) {
                next();
                if (peekWord("select") || (peekSymbol('(') && peekWord("select", 1))) {
                    auto e = makeExpr(ExprKind::Subquery, t);
                    e->query = parseQuery();
                    expectSymbol(')');
                    return e;
                }
                auto inner = parseExpr();
                expectSymbol(')');
                return inner;
            }
            // A * in the place of an operand stands for all columns or rows. Multiplication does
            // not come here, since parseMultiplicative takes its * after an operand.
            if (t.isSymbol('*')) {
                next();
                return makeExpr(ExprKind::Star, t);
            }
            syntaxError(t);
        }
        case TokenKind::Identifier:
        case TokenKind::QuotedIdentifier: {
            if (t.is(TokenKind::Identifier)) {
                std::string w = sqldb::toLowerAscii(t.text);
                if (w == "null") {
                    next();
                    return makeExpr(ExprKind::Literal, t);
                }
                if (w == "case") {
                    next();
                    return parseCase(t);
                }
                // Written without parentheses, it is turned into a call of getdate without
                // arguments, so later stages handle one function.
                if (w == "current_timestamp") {
                    next();
                    auto e = makeExpr(ExprKind::Function, t);
                    e->text = "getdate";
                    return e;
                }
                // EXISTS as an operand goes back to the predicate level; the check below would
                // otherwise read it as a function call.
                if (w == "exists") return parsePredicate();
                // Calls are recognized before reserved words are rejected, which lets LEFT(s, 2)
                // and RIGHT(s, 2) through although both words are reserved.
                if (peekSymbol('(', 1)) {
                    next();
                    return parseFunction(t, w);
                }
                if (isReserved(t)) syntaxError(t);
            }
            // A dotted name: column, t.column, t.*, or dbo.function(...)
            Name name;
            name.push_back(next().text);
            bool quotedLast = t.is(TokenKind::QuotedIdentifier);
            while (peekSymbol('.')) {
                next();
                if (peekSymbol('*')) {
                    next();
                    auto e = makeExpr(ExprKind::Star, t);
                    e->names = name;
                    return e;
                }
                // Two dots in a row mean an omitted part. An empty entry is added and the second
                // dot left for the next round, so db..t.c gives db, empty, t and c.
                if (peekSymbol('.')) {
                    name.emplace_back();
                    continue;
                }
                const Token& part = next();
                if (!part.is(TokenKind::Identifier) && !part.is(TokenKind::QuotedIdentifier)) syntaxError(part);
                quotedLast = part.is(TokenKind::QuotedIdentifier);
                name.push_back(part.text);
            }
            // A dotted name is a call when a parenthesis follows and its last part is unquoted.
            // The joined name, such as dbo.f, is passed on in lower case.
            if (peekSymbol('(') && !quotedLast && name.size() > 1) {
                std::string fname = sqldb::toLowerAscii(joinName(name));
                return parseFunction(t, fname);
            }
            if (name.size() > 4 || name.back().empty()) syntaxError(peek());
            auto e = makeExpr(ExprKind::Column, t);
            e->names = std::move(name);
            return e;
        }
        default: syntaxError(t);
    }
}

// Stores the parts in one flat list: the operand if hasOperand, then the WHEN and THEN pairs, then
// the ELSE value if hasElse. CASE x WHEN 1 THEN 'a' ELSE 'b' END gives x, 1, 'a', 'b', so both
// flags are needed to read the list back.
ExprPtr Parser::parseCase(const Token& at) {
    auto e = makeExpr(ExprKind::Case, at);
    if (!peekWord("when")) {
        e->hasOperand = true;
        e->args.push_back(parseExpr());
    }
    if (!peekWord("when")) syntaxError(peek());
    while (acceptWord("when")) {
        e->args.push_back(parseExpr());
        expectWord("then");
        e->args.push_back(parseExpr());
    }
    if (acceptWord("else")) {
        e->hasElse = true;
        e->args.push_back(parseExpr());
    }
    expectWord("end");
    return e;
}

// The name arrives in lower case and with its dots. CAST, CONVERT, date functions and calls
// without arguments each return early; everything else goes through the general argument loop.
ExprPtr Parser::parseFunction(const Token& at, std::string name) {
    expectSymbol('(');
    if (name == "cast") {
        auto e = makeExpr(ExprKind::Cast, at);
        e->args.push_back(parseExpr());
        expectWord("as");
        e->type = parseTypeName();
        expectSymbol(')');
        return e;
    }
    if (name == "convert" || name == "try_convert") {
        if (name == "try_convert") unsupported(at, "TRY_CONVERT");
        auto e = makeExpr(ExprKind::Cast, at);
        e->type = parseTypeName();
        expectSymbol(',');
        e->args.push_back(parseExpr());
        if (acceptSymbol(',')) {
            e->args.push_back(parseExpr());
            // The style number selects a format and is kept in the text. The expression kind is
            // Cast, as for CAST, and e->text holding convert tells the two apart.
            pinExpr(*e->args.back());
        }
        expectSymbol(')');
        e->text = "convert";
        return e;
    }
    auto e = makeExpr(ExprKind::Function, at);
    e->text = name;
    if (name == "object_id" && peek().is(TokenKind::String)) {
        // object_id('Catalog..Table') needs that catalogue attached before the batch runs.
        Name parts(1);
        // Splits the name at the dots and drops the brackets: '[Db]..[T]' gives Db, empty and T,
        // and noteName then records Db. The string token is only looked at; the argument loop
        // below still parses it.
        for (char c : peek().text) {
            if (c == '.') parts.emplace_back();
            else if (c != '[' && c != ']') parts.back() += c;
        }
        if (parts.size() >= 3 && !parts.back().empty()) noteName(parts);
    }
    // The schema prefix is removed for the lookup, while e->text keeps the name as written, in
    // lower case.
    std::string bare = name.rfind("dbo.", 0) == 0 ? name.substr(4) : name;
    const BuiltinFunction* builtin = findBuiltin(bare);
    // The first argument of these functions is a date part such as day, not a value; parseExpr
    // would make it a column. It goes into names, and the remaining arguments into args. Pinning
    // matters when it is written as a string.
    if (builtin && builtin->datePartFirst) {
        pinToken(pos_);
        const Token& part = next();
        if (part.is(TokenKind::Identifier) || part.is(TokenKind::String))
            e->names.push_back(sqldb::toLowerAscii(part.text));
        else syntaxError(part);
        while (acceptSymbol(',')) e->args.push_back(parseExpr());
        expectSymbol(')');
        return e;
    }
    // An empty argument list has to be caught before the loop, which insists on at least one
    // expression.
    if (acceptSymbol(')')) {
        if (peekWord("over")) parseOver(*e);
        else if (bare == "row_number") windowRequired(*e);
        return e;
    }
    if (acceptWord("distinct")) e->distinct = true;
    else acceptWord("all");
    do {
        if (peekSymbol('*')) {
            e->args.push_back(makeExpr(ExprKind::Star, next()));
        } else {
            e->args.push_back(parseExpr());
        }
    } while (acceptSymbol(','));
    expectSymbol(')');
    if (peekWord("over")) parseOver(*e);
    else if (bare == "row_number") windowRequired(*e);
    if (peekWord("within")) unsupported(peek(), "WITHIN GROUP");
    if (name == "object_id" && !e->args.empty()) pinExpr(*e->args[0]);
    return e;
}

// Serves two cases: ROW_NUMBER without OVER, and ROW_NUMBER whose OVER has no ORDER BY.
void Parser::windowRequired(const Expr& e) const {
    throw DbError(ErrorCode::Syntax, "The function 'row_number' must have an OVER clause with ORDER BY.", 4112, e.line,
                  e.column);
}

// The windows both backends number and total alike: ROW_NUMBER() over its
// order, and SUM() over a partition, its running total in an order (by peers
// or, with ROWS UNBOUNDED PRECEDING, by rows). Anything else is refused
// rather than given a meaning of its own.
void Parser::parseOver(Expr& e) {
    const Token& over = next();
    std::string bare = e.text.rfind("dbo.", 0) == 0 ? e.text.substr(4) : e.text;
    const bool numbering = bare == "row_number";
    if (!numbering && bare != "sum") unsupported(over, sqldb::toUpperAscii(bare) + "() OVER (...)");
    if (numbering && !e.args.empty())
        throw DbError(ErrorCode::Syntax, "The row_number function requires 0 argument(s).", 174, e.line, e.column);
    if (e.distinct)
        throw DbError(ErrorCode::Syntax, "Use of DISTINCT is not allowed with the OVER clause.", 10759, over.line,
                      over.column);
    expectSymbol('(');
    auto window = std::make_shared<WindowSpec>();
    if (acceptWord("partition")) {
        expectWord("by");
        do window->partitionBy.push_back(parseExpr());
        while (acceptSymbol(','));
    }
    if (acceptWord("order")) {
        expectWord("by");
        do {
            OrderItem item;
            const Token& at = peek();
            item.expr = parseExpr();
            // A constant would leave the order open, so it is rejected. That includes -1, because
            // parseUnary folds the sign into the literal.
            if (item.expr->kind == ExprKind::Literal)
                throw DbError(ErrorCode::Syntax,
                              "Windowed functions, aggregates and NEXT VALUE FOR functions do not support constants "
                              "as ORDER BY clause expressions.",
                              5309, at.line, at.column);
            if (acceptWord("desc")) item.descending = true;
            else acceptWord("asc");
            window->orderBy.push_back(std::move(item));
        } while (acceptSymbol(','));
    }
    if (peekWord("rows") || peekWord("range")) {
        const Token& frame = next();
        if (numbering)
            throw DbError(ErrorCode::Syntax, "The function 'row_number' may not have a window frame.", 10752,
                          frame.line, frame.column);
        if (window->orderBy.empty())
            throw DbError(ErrorCode::Syntax, "The window frame needs an ORDER BY in the OVER clause.", 10756,
                          frame.line, frame.column);
        const bool rows = frame.isWord("rows");
        const bool between = acceptWord("between");
        // known stays true along the accepted forms only: UNBOUNDED PRECEDING alone, or BETWEEN it
        // AND CURRENT ROW, or with ROWS also AND n PRECEDING. Any miss on the way turns it false
        // and ends in the error below.
        bool known = acceptWord("unbounded") && acceptWord("preceding");
        if (known && between && acceptWord("and")) {
            if (rows && peek().is(TokenKind::Integer) && peekWord("preceding", 1)) {
                // The frame's end is part of the statement, not a value bound to it.
                pinToken(pos_);
                const Token& n = next();
                next();
                window->rowsEndBefore = std::atoi(n.text.c_str());
                // Numbers of up to nine digits fit an int; longer ones are refused, and so is 0.
                // For 3 PRECEDING, rowsEndBefore is 3.
                if (n.text.size() > 9 || window->rowsEndBefore <= 0) known = false;
            } else {
                known = acceptWord("current") && acceptWord("row");
            }
        } else if (between) {
            known = false;
        }
        if (!known)
            unsupported(frame,
                        "a window frame other than UNBOUNDED PRECEDING to the current row or to n rows before it");
        window->rowsFrame = rows;
    }
    expectSymbol(')');
    if (numbering && window->orderBy.empty()) windowRequired(e);
    // Attached last, after every check has passed. callsWindow looks at this field to find
    // windowed expressions.
    e.over = std::move(window);
}

}  // namespace tsql
