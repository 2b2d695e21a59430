/*
 * Runs a real object server on a thread of the test process and talks to it through its socket.
 * Some tests go through RemoteObject, as a program would; others send requests or raw bytes on a
 * connection of their own, to see replies that RemoteObject would turn into exceptions. The
 * fixture starts the server before each test and stops it afterwards, and a test may stop and
 * restart it in between. Because both sides share one process, a global count shows whether the
 * served objects are released.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>

#include "automation/ClassInfo.h"
#include "automation/ErrorNumberOf.h"
#include "automation/Registry.h"
#include "lumo/Dictionary.h"
#include "remoting/LocalSocket.h"
#include "remoting/Messages.h"
#include "remoting/ObjectServer.h"
#include "remoting/RemoteObject.h"
#include "remoting/WireFormat.h"
#include "system/TemporarySettings.h"

namespace {

using automation::Variant;

// Atomic because the served objects come and go while the server runs on its own thread, and the
// test reads the count from another.
std::atomic<int> liveCounters{0};

// What the server serves in these tests.
class Counter : public automation::Object {
public:
    Counter() { ++liveCounters; }
    ~Counter() override { --liveCounters; }
    // Returns the new total, not the amount added, so a series of calls shows that the object
    // keeps its state between requests.
    int32_t add(int32_t n) { return total_ += n; }
    int32_t total() const { return total_; }
    void setTotal(int32_t v) { total_ = v; }
    void swap(Variant& a, Variant& b) { std::swap(a, b); }
    void fill(const std::shared_ptr<lumo::Dictionary>& d) { d->setItem("Filled", Variant(total_)); }
    // A number, a source and a text outside ASCII, so a test can tell whether all three cross
    // unchanged.
    void fail() { automation::raise(1234, "Counter.Fail", "失败了"); }
    // Calls itself late-bound with what it is given, as a number.
    int32_t addWithin(const Variant& n) {
        // The span needs a Variant that may be written to, and n is const.
        Variant arg = n;
        return invokeByName("Add", automation::CallType::Method, std::span<Variant>(&arg, 1)).toLong();
    }
    // Returns an object of a class that no codec handles, so the call itself succeeds and sending
    // its result fails.
    automation::ObjectPtr window() { return std::make_shared<Counter>(); }

    const automation::ClassInfo& classInfo() const override {
        static const automation::ClassInfo info = automation::ClassInfo::build<Counter>("Counter", [](auto& c) {
            // As the default member, Total also answers a call made with DispIdValue, for which
            // RemoteObject sends no member name.
            c.property("Total", &Counter::total, &Counter::setTotal).asDefault();
            c.method("Add", &Counter::add);
            c.method("Swap", &Counter::swap);
            c.method("Fill", &Counter::fill);
            c.method("Fail", &Counter::fail);
            c.method("AddWithin", &Counter::addWithin);
            c.method("Window", &Counter::window);
        });
        return info;
    }

private:
    int32_t total_ = 0;
};

// Registers two classes but has the server offer only one, so that a test can ask for a class that
// exists and is still not served. The registrations are overrides held by the fixture.
class Remoting : public ::testing::Test {
protected:
    Remoting() {
        overrides.add("RemotingTest.Counter", [] { return std::make_shared<Counter>(); });
        overrides.add("RemotingTest.NotServed", [] { return std::make_shared<Counter>(); });
        start();
    }
    ~Remoting() override { finish(); }
    void start() {
        // The server is constructed on the test's thread, and its constructor already claims the
        // socket path. A client can therefore connect as soon as start() returns, even if run()
        // has not begun yet.
        server = std::make_unique<remoting::ObjectServer>(path, std::vector<std::string>{"RemotingTest.Counter"});
        serving = std::thread([this] { server->run(); });
    }
    // Does nothing when the server is already gone, so a test may call it and leave the destructor
    // to call it again. The order is fixed: run() must be told to end before the join, and the
    // server must outlive the thread that uses it.
    void finish() {
        if (!server) return;
        server->stop();
        serving.join();
        server.reset();
    }
    automation::ObjectPtr remote() { return remoting::RemoteObject::create(path, "RemotingTest.Counter"); }

    // Declared before path, whose initial value is built from it; members are initialised in the
    // order of their declaration.
    sys::TemporarySettings folder;
    std::string path = (folder.folder() / "svc" / "objects.sock").string();
    automation::Registry::Override overrides;
    std::unique_ptr<remoting::ObjectServer> server;
    std::thread serving;
};

TEST_F(Remoting, CallsTheServedObjectLateBound) {
    auto counter = remote();
    EXPECT_EQ(counter->call("Add", 5).toLong(), 5);
    // The other spelling reaches the same member, and the sum goes on from 5 to 7.
    EXPECT_EQ(counter->call("add", 2).toLong(), 7);
    counter->let("Total", Variant(40));
    EXPECT_EQ(counter->get("Total").toLong(), 40);
    // The span passed below is empty, but C++ has no arrays of length zero, so one unused element
    // stands behind it.
    Variant argv[1];
    EXPECT_EQ(counter->invoke(automation::DispIdValue, automation::CallType::Get, std::span<Variant>(argv, 0)).toLong(),
              40);
    EXPECT_EQ(counter->className(), "Counter");
    // Each client has an object of its own; releasing it releases the other one.
    auto other = remote();
    // The first object holds 40 by now; 0 shows that the second client did not get the same one.
    EXPECT_EQ(other->get("Total").toLong(), 0);
    EXPECT_EQ(liveCounters, 2);
    other.reset();
    counter.reset();
    // Joins the server's thread before counting. Letting go of the client side only closes the
    // connections, and the server may take a moment to drop its objects.
    finish();
    EXPECT_EQ(liveCounters, 0);
}

TEST_F(Remoting, BringsBackWhatTheObjectDidToTheArguments) {
    auto counter = remote();
    // Gives the object a total of 3, the value that Fill later puts into the dictionary.
    counter->call("Add", 3);
    Variant a("left"), b(2);
    // The two values change type as well as place, so the caller's Variants must be replaced
    // whole.
    counter->call("Swap", automation::byRef(a), automation::byRef(b));
    EXPECT_EQ(a.toLong(), 2);
    EXPECT_EQ(b.toString(), "left");
    auto dict = lumo::Dictionary::create();
    dict->setItem("Kept", Variant("yes"));
    // The dictionary is not passed by reference, yet the test's own one gains the entry: the
    // service fills a copy, and takeBack assigns the returned copy to the object the caller still
    // holds. "Kept" survives because the whole content travels both ways.
    counter->call("Fill", Variant(dict));
    EXPECT_EQ(dict->item("Filled").toLong(), 3);
    EXPECT_EQ(dict->item("Kept").toString(), "yes");
}

TEST_F(Remoting, RaisesTheObjectsErrorsAsTheyAre) {
    auto counter = remote();
    try {
        counter->call("Fail");
        FAIL();
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), 1234);
        EXPECT_EQ(e.source(), "Counter.Fail");
        EXPECT_EQ(e.description(), "失败了");
    }
    // The error must also be left in the client's Err object, not only in the exception.
    EXPECT_EQ(automation::Err().number(), 1234);
    // RemoteObject gives an id to any name, so this refusal comes from the service.
    EXPECT_EQ(automation::errorNumberOf([&] { counter->call("NoSuchMember"); }), automation::err::MemberNotSupported);
    EXPECT_EQ(automation::errorNumberOf([&] { counter->call("Add"); }), automation::err::ArgumentNotOptional);
    EXPECT_EQ(automation::errorNumberOf([&] { counter->call("Window"); }), remoting::err::CannotPass);
    // The conversation goes on after errors.
    EXPECT_EQ(counter->call("Add", 1).toLong(), 1);
}

TEST_F(Remoting, CreatesOnlyTheServedClassesAndSaysWhenTheServiceIsGone) {
    // The class is registered, so creating it would work locally; the refusal is due to the
    // server's list.
    EXPECT_EQ(automation::errorNumberOf([&] { remoting::RemoteObject::create(path, "RemotingTest.NotServed"); }),
              automation::err::CannotCreateObject);
    auto counter = remote();
    finish();
    // An open connection that breaks and a new one that cannot be made give different numbers,
    // since create() reports its failures as CannotCreateObject.
    EXPECT_EQ(automation::errorNumberOf([&] { counter->call("Add", 1); }), remoting::err::CallFailed);
    EXPECT_EQ(automation::errorNumberOf([&] { remote(); }), automation::err::CannotCreateObject);
}

// The reply to one request sent as it is on a connection of its own.
remoting::Reply ask(const remoting::SocketFd& client, const remoting::Request& request) {
    remoting::sendFrame(client.get(), remoting::encodeRequest(request));
    auto frame = remoting::receiveFrame(client.get());
    if (!frame) throw std::runtime_error("no answer");
    return remoting::decodeReply(*frame);
}

// Leaves the kind of the request at its default, which these tests use as a call.
remoting::Request call(std::string member, std::vector<Variant> args,
                       automation::CallType type = automation::CallType::Method) {
    remoting::Request r;
    r.member = std::move(member);
    r.callType = type;
    r.args = std::move(args);
    return r;
}

// A request the service cannot carry out as asked is refused as the
// request's own fault (its source says so, its number says which, the
// description names what), before the object does anything; the
// conversation goes on. (Without the marks, a wrong argument or a missing
// member read as the object's failure, which a clerk is told as unforeseen.)
TEST_F(Remoting, RefusesARequestItCannotCarryOutByItsCause) {
    // All cases share this connection and run in order: the first needs a connection without an
    // object, the second creates it, and the others need it to exist.
    auto client = remoting::connectTo(path);
    remoting::Request create;
    create.kind = remoting::Request::Kind::Create;
    create.progId = "RemotingTest.Counter";
    // A number of 0 stands for success. The text in says need only occur somewhere in the
    // description, so an empty one fits any reply.
    const struct {
        const char* name;
        remoting::Request request;
        int32_t number;
        const char* says;
    } cases[] = {
        {"a call before the object", call("Add", {Variant(1)}), automation::err::ObjectNotSet, "No object"},
        {"the object", create, 0, ""},
        {"a second object", create, automation::err::InvalidCall, "has its object already"},
        {"a member it lacks", call("Subtract", {Variant(1)}), automation::err::MemberNotSupported, "Subtract"},
        {"too many arguments", call("Add", {Variant(1), Variant(2)}), automation::err::WrongNumberOfArguments,
         "Add takes at most 1"},
        {"too few", call("Add", {}), automation::err::ArgumentNotOptional, "Add takes at least 1"},
        {"a text for a number", call("Add", {Variant("three")}), automation::err::TypeMismatch,
         "Add cannot take argument 1"},
        {"a Null", call("Add", {Variant::null()}), automation::err::InvalidUseOfNull, "argument 1"},
        {"Nothing for a number", call("Add", {Variant::nothing()}), automation::err::ObjectNotSet, "argument 1"},
        {"a value for a property", call("Total", {Variant("x")}, automation::CallType::Let),
         automation::err::TypeMismatch, "Total cannot take argument 1"},
        {"the object's own failure", call("Fail", {}), 1234, "失败了"},
        {"and then a good call", call("Add", {Variant(5)}), 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const remoting::Reply reply = ask(client, c.request);
        EXPECT_EQ(reply.ok, c.number == 0);
        EXPECT_EQ(reply.error.number, c.number);
        // The expected source follows from the text: cases that mention "argument 1" blame an
        // argument, the rest the request. "Add takes at most 1" does not contain that phrase and
        // so counts as the request's. Success has no source, and 1234 keeps the one the object
        // gave.
        const std::string source = std::string(c.says).find("argument 1") != std::string::npos
                                       ? remoting::kArgumentSource
                                       : remoting::kRequestSource;
        EXPECT_EQ(reply.error.source, c.number == 0 ? "" : c.number == 1234 ? "Counter.Fail" : source);
        EXPECT_NE(reply.error.description.find(c.says), std::string::npos) << reply.error.description;
    }
    // A new connection gets a new object, so the sum is 2 and not 7.
    EXPECT_EQ(remote()->call("Add", 2).toLong(), 2);
}

// An argument refused in a call the member makes is the member's failure,
// not the request's.
TEST_F(Remoting, AnArgumentRefusedInsideAMemberIsTheMembersFailure) {
    auto client = remoting::connectTo(path);
    remoting::Request create;
    create.kind = remoting::Request::Kind::Create;
    create.progId = "RemotingTest.Counter";
    ASSERT_TRUE(ask(client, create).ok);
    // AddWithin takes a Variant and so accepts the text; the mismatch arises in the Add it calls
    // itself. The number is the same as for a direct call of Add, and only the source tells the
    // two apart.
    const remoting::Reply reply = ask(client, call("AddWithin", {Variant("three")}));
    EXPECT_EQ(reply.error.number, automation::err::TypeMismatch);
    EXPECT_EQ(reply.error.source, "");
}

// A connection that sent bytes that are no request is told so and closed
// at once, not when another client connects; the service serves on.
TEST_F(Remoting, AnswersDamagedBytesAndClosesTheConnectionAtOnce) {
    auto client = remoting::connectTo(path);
    remoting::sendFrame(client.get(), "no request at all");
    auto frame = remoting::receiveFrame(client.get());
    ASSERT_TRUE(frame);
    const remoting::Reply reply = remoting::decodeReply(*frame);
    EXPECT_EQ(reply.error.number, remoting::err::CallFailed);
    EXPECT_EQ(reply.error.source, remoting::kRequestSource);
    // poll reports a closed connection as readable too. It returns 1 as soon as that happens and 0
    // after 20 seconds without it; the read below then has to find the end of the stream and not
    // another frame.
    pollfd answer{client.get(), POLLIN, 0};
    // (The wait only keeps a failing run from hanging.)
    ASSERT_EQ(::poll(&answer, 1, 20000), 1) << "the connection is still open";
    EXPECT_EQ(remoting::receiveFrame(client.get()), std::nullopt);
    EXPECT_EQ(remote()->call("Add", 2).toLong(), 2);
}

TEST_F(Remoting, ListensForItsOwnerOnly) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // st_mode also holds the file type, so only the permission bits are compared.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(std::filesystem::path(path).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A second server at the same place is refused while the first answers...
    EXPECT_EQ(automation::errorNumberOf([&] { remoting::ObjectServer again(path, {}); }),
              automation::err::PermissionDenied);
    finish();
    // An orderly stop removes the socket file, which is why the next step has to make a stale one
    // itself.
    EXPECT_FALSE(std::filesystem::exists(path));
    // ... a socket left by one that ended is replaced ...
    { auto stale = remoting::listenAt(path); }
    start();
    EXPECT_EQ(remote()->call("Add", 1).toLong(), 1);
    // ... every folder made for it is its owner's alone, whatever the umask ...
    finish();
    const auto deeper = folder.folder() / "made" / "on the way" / "objects.sock";
    // With a umask of 0 nothing is taken away from the modes asked for, so the folders are private
    // only if listenAt sees to it. The umask belongs to the whole process; it is changed while no
    // server thread runs and put back right after.
    const mode_t umaskBefore = ::umask(0);
    { auto made = remoting::listenAt(deeper.string()); }
    ::umask(umaskBefore);
    // Two levels were missing, and both are checked, not just the one that holds the socket.
    for (const auto& made : {deeper.parent_path(), deeper.parent_path().parent_path()}) {
        ASSERT_EQ(::stat(made.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
    }
    start();
    // ... and a folder others may write to is not used.
    auto open = folder.folder() / "open";
    std::filesystem::create_directories(open);
    ::chmod(open.c_str(), 0777);
    // The mode is set by chmod beforehand because the umask would narrow what create_directories
    // asks for.
    EXPECT_EQ(automation::errorNumberOf([&] { remoting::listenAt((open / "s.sock").string()); }),
              automation::err::PermissionDenied);
}

}  // namespace
