/*
 * Tests the enumeration on made-up adapters and then the built library through its exports.
 * FakeInterfaceTree makes the folders that decide which adapters are listed and in what order, and
 * FakeQueries holds the addresses they answer with, so these tests do not depend on the machine's
 * network. The library test does, so it accepts an address or a refusal and checks only the form
 * of the answer and the bytes written.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <map>
#include <string_view>

#include "AdapterEnumeration.h"

namespace fs = std::filesystem;
using NicAddress::AdapterQueries;

namespace {

// An interface tree laid out like /sys/class/net, in a fresh folder.
class FakeInterfaceTree {
public:
    FakeInterfaceTree() {
        // The process id keeps test processes running side by side apart, the counter the trees
        // within one process.
        root_ = fs::temp_directory_path() / ("nic-tree-" + std::to_string(::getpid()) + "-" + std::to_string(next_++));
        // Clears what an earlier process with the same id may have left.
        fs::remove_all(root_);
        fs::create_directories(root_ / "net");
        fs::create_directories(root_ / "devices");
    }
    ~FakeInterfaceTree() { fs::remove_all(root_); }

    // hardware: with a "device" link, as a bus device has.
    void add(const std::string& name, int ifindex, int type, bool hardware) {
        fs::path folder = root_ / "net" / name;
        fs::create_directories(folder);
        std::ofstream(folder / "ifindex") << ifindex << "\n";
        std::ofstream(folder / "type") << type << "\n";
        if (hardware) {
            // The link's target is made first: the listing follows the link, and one that leads
            // nowhere would count as no device.
            fs::create_directories(root_ / "devices" / name);
            fs::create_directory_symlink(root_ / "devices" / name, folder / "device");
        }
    }
    fs::path list() const { return root_ / "net"; }

private:
    static inline int next_ = 0;
    fs::path root_;
};

using Address = std::vector<uint8_t>;

// Answers from two maps that a test fills by adapter name. A name left out of a map stands for an
// adapter that refuses that query.
class FakeQueries : public AdapterQueries {
public:
    std::map<std::string, Address> current, permanent;
    // Only currentAddress records here. As it is the first question put to an adapter, the list
    // shows which adapters were reached and in what order.
    std::vector<std::string> asked;

    std::optional<Address> currentAddress(const std::string& adapter) override {
        asked.push_back(adapter);
        return answer(current, adapter);
    }
    std::optional<Address> permanentAddress(const std::string& adapter) override { return answer(permanent, adapter); }

private:
    static std::optional<Address> answer(const std::map<std::string, Address>& from, const std::string& adapter) {
        auto found = from.find(adapter);
        if (found == from.end()) return std::nullopt;
        return found->second;
    }
};

// The three addresses differ, so the text expected tells which adapter and which of its addresses
// was reported. Bytes such as 0x00 and 0x02 also need their leading zero.
const Address burnt{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
const Address changed{0x02, 0xab, 0xcd, 0xef, 0x01, 0x23};
const Address other{0x9c, 0xeb, 0xe8, 0x00, 0x00, 0x07};

}  // namespace

TEST(NicAddressEnumeration, ReportsTheFirstCountedHardwareAdapterOrNone) {
    struct Adapter {
        std::string name;
        int ifindex, type;
        bool hardware;
        // An empty optional makes that query fail.
        std::optional<Address> current, permanent;
    };
    struct Case {
        const char* what;
        std::vector<Adapter> adapters;
        std::optional<std::string> expected;
    };
    // In the second case lo and br0 have no device link and drop out, though br0 has type 1. Of
    // the two left, enp9s0 with index 3 goes before eno1 with index 7, although eno1 comes first
    // by name, so the text is that of enp9s0.
    const std::vector<Case> cases = {
        {"current address changed from the permanent one", {{"eth0", 2, 1, true, changed, burnt}}, "02-AB-CD-EF-01-23"},
        {"ifindex order, not name order; software adapters passed over",
         {{"lo", 1, 772, false, burnt, burnt},
          {"br0", 2, 1, false, burnt, burnt},
          {"enp9s0", 3, 1, true, other, other},
          {"eno1", 7, 1, true, burnt, burnt}},
         "9C-EB-E8-00-00-07"},
        {"only software adapters",
         {{"lo", 1, 772, false, burnt, burnt}, {"veth1", 4, 1, false, burnt, burnt}},
         std::nullopt},
        {"a hardware adapter of another link type", {{"ib0", 2, 32, true, burnt, burnt}}, std::nullopt},
        {"every permanent query fails",
         {{"eth0", 2, 1, true, burnt, std::nullopt}, {"eth1", 3, 1, true, other, std::nullopt}},
         std::nullopt},
        {"an adapter answering only the current address is not counted",
         {{"eth0", 2, 1, true, changed, std::nullopt}, {"eth1", 3, 1, true, other, burnt}},
         "9C-EB-E8-00-00-07"},
        {"an adapter answering neither is passed over",
         {{"eth0", 2, 1, true, std::nullopt, std::nullopt}, {"wlan0", 3, 1, true, burnt, burnt}},
         "00-1A-2B-3C-4D-5E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New for each case, so adapters and answers of one do not carry over to the next.
        FakeInterfaceTree tree;
        FakeQueries queries;
        for (const auto& a : c.adapters) {
            tree.add(a.name, a.ifindex, a.type, a.hardware);
            if (a.current) queries.current[a.name] = *a.current;
            if (a.permanent) queries.permanent[a.name] = *a.permanent;
        }
        EXPECT_EQ(NicAddress::firstAdapterAddressText(tree.list(), queries), c.expected);
    }
}

TEST(NicAddressEnumeration, FillsAtMostTheTableAndKeepsSixBytesOfAnAnswer) {
    FakeInterfaceTree tree;
    FakeQueries queries;
    // One adapter more than the table holds. The current address has eight bytes, of which the
    // sixth is the adapter's number and the last two must be dropped; the permanent one has only
    // two.
    for (int i = 0; i < 4; ++i) {
        std::string name = "eth" + std::to_string(i);
        tree.add(name, 10 + i, 1, true);
        queries.current[name] = Address{1, 2, 3, 4, 5, static_cast<uint8_t>(i), 0xff, 0xff};
        queries.permanent[name] = Address{9, 9};
    }
    std::array<NicAddress::AdapterAddressEntry, 3> table{};
    EXPECT_EQ(NicAddress::EnumAdapterAddresses(table, tree.list(), queries), 3);
    // eth3 is missing because the walk ends once the table is full.
    EXPECT_EQ(queries.asked, (std::vector<std::string>{"eth0", "eth1", "eth2"}));
    EXPECT_EQ(table[2].current, (std::array<uint8_t, 6>{1, 2, 3, 4, 5, 2}));
    // The four bytes not answered keep the zeros the table started with.
    EXPECT_EQ(table[2].permanent, (std::array<uint8_t, 6>{9, 9, 0, 0, 0, 0}));

    EXPECT_EQ(NicAddress::EnumAdapterAddresses(table, tree.list() / "missing", queries), -1);
}

namespace {

// Holds the library open for its lifetime. Functions taken from it must not be called after it is
// destroyed.
class LoadedLibrary {
public:
    // RTLD_NOW resolves the library's symbols at loading, so a missing one fails here and not at a
    // later call. RTLD_LOCAL keeps its names out of the lookups of libraries loaded afterwards.
    LoadedLibrary() : handle_(::dlopen(NIC_ADDRESS_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary() {
        if (handle_) ::dlclose(handle_);
    }
    void* handle() const { return handle_; }
    // F is a function type such as int32_t(char*). dlsym returns a bare address, so nothing checks
    // that F fits the function; a name not found gives null.
    template <class F>
    F* symbol(const char* name) const {
        return reinterpret_cast<F*>(::dlsym(handle_, name));
    }

private:
    void* handle_;
};

// Six pairs of capital hexadecimal digits joined by '-' ("00-1A-2B-3C-4D-5E").
bool isAdapterAddress(std::string_view text) {
    if (text.size() != 17) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool hexDigit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        // Positions 2, 5, 8, 11 and 14 must hold a dash and the other twelve a digit. Lower case
        // letters are refused.
        if (i % 3 == 2 ? c != '-' : !hexDigit) return false;
    }
    return true;
}

}  // namespace

TEST(NicAddressLibrary, ExportsAnswerThroughDlopen) {
    LoadedLibrary library;
    // Ends the test if loading failed, since a lookup on a null handle would say nothing about
    // this library.
    ASSERT_NE(library.handle(), nullptr) << ::dlerror();
    auto* getAddress = library.symbol<int32_t(char*)>("GET_WDK_MacAddress");
    auto* add = library.symbol<int32_t(int32_t, int32_t)>("Add");
    ASSERT_NE(getAddress, nullptr);
    ASSERT_NE(add, nullptr);

    // On this machine: the address of its first hardware adapter, or -1.
    char buffer[24];
    // The buffer is six bytes longer than needed and filled with a character no address contains,
    // so each byte written shows.
    std::memset(buffer, '#', sizeof buffer);
    int32_t answer = getAddress(buffer);
    if (answer == 0) {
        EXPECT_TRUE(isAdapterAddress(buffer)) << buffer;
        EXPECT_EQ(buffer[17], '\0');
        EXPECT_EQ(buffer[18], '#') << "wrote past the 18 bytes";
    } else {
        EXPECT_EQ(answer, -1);
        // A refusal must leave all 24 bytes untouched.
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '#'));
    }
    EXPECT_EQ(getAddress(nullptr), -1);

    // The sum 2147483648 is one past the largest value and wraps to the smallest; the next line
    // crosses the same edge downwards.
    EXPECT_EQ(add(2147483647, 1), INT_MIN);
    EXPECT_EQ(add(INT_MIN, -1), INT_MAX);
    EXPECT_EQ(add(-5, 3), -2);
}
