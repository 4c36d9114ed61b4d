/*
 * Checks how engine values, typed callbacks and event requests cross between C++ and Lua. Values
 * are pushed, examined by a script and read back, and script arithmetic is compared with the
 * engine's own results. For callbacks and events, small C functions registered as Lua globals
 * store what the script passes in lists owned by the running test, and the test then calls those
 * entries from C++. The lists are reached through global pointers, which must be set before any
 * script calls these functions.
 */
#include "LuaTestSupport.h"

#include "lua/LuaCallback.h"
#include "lua/LuaEvent.h"
#include "lua/LuaGuard.h"
#include "lua/LuaValues.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Kalvora;
using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using KalvoraTest::LuaFixture;

namespace {

// `kind` is the name of a Lua global that must be the metatable of the pushed value, so the script
// sees a real Vector3 and not just a table with x, y and z. Each push is matched by a pop or a
// set, which leaves the stack as it was.
template <class V> V RoundTrip(LuaState& state, lua_State* L, const V& v, const char* kind) {
    LuaPushValue(L, v);
    lua_setglobal(L, "v");
    state.DoString(std::string("result = getmetatable(v) == ") + kind);
    lua_getglobal(L, "result");
    EXPECT_TRUE(lua_toboolean(L, -1)) << kind;
    lua_pop(L, 1);
    lua_getglobal(L, "v");
    V back = LuaCheckValue<V>(L, -1);
    lua_pop(L, 1);
    return back;
}

// Comparing with == would take 0 and -0 for equal, so the bytes are compared instead.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST_F(LuaFixture, ValueTablesRoundTripBitExact) {
    lua_State* L = state->L();
    // Values that a careless conversion would change: a fraction with no exact binary form,
    // negative zero, the smallest and largest magnitudes, infinity, and a literal that already
    // rounds to 16777216 as a float.
    const float odd[] = {0.1f,       -0.0f, 1e-45f, 3.4028235e38f, std::numeric_limits<float>::infinity(),
                         16777217.0f};
    for (float f : odd) {
        Vector3 v3 = RoundTrip(*state, L, Vector3{f, -f, 0.3f}, "Vector3");
        EXPECT_TRUE(SameBits(v3.x, f) && SameBits(v3.y, -f) && SameBits(v3.z, 0.3f)) << f;
        Vector2 v2 = RoundTrip(*state, L, Vector2{f, 2.5f}, "Vector2");
        EXPECT_TRUE(SameBits(v2.x, f) && SameBits(v2.y, 2.5f));
        Vector4 v4 = RoundTrip(*state, L, Vector4{1, f, 3, -f}, "Vector4");
        EXPECT_TRUE(SameBits(v4.y, f) && SameBits(v4.w, -f));
        Quaternion q = RoundTrip(*state, L, Quaternion{f, 0.2f, 0.3f, 0.4f}, "Quaternion");
        EXPECT_TRUE(SameBits(q.x, f) && SameBits(q.w, 0.4f));
        Color c = RoundTrip(*state, L, Color{0.1f, 0.2f, f, 0.7f}, "Color");
        EXPECT_TRUE(SameBits(c.b, f) && SameBits(c.a, 0.7f));
    }
    // A field the script set to a double comes back rounded to float.
    state->DoString("w = Vector3.New(0.1, 1/3, 2)");
    lua_getglobal(L, "w");
    Vector3 w = LuaCheckValue<Vector3>(L, -1);
    EXPECT_EQ(w.x, 0.1f);
    EXPECT_EQ(w.y, 1.0f / 3.0f);
    lua_pop(L, 1);
}

