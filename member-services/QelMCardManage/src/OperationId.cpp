#include "QelMCardManage/OperationId.h"

#include <pthread.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "automation/Error.h"
#include "host/AccountSet.h"

namespace QelMCardManage {

namespace {

// Forks of this process seen by its child: a child's first identifier
// fetches bytes of its own (asking the process id at every identifier would
// cost a system call, the one the block saves).
std::atomic<unsigned> operationIdForks{0};
void countOperationIdFork() { operationIdForks.fetch_add(1, std::memory_order_relaxed); }

// Bytes straight from the system, fetched a block at a time for this thread
// and used once each. A process started by fork fetches its own before its
// first identifier: it never takes the bytes its parent has yet to use.
class RandomBytes {
public:
    // Fills `into` with bytes the system draws. An interrupted or not yet
    // ready call is asked again; any other failure (no such call, a bad
    // argument) would fail the same way for ever and is raised.
    static void fromSystem(unsigned char* into, size_t count) {
        size_t got = 0;
        while (got < count) {
            const ssize_t n = ::getrandom(into + got, count - got, 0);
            if (n > 0) {
                got += static_cast<size_t>(n);
                continue;
            }
            const int failure = n < 0 ? errno : EIO;
            if (failure == EINTR || failure == EAGAIN) continue;
            automation::raise(automation::err::DeviceIOError, "QelMCardManage.NewOperationId",
                              std::string("getrandom: ") + std::strerror(failure));
        }
    }

    // `count` unused bytes of this thread's block.
    static void take(unsigned char* into, size_t count) {
        static const bool forksCounted = ::pthread_atfork(nullptr, nullptr, countOperationIdFork) == 0;
        if (!forksCounted) {
            fromSystem(into, count);
            return;
        }
        thread_local RandomBytes block;
        block.copy(into, count);
    }

private:
    void copy(unsigned char* into, size_t count) {
        const unsigned forks = operationIdForks.load(std::memory_order_relaxed);
        if (forks_ != forks) {
            forks_ = forks;
            used_ = bytes_.size();
        }
        if (bytes_.size() - used_ < count) {
            fromSystem(bytes_.data(), bytes_.size());
            used_ = 0;
        }
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(used_), count, into);
        used_ += count;
    }

    unsigned forks_ = 0;
    std::array<unsigned char, 1000> bytes_{};
    size_t used_ = 1000;
};

constexpr std::string_view kRecordOperation =
    "insert into T_Pos_VipOperation (FOperationID, FBranchNo, FOperDate) values (?, ?, getdate())";

}  // namespace

std::string NewOperationId() {
    // The time in milliseconds first, so that the identifiers of one shop
    // follow each other in the key of the operations' table (each new row
    // goes to its last page, not to a page anywhere in it); then 80 bits
    // from the system for every identifier: processes started by fork share
    // no generator state that could repeat one.
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::array<unsigned char, 16> bytes{};
    for (int i = 0; i < 6; ++i) bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(now >> (8 * (5 - i)));
    RandomBytes::take(bytes.data() + 6, bytes.size() - 6);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text(bytes.size() * 2, '0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        text[2 * i] = kHex[bytes[i] >> 4];
        text[2 * i + 1] = kHex[bytes[i] & 15];
    }
    return text;
}

void RecordOperation(ado::Connection& connection, const std::string& operationId) {
    host::runSql(connection, kRecordOperation, {sqldb::Value(operationId), sqldb::Value(GetBranchNum())});
}

void RecordOperation(ado::Connection& connection, const std::string& operationId, std::string_view statements,
                     const std::vector<sqldb::Value>& parameters) {
    // Joined on the statements' first line: an error in them names the same
    // line as when they run alone.
    std::string text;
    text.reserve(kRecordOperation.size() + 1 + statements.size());
    text.append(kRecordOperation).append(" ").append(statements);
    std::vector<sqldb::Value> values;
    values.reserve(2 + parameters.size());
    values.emplace_back(operationId);
    values.emplace_back(GetBranchNum());
    values.insert(values.end(), parameters.begin(), parameters.end());
    host::runSql(connection, text, values);
}

bool OperationRecorded(ado::Connection& connection, const std::string& operationId) {
    auto value = host::firstValue(connection, "select count(*) from T_Pos_VipOperation where FOperationID = ?",
                                  {sqldb::Value(operationId)});
    return value && !value->isNull() && value->toInteger() > 0;
}

bool OperationSaved(const std::string& operationId) {
    return OperationRecorded(*host::AccountSet::open(GetPropsString()), operationId);
}

}  // namespace QelMCardManage
