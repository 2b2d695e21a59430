#pragma once
// What the engine keeps per connection: the catalogue cache, parsed texts,
// SET options, @@ variables and open cursors.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Ast.h"
#include "Catalog.h"
#include "sqldb/DbConnection.h"
#include "sqldb/ResultSet.h"
#include "sqldb/TextKeyedMap.h"

namespace tsql {

struct CursorState {
    std::shared_ptr<Program> program;  // keeps the declaration alive
    const DeclareCursorStmt* declaration = nullptr;
    bool open = false;
    sqldb::ResultSet rows;
    std::vector<sqldb::TypeInfo> types;
    long long position = -1;  // current row, 0-based; -1 before the first
    std::uint64_t declaredByRun = 0;
};

// Parsed texts by their shape: the text with its literals masked. A program
// serves every text of that shape whose pinned literals (those the SQL depends
// on by value) are the same. Bounded by count and by the length of the shapes
// kept (a program with its plans and prepared statements takes memory in
// proportion to its text): long batches that never come back in the same
// shape (a list of values of varying length) cannot fill memory with
// programs nobody runs again.
class ProgramCache {
public:
    static constexpr std::size_t kShapeBytes = std::size_t(1) << 20;
    explicit ProgramCache(std::size_t capacity = 256, std::size_t maxBytes = kShapeBytes)
        : capacity_(capacity), maxBytes_(maxBytes) {}
    std::size_t size() const { return map_.size(); }
    std::size_t bytes() const { return bytes_; }
    std::shared_ptr<Program> find(const std::string& shape, const std::vector<std::string>& literals);
    void put(const std::string& shape, std::shared_ptr<Program> program);

private:
    struct Entry {
        std::vector<std::shared_ptr<Program>> programs;
        std::list<std::string>::iterator order;
    };
    std::size_t capacity_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    std::list<std::string> lru_;
    std::unordered_map<std::string, Entry> map_;
};

// The last texts run, exactly as written, with their program and literal
// values: a text run again needs no tokenizing at all. Bounded by count and
// by the length of the texts kept, as ProgramCache (an entry keeps its
// program alive).
class TextCache {
public:
    struct Entry {
        std::shared_ptr<Program> program;
        // Shared with each run of the text: a run holds them while a nested
        // text may push the entry out.
        std::shared_ptr<const std::vector<sqldb::Value>> literals;
    };
    static constexpr std::size_t kTextBytes = std::size_t(1) << 20;
    explicit TextCache(std::size_t capacity = 64, std::size_t maxBytes = kTextBytes)
        : capacity_(capacity), maxBytes_(maxBytes) {}
    const Entry* find(std::string_view text);
    void put(std::string_view text, Entry entry);
    void clear() {
        map_.clear();
        lru_.clear();
        bytes_ = 0;
    }
    std::size_t size() const { return map_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    struct Slot {
        Entry entry;
        std::list<std::string>::iterator order;
    };
    std::size_t capacity_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    std::list<std::string> lru_;
    sqldb::TextKeyedMap<Slot> map_;
};

class Dialect;

class Session : public sqldb::SessionExtension {
public:
    Session(std::unique_ptr<CatalogSource> source, Dialect& dialect) : catalog(std::move(source)), dialect(dialect) {}

    Catalog catalog;
    Dialect& dialect;  // the SQL this connection's backend speaks
    ProgramCache programs;
    TextCache texts;
    bool noCount = false;
    bool xactAbort = false;
    sqldb::Value identity;
    long long rowCount = 0;
    int fetchStatus = -1;
    std::unordered_map<std::string, CursorState> cursors;  // by lower-case name
    std::uint64_t runCounter = 0;

    // The flag a SET option sets, or none for an option the engine takes and
    // ignores (the isolation level, DATEFORMAT ...): in one place, so that
    // running a SET and asking whether it would change anything agree.
    bool* flagSetBy(const SetOptionStmt& option) {
        if (option.option == "nocount") return &noCount;
        if (option.option == "xact_abort") return &xactAbort;
        return nullptr;
    }
    // Whether a text of settings only would leave the session as it is (a
    // middle tier sets the same options before each of its queries).
    bool leftAsItIsBy(const Program& settings) {
        for (const auto& s : settings.statements) {
            if (s->kind == StmtKind::Noop) continue;
            if (s->kind != StmtKind::SetOption) return false;
            const auto& option = static_cast<const SetOptionStmt&>(*s);
            if (const bool* flag = flagSetBy(option); flag && *flag != option.on) return false;
        }
        return true;
    }
};

}  // namespace tsql