// The kind is decided by the metatable, not by the fields: `t` has x, y and z and is still
// refused. The message names the Lua type, so a Color and a Vector2 both read as "table".
TEST_F(LuaFixture, ValueChecksRefuseOtherKinds) {
    lua_State* L = state->L();
    state->DoString("c = Color.New(1, 0, 0) v = Vector2.New(1, 2) t = { x = 1, y = 2, z = 3 } n = 5");
    struct Case {
        const char* global;
        const char* message;
    } cases[] = {{"c", "Vector3 expected, got table"},
                 {"v", "Vector3 expected, got table"},
                 {"t", "Vector3 expected, got table"},
                 {"n", "Vector3 expected, got number"}};
    for (const auto& c : cases) {
        lua_getglobal(L, c.global);
        // The check is called straight from C++ with no guard around it, so the engine's exception
        // arrives as it is.
        try {
            LuaCheckValue<Vector3>(L, -1);
            ADD_FAILURE() << c.global;
        } catch (const engine::ArgumentException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // Stands after the try block so that the value is popped whether or not the check threw.
        lua_pop(L, 1);
    }
}

// Expected values are computed by the engine from the same inputs, so the test shows that both
// sides agree rather than fixing particular numbers.
TEST_F(LuaFixture, ScriptSideMathAgreesWithTheEngine) {
    lua_State* L = state->L();
    auto vec3 = [&](const char* code) {
        state->DoString(std::string("r = ") + code);
        lua_getglobal(L, "r");
        Vector3 v = LuaCheckValue<Vector3>(L, -1);
        lua_pop(L, 1);
        return v;
    };
    auto num = [&](const char* code) { return Eval<double>(std::string("result = ") + code); };
    // Scripts calculate in doubles and the engine in floats, so results are compared within a
    // tolerance for each component.
    auto near3 = [](Vector3 a, Vector3 b) {
        return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
    };
    Vector3 a{1, 2, 3}, b{-4, 0.5f, 2};
    state->DoString("a = Vector3.New(1, 2, 3) b = Vector3.New(-4, 0.5, 2)");
    EXPECT_TRUE(near3(vec3("Vector3.Cross(a, b)"), Vector3::Cross(a, b)));
    EXPECT_TRUE(near3(vec3("a + b * 2 - (-a) / 4"), a + b * 2.0f - (-a) / 4.0f));
    EXPECT_TRUE(near3(vec3("2 * a"), a * 2.0f));
    // The factor 1.5 lies outside 0 to 1, so both sides must also treat such factors alike.
    EXPECT_TRUE(near3(vec3("Vector3.Lerp(a, b, 1.5)"), Vector3::Lerp(a, b, 1.5f)));
    EXPECT_TRUE(near3(vec3("b.normalized"), b.normalized()));
    // A vector this short must give zero. Dividing by its length would give (1, 0, 0).
    EXPECT_TRUE(near3(vec3("Vector3.Normalize(Vector3.New(1e-6, 0, 0))"), Vector3::zero));
    EXPECT_NEAR(num("Vector3.Angle(a, b)"), Vector3::Angle(a, b), 1e-3);
    EXPECT_NEAR(num("Vector3.Distance(a, b)"), Vector3::Distance(a, b), 1e-5);
    EXPECT_NEAR(num("a.magnitude"), a.magnitude(), 1e-6);
    EXPECT_NEAR(num("Vector3.Dot(a, b)"), Vector3::Dot(a, b), 1e-6);

    // Euler in the engine's z-x-y order, and the rotation of a vector.
    Quaternion q = Quaternion::Euler(30, 45, 60);
    state->DoString("q = Quaternion.Euler(30, 45, 60)");
    lua_getglobal(L, "q");
    Quaternion lq = LuaCheckValue<Quaternion>(L, -1);
    lua_pop(L, 1);
    // A quaternion and its negative stand for the same rotation, but their dot product is -1. This
    // check therefore also needs the signs to agree.
    EXPECT_GT(Quaternion::Dot(q, lq), 1 - 1e-6f);
    // `q` and `a` are the Lua globals set above, so they must keep their values until the last
    // expression that uses them.
    EXPECT_TRUE(near3(vec3("q * a"), q * a));
    EXPECT_TRUE(near3(vec3("(q * Quaternion.Euler(Vector3.New(10, 0, 0))) * Vector3.forward"),
                      (q * Quaternion::Euler(10, 0, 0)) * Vector3::forward));
    EXPECT_NEAR(num("Quaternion.Angle(q, Quaternion.identity)"), Quaternion::Angle(q, Quaternion::identity),
                1e-3);

    state->DoString("c = Color.Lerp(Color.red, Color.New(0, 0, 1, 0.5), 0.25)");
    lua_getglobal(L, "c");
    Color c = LuaCheckValue<Color>(L, -1);
    lua_pop(L, 1);
    Color e = Color::Lerp(Color::red, Color{0, 0, 1, 0.5f}, 0.25f);
    EXPECT_TRUE(c == e);

    // Operators, text forms and fresh constants.
    EXPECT_EQ(Eval<std::string>("result = tostring(Vector3.New(1, 2.25, -3))"),
              Vector3(1, 2.25f, -3).ToString());
    // Floats from the host print as the engine prints them, ties and negative zero included.
    LuaPushValue(L, Vector2(-0.05f, 0.35f));
    lua_setglobal(L, "p");
    EXPECT_EQ(Eval<std::string>("result = tostring(p)"), Vector2(-0.05f, 0.35f).ToString());
    LuaPushValue(L, Color(0.0625f, 0.0005f, -0.0f, 0.5f));
    lua_setglobal(L, "k");
    EXPECT_EQ(Eval<std::string>("result = tostring(k)"), Color(0.0625f, 0.0005f, -0.0f, 0.5f).ToString());
    EXPECT_EQ(Eval<std::string>("result = tostring(Color.yellow)"), Color::yellow.ToString());
    EXPECT_EQ(Eval<std::string>("result = tostring(Quaternion.identity)"), Quaternion::identity.ToString());
    // The added 1e-7 survives in a double, so the first part holds only if script equality allows
    // a small difference. Multiplying two Vector2 values works by component: (1 * 3, 2 * 4).
    EXPECT_TRUE(Eval<bool>("result = Vector3.New(1, 2, 3) == Vector3.New(1, 2, 3 + 1e-7) and "
                           "Vector2.New(1, 2) * Vector2.New(3, 4) == Vector2.New(3, 8)"));
    // If the constant were one shared table, the write through `z` would show up as 5 in the
    // second read.
    EXPECT_TRUE(Eval<bool>("local z = Vector3.zero z.x = 5 result = Vector3.zero.x == 0"));
}

namespace {

int MakeCallback(lua_State* L); // a delegate constructor shape: callback from (f [, self])

using Score = LuaCallback<int(int, const std::string&, Vector3)>;
// A plain C function cannot capture a local variable, so the test lends it its list through this
// pointer.
std::vector<Score>* made = nullptr;

int MakeCallbackImpl(lua_State* L) {
    // The number of arguments chooses the form. Make(nil) still passes one argument and takes the
    // first form, which gives an empty callback.
    made->push_back(lua_gettop(L) == 1 ? Score::FromStack(L, 1) : Score::FromStack(L, 1, 2));
    return 0;
}
int MakeCallback(lua_State* L) {
    return MakeCallbackImpl(L);
}

// An event variable's setter: carries out the request of handle +/- f.
std::vector<LuaCallback<void(int)>>* subscribers = nullptr;
// The request is read from argument 2. Argument 1 stands for the object that owns the event, for
// which the tests pass nil.
int SetEvent(lua_State* L) {
    if (!LuaIsEventHandle(L, 2))
        throw std::runtime_error(
            "The event 'Demo.Changed' can only appear on the left hand side of += or -=");
    LuaEventRequest request = LuaToEventRequest(L, 2);
    // A callback is built from a stack position, so the requested function is pushed first and
    // popped once the callback exists.
    request.value.Push(L);
    auto cb = LuaCallback<void(int)>::FromStack(L, lua_gettop(L));
    lua_pop(L, 1);
    if (request.op == LuaEventOp::Add) subscribers->push_back(cb);
    if (request.op == LuaEventOp::Remove) {
        // Searching backwards removes the latest equal entry: from f, f, g a removal of f leaves
        // f, g. std::next(it).base() turns the reverse iterator into a forward one to the same
        // element. With no match the list stays unchanged.
        auto it = std::find(subscribers->rbegin(), subscribers->rend(), cb); // the last equal one
        if (it != subscribers->rend()) subscribers->erase(std::next(it).base());
    }
    return 0;
}
int GetEvent(lua_State* L) {
    // The handle carries no request yet. Adding or subtracting a function in the script makes one.
    LuaPushEventHandle(L, "Demo.ChangedDelegate");
    return 1;
}

} // namespace

TEST_F(LuaFixture, TypedCallbacksConvertArgumentsAndResultsAndCompareByTarget) {
    // The list is local to the body, so its callbacks are gone before TearDown destroys the state.
    std::vector<Score> list;
    made = &list;
    lua_State* L = state->L();
    lua_pushcfunction(L, KALVORA_LUA_FUNCTION(MakeCallback));
    lua_setglobal(L, "Make");
    // The order of the Make calls fixes the indexes used below, from 0 for the first `score` to 5
    // for the function that raises.
    state->DoString(R"(
        function score(n, s, v) return n * 10 + #s + v.z end
        local obj = { bonus = 100 }
        function obj:score(n, s, v) return self.bonus + n end
        Make(score) Make(score) Make(obj.score, obj) Make(obj.score, { bonus = 1 }) Make(nil)
        Make(function() error("boom") end)
    )");
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0](4, "abc", Vector3{0, 0, 0.5f}), 43); // 40 + 3 + 0.5 truncated
    // The stored self is passed first, so the result is its bonus plus n: 100 + 4. The next entry
    // has another self and gives 1 + 4.
    EXPECT_EQ(list[2](4, "", Vector3{}), 104);
    EXPECT_EQ(list[3].AsFunction()(4, "", Vector3{}), 5);
    EXPECT_TRUE(list[0] == list[1]);
    // Same function, different self, so they count as different targets.
    EXPECT_FALSE(list[2] == list[3]);
    EXPECT_TRUE(list[4].IsEmpty());
    // Calling an empty callback does nothing and gives the zero value of the result type.
    EXPECT_EQ(list[4](1, "x", Vector3{}), 0);
    try {
        list[5](1, "", Vector3{});
        FAIL() << "no exception";
    } catch (const LuaException& e) {
        EXPECT_NE(std::string(e.what()).find("boom"), std::string::npos);
    }
    // Only a function or nil can become a callback, and a string is refused as self. Both fail
    // when the callback is made, not when it is called.
    EXPECT_THROW(state->DoString("Make(5)"), LuaException);
    EXPECT_THROW(state->DoString("Make(score, 'self')"), LuaException);
    made = nullptr;
}

