/*
 * Tests the bridge to Java against host classes built from C++ lambdas. RegisterCounter puts such
 * a class into JavaHost; JavaClass and JavaObject find it by name, turn C++ arguments into
 * JavaValue and run the matching lambda. Failures on either side reach the caller as
 * JavaException, which ExpectJavaError checks. A JavaProxy works the other way round, letting the
 * host call C++ code, here from another thread. The registry is shared by the process, so TearDown
 * empties it after a test.
 */
#include "engine/platform/JavaBridge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <thread>

using namespace engine;

namespace {

class JavaBridgeTest : public ::testing::Test {
  protected:
    void TearDown() override { JavaHost::Reset(); }
};

// A host class with static and instance members, as a test or the player installs one.
void RegisterCounter() {
    JavaClassDef def;
    def.name = "com.kalvora.test.Counter";
    def.staticFields["VERSION"] = [] { return JavaValue("1.2.3"); };
    def.staticMethods["add"] = [](const JavaArgs& a) -> JavaValue {
        // A wrong number of arguments raises NoSuchMethodError.
        RequireArgs(a, 2, "add");
        // AsInt does not parse text: passing "1" raises ClassCastException.
        return a[0].AsInt() + a[1].AsInt();
    };
    def.staticMethods["describe"] = [](const JavaArgs& a) -> JavaValue {
        std::string s;
        for (const JavaValue& v : a)
            s += v.Describe() + ";";
        return s;
    };
    def.staticMethods["fail"] = [](const JavaArgs&) -> JavaValue {
        throw JavaException("java.lang.IllegalStateException", "agent not ready");
    };
    // The starting value of each new instance, kept as a 64-bit number to match the AsLong calls
    // that read it.
    def.fields["count"] = int64_t(0);
    def.constructor = [](JavaObject& self, const JavaArgs& a) {
        // The argument is optional; without it the count stays 0.
        if (!a.empty()) self.Set("count", a[0].AsLong());
    };
    def.methods["increment"] = [](JavaObject& self, const JavaArgs& a) -> JavaValue {
        RequireArgs(a, 1, "increment");
        // AsLong also takes an int, so callers may pass 5 or int64_t(1).
        const int64_t now = self.Get("count").AsLong() + a[0].AsLong();
        self.Set("count", now);
        return now;
    };
    // Registering a name again replaces the earlier class, which the concurrency test relies on.
    JavaHost::RegisterClass(std::move(def));
}

// Runs the call and fails if it returns normally. The class name must match in full, the message
// just contain the fragment, so wording around it may change.
template <class F> void ExpectJavaError(F&& call, const std::string& hostClass, const std::string& fragment) {
    try {
        call();
        ADD_FAILURE() << "no error raised";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.HostClass(), hostClass);
        EXPECT_NE(std::string(e.Message()).find(fragment), std::string::npos) << e.Message();
    }
}

} // namespace

TEST_F(JavaBridgeTest, StaticCallsFieldsAndBoxedArguments) {
    RegisterCounter();
    JavaClass counter("com.kalvora.test.Counter");
    EXPECT_EQ(counter.CallStatic("add", 2, 40).AsInt(), 42);
    EXPECT_EQ(counter.GetStatic("VERSION").AsString(), "1.2.3");
    // The C++ type of an argument picks its Java type: true stays a boolean, 0.5f is a float but
    // 0.25 a double, and 2^40 goes through as the long 1099511627776.
    EXPECT_EQ(
        counter
            .CallStatic("describe", true, int32_t(7), int64_t(1) << 40, 0.5f, 0.25, "t", nullptr,
                        NewJavaByteArray(3), std::vector<std::string>{"a", "b"})
            .AsString(),
        "boolean true;int 7;long 1099511627776;float 0.500000;double 0.250000;string \"t\";null;byte[3];"
        "string[2];");
}

TEST_F(JavaBridgeTest, InstancesKeepTheirOwnState) {
    RegisterCounter();
    JavaClass counter("com.kalvora.test.Counter");
    JavaObjectRef a = counter.New(int64_t(10));
    JavaObjectRef b = JavaObject::New("com.kalvora.test.Counter");
    // a starts at 10 and reaches 15; b, made without an argument, starts at 0 and reaches 1.
    EXPECT_EQ(a->Call("increment", 5).AsLong(), 15);
    EXPECT_EQ(b->Call("increment", int64_t(1)).AsLong(), 1);
    EXPECT_EQ(a->Get("count").AsLong(), 15);
    EXPECT_EQ(a->ClassName(), "com.kalvora.test.Counter");
    // rfind with position 0 is a test for a prefix. The class registers no toString, so the bridge
    // supplies one, and what follows the @ is left open.
    EXPECT_EQ(a->Call("toString").AsString().rfind("com.kalvora.test.Counter@", 0), 0u);
}

