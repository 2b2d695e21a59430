#pragma once
// Recursive-descent parser of T-SQL batches. Statements need no separators:
// an expression ends where the grammar cannot continue it, and the next
// statement starts there. Constructs outside the supported set are refused
// with an error naming them and their position.

#include <memory>
#include <string_view>
#include <vector>

#include "Ast.h"
#include "Token.h"

namespace tsql {

class Parser {
public:
    explicit Parser(std::string_view text);
    // From tokens already made. With parameterizeLiterals, literals become
    // parameters of the generated SQL (see literalOrdinals) except where the SQL
    // depends on their value; those are listed in Program::pinnedLiterals.
    Parser(std::vector<Token> tokens, bool parameterizeLiterals);

    // The literal tokens that parameterization numbers, in order: strings and numbers.
    static bool isParameterizableLiteral(const Token& t);

    // Throws sqldb::DbError (Syntax or Unsupported) with line and column.
    std::unique_ptr<Program> parseProgram();
    // One expression and nothing else (used by tests and tools).
    ExprPtr parseStandaloneExpression();

private:
    // tokens
    const Token& peek(std::size_t k = 0) const;
    const Token& next();
    bool atEnd() const { return peek().is(TokenKind::End); }
    bool peekWord(const char* word, std::size_t k = 0) const { return peek(k).isWord(word); }
    bool acceptWord(const char* word);
    void expectWord(const char* word);
    bool peekSymbol(char c, std::size_t k = 0) const { return peek(k).isSymbol(c); }
    bool acceptSymbol(char c);
    void expectSymbol(char c);
    bool isReserved(const Token& t) const;
    bool startsStatement(const Token& t) const;
    [[noreturn]] void syntaxError(const Token& t) const;
    [[noreturn]] void unsupported(const Token& t, const std::string& construct) const;
    template <typename T>
    std::unique_ptr<T> make(const Token& at) const {
        auto p = std::make_unique<T>();
        p->line = at.line;
        p->column = at.column;
        return p;
    }

    // statements
    StmtPtr parseStatement();
    StmtPtr parseSelectStatement();
    StmtPtr parseInsert();
    StmtPtr parseUpdate();
    StmtPtr parseDelete();
    StmtPtr parseMerge();
    StmtPtr parseCreate();
    StmtPtr parseCreateTable(const Token& at);
    StmtPtr parseDrop();
    StmtPtr parseAlter();
    StmtPtr parseDeclare();
    StmtPtr parseSet();
    StmtPtr parseIf();
    StmtPtr parseWhile();
    StmtPtr parseBegin();
    StmtPtr parseFetch();
    StmtPtr parseExec();
    StmtPtr parseTransactionEnd(StmtKind kind);
    StmtPtr parseRaiserror();
    ColumnDef parseColumnDef();
    bool parseTableConstraint(TableConstraint& out);
    std::vector<std::string> parseColumnList(bool allowOrder);
    TypeName parseTypeName();

    // queries
    std::shared_ptr<Query> parseQuery();
    void parseSelectCore(SelectCore& core);
    SelectItem parseSelectItem();
    std::vector<TableRefPtr> parseFromList();
    TableRefPtr parseTableRef();
    TableRefPtr parseTableFactor();
    void skipTableHints();
    std::string parseAlias(bool forTable);
    Name parseName();

    // expressions
    struct DepthGuard {
        Parser& p;
        explicit DepthGuard(Parser& parser);
        ~DepthGuard() { --p.depth_; }
    };
    ExprPtr parseExpr();
    ExprPtr parseOr();
    ExprPtr parseAnd();
    ExprPtr parseNot();
    ExprPtr parsePredicate();
    ExprPtr parseAdditive();
    ExprPtr parseMultiplicative();
    ExprPtr parseUnary();
    ExprPtr parsePrimary();
    ExprPtr parseCase(const Token& at);
    ExprPtr parseFunction(const Token& at, std::string name);
    void parseOver(Expr& e);
    [[noreturn]] void windowRequired(const Expr& e) const;
    ExprPtr makeExpr(ExprKind kind, const Token& at) const;
    // One level of left-associative operators: operands read by `operand`,
    // joined by the keyword `word` ...
    ExprPtr parseWordChain(const char* word, ExprKind kind, ExprPtr (Parser::*operand)());
    // ... or by one of the one-character `symbols`; those of `compoundable`
    // stop the chain before "=" ("+=" belongs to a SET statement).
    ExprPtr parseSymbolChain(std::string_view symbols, std::string_view compoundable, ExprPtr (Parser::*operand)());
    bool comparisonAhead(std::string& op, std::size_t& length) const;

    // program bookkeeping
    void noteTarget(const Name& name, const std::vector<TableRefPtr>* from);
    void noteName(const Name& name);

    // literals bound as parameters
    void pinToken(std::size_t tokenIndex);
    void pinExpr(Expr& e);

    std::vector<Token> tokens_;
    std::vector<int> ordinals_;  // literal ordinal of each token, -1 for others
    bool parameterize_ = false;
    bool pinAll_ = false;  // inside a definition: every literal is part of it
    std::size_t pos_ = 0;
    Program* program_ = nullptr;
    int parameterCount_ = 0;
    int depth_ = 0;  // nesting of expressions, queries and blocks
};

}  // namespace tsql
