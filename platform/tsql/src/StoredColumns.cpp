/*
 * Gives each written column a lasting number, growing a table that the inline storedColumnByNumber
 * in the header reads without a lock. Writers serialise on one mutex; a column goes into its chunk
 * first, and the raised count then makes it visible.
 */
#include "StoredColumns.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "sqldb/DbError.h"

namespace tsql {

// Left to the end of the process: a statement may check a value while the
// process ends.
namespace storedcolumns {
constinit std::array<std::atomic<Chunk*>, kChunks> chunks{};
constinit std::atomic<int> count{0};
}  // namespace storedcolumns

namespace {

using storedcolumns::Chunk;
using storedcolumns::chunks;
using storedcolumns::count;
using storedcolumns::kChunk;
using storedcolumns::kChunks;

// The numbers given, taken by the planner only.
struct Numbers {
    std::mutex mutex;
    std::unordered_map<std::string, int> byKey;
};

Numbers& numbers() {
    static Numbers* n = new Numbers;
    return *n;
}

// The newlines keep apart names that would run together, such as "a" + "bc" and "ab" + "c".
std::string keyOf(const sqldb::StoredColumn& c) { return c.table + '\n' + c.column + '\n' + c.type.sqlName(); }

}  // namespace

int storedColumnNumber(const sqldb::StoredColumn& column) {
    Numbers& given = numbers();
    std::lock_guard lock(given.mutex);
    // The next free number is only a proposal: a key already present keeps its own.
    const auto [it, added] = given.byKey.try_emplace(keyOf(column), count.load(std::memory_order_relaxed));
    if (!added) return it->second;
    const int n = it->second;
    if (n >= kChunk * kChunks) {
        // Without this, a repeated call would find the key and return a number past the table.
        given.byKey.erase(it);
        throw sqldb::DbError(sqldb::ErrorCode::Other, "Too many columns are written in this process to check them.");
    }
    auto& slot = chunks[static_cast<std::size_t>(n / kChunk)];
    Chunk* chunk = slot.load(std::memory_order_relaxed);
    if (!chunk) {
        chunk = new Chunk;
        slot.store(chunk, std::memory_order_release);
    }
    (*chunk)[static_cast<std::size_t>(n % kChunk)] = column;
    // Pairs with the reader's acquire load: whoever sees n + 1 also sees the chunk pointer and the
    // column, which is why the pointer can be loaded relaxed.
    count.store(n + 1, std::memory_order_release);
    return n;
}

}  // namespace tsql