TEST_F(JavaBridgeTest, HostAndBridgeErrorsReachTheCaller) {
    RegisterCounter();
    JavaClass counter("com.kalvora.test.Counter");
    ExpectJavaError([&] { counter.CallStatic("fail"); }, "java.lang.IllegalStateException",
                    "agent not ready");
    // Opening the handle already looks the class up, so a bad name fails here and not at the first
    // call.
    ExpectJavaError([] { JavaClass("com.kalvora.android.Nowhere"); }, "java.lang.ClassNotFoundException",
                    "com.kalvora.android.Nowhere");
    ExpectJavaError([&] { counter.CallStatic("nope"); }, "java.lang.NoSuchMethodError", "nope");
    ExpectJavaError([&] { counter.CallStatic("add", 1); }, "java.lang.NoSuchMethodError", "add");
    ExpectJavaError([&] { counter.GetStatic("nope"); }, "java.lang.NoSuchFieldError", "nope");
    ExpectJavaError([&] { counter.CallStatic("add", "1", 2); }, "java.lang.ClassCastException", "string");
    ExpectJavaError([&] { counter.New()->Call("nope"); }, "java.lang.NoSuchMethodError", "nope");
    try {
        counter.CallStatic("fail");
    } catch (const Exception& e) { // one of the engine's errors, with its full text
        EXPECT_EQ(std::string(e.TypeName()), "engine.JavaException");
        // Caught as the engine's base error, the message carries the host class in front of the
        // host's own text.
        EXPECT_EQ(e.Message(), "java.lang.IllegalStateException: agent not ready");
    }

    // A class removed after a handle was opened fails at the next call, not before.
    JavaHost::UnregisterClass("com.kalvora.test.Counter");
    ExpectJavaError([&] { counter.CallStatic("add", 1, 2); }, "java.lang.ClassNotFoundException", "Counter");
}

TEST_F(JavaBridgeTest, ProxyIsCalledFromAHostThread) {
    // The host keeps the listener handed to it and calls it later from its own thread.
    auto stored = std::make_shared<JavaProxyRef>();
    JavaClassDef agent;
    agent.name = "com.kalvora.channel.ChannelAgent";
    agent.staticMethods["setEventListener"] = [stored](const JavaArgs& a) -> JavaValue {
        RequireArgs(a, 1, "setEventListener");
        *stored = a[0].AsProxy();
        return {};
    };
    JavaHost::RegisterClass(std::move(agent));

    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> calls;
    std::thread::id callerThread;
    auto listener = std::make_shared<JavaProxy>("com.kalvora.channel.ChannelListener");
    listener->On("onLogin", [&](const JavaArgs& a) -> JavaValue {
        // Guards calls and callerThread, which the waiting test thread reads under the same mutex
        // or after the join.
        std::lock_guard g(m);
        calls.push_back(a.at(0).AsString() + "/" + std::to_string(a.at(1).AsInt()));
        callerThread = std::this_thread::get_id();
        cv.notify_all();
        return {};
    });
    JavaClass("com.kalvora.channel.ChannelAgent").CallStatic("setEventListener", listener);
    // The very same proxy must arrive, not a copy; the lines below also dereference the slot.
    ASSERT_EQ(*stored, listener);
    EXPECT_EQ((*stored)->InterfaceName(), "com.kalvora.channel.ChannelListener");

    std::string hostError;
    std::thread host([&] {
        (*stored)->Invoke("onLogin", {"uid-1", 0});
        // An exception that left the thread function would end the whole program, so it is caught
        // here and its class kept for the test.
        try {
            (*stored)->Invoke("onLogout", {});
        } catch (const JavaException& e) {
            hostError = e.HostClass();
        }
    });
    {
        std::unique_lock lock(m);
        // The predicate covers a callback that ran before the wait began, and the time limit turns
        // a lost callback into a failure instead of a hang.
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return !calls.empty(); }));
    }
    // hostError has no lock; joining first makes it readable here.
    host.join();
    EXPECT_EQ(calls, std::vector<std::string>{"uid-1/0"});
    // The callback ran on the host's own thread and was not passed over to the test's.
    EXPECT_NE(callerThread, std::this_thread::get_id());
    EXPECT_EQ(hostError, "java.lang.NoSuchMethodError"); // a method the proxy does not implement
}

TEST_F(JavaBridgeTest, RegistryIsSafeUnderConcurrentUse) {
    RegisterCounter();
    std::vector<std::thread> threads;
    std::atomic<int> sums{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // One thread keeps replacing the class while three open a fresh handle for each
                // call, so lookup, call and replacement overlap.
                if (t == 0)
                    RegisterCounter(); // replaced while others call it
                else
                    sums += JavaClass("com.kalvora.test.Counter").CallStatic("add", i, 1).AsInt() == i + 1;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    // Three threads with 200 calls each; a right sum adds 1, a wrong one 0.
    EXPECT_EQ(sums.load(), 600);
}