TEST_F(LuaFixture, EventHandlesMakeAddAndRemoveRequests) {
    std::vector<LuaCallback<void(int)>> subs;
    subscribers = &subs;
    lua_State* L = state->L();
    // An object whose `Changed` variable reads a handle and whose setter applies a request.
    lua_pushcfunction(L, KALVORA_LUA_FUNCTION(GetEvent));
    lua_setglobal(L, "GetEvent");
    lua_pushcfunction(L, KALVORA_LUA_FUNCTION(SetEvent));
    lua_setglobal(L, "SetEvent");
    state->DoString(R"(
        got = {}
        function onChanged(n) got[#got + 1] = n end
        SetEvent(nil, GetEvent() + onChanged)
        SetEvent(nil, GetEvent() + onChanged)
        SetEvent(nil, GetEvent() + function(n) got[#got + 1] = -n end)
    )");
    ASSERT_EQ(subs.size(), 3u);
    // The loop runs over a copy, so it would not be disturbed by a handler that changed the list.
    for (auto& s : std::vector(subs))
        s(7);
    EXPECT_EQ(Eval<std::string>("result = table.concat(got, ',')"), "7,7,-7");
    // This builds a new callback for `onChanged`, which matches the stored ones because equality
    // goes by target. Two equal entries exist and one goes, leaving two subscribers in all.
    state->DoString("SetEvent(nil, GetEvent() - onChanged)");
    EXPECT_EQ(subs.size(), 2u);
    EXPECT_EQ(Eval<std::string>("result = tostring(GetEvent() + onChanged)"),
              "event handle of Demo.ChangedDelegate +");

    // The first case fails in the setter, which gets a bare function instead of a handle. The
    // other two fail at the "+" itself, before any setter is involved.
    struct Case {
        const char* code;
        const char* fragment;
    } cases[] = {
        {"SetEvent(nil, onChanged)", "can only appear on the left hand side"},
        {"local h = GetEvent() + 5", "function expected, got number"},
        {"local h = (GetEvent() + onChanged) + onChanged", "already carries a request"},
    };
    for (const auto& c : cases) {
        try {
            state->DoString(c.code);
            ADD_FAILURE() << c.code;
        } catch (const LuaException& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    // None of the refused operations may have changed the subscribers.
    EXPECT_EQ(subs.size(), 2u);
    subscribers = nullptr;
}
