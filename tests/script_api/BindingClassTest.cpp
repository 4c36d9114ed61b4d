// The binding-class convention on the fixture class: argument refusals, function shapes,
// overloads, variables, events, enums, value types and the failure guard.
#include "ProbeWrap.h"
#include "engine/scene/GameObject.h"
#include "script_api/LuaBinder.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Kalvora;
using namespace KalvoraTest;

namespace {

// Classes opened on first use: one inside a class table, one inside a plain namespace.
struct LaterWrap {
    static constexpr const char* kFullName = "Probe.Later";
    static void Register(LuaState& s) {
        LuaBind::BeginClass(s, LuaBindKind::Static, "Later", kFullName, "", nullptr);
        LuaBind::Function(s, "Echo", LuaStatic<&Probe::Echo>);
        LuaBind::EndClass(s);
    }
};
struct ThingWrap {
    static constexpr const char* kFullName = "LazyNs.Thing";
    static void Register(LuaState& s) {
        LuaBind::BeginClass(s, LuaBindKind::Static, "Thing", kFullName, "", nullptr);
        LuaBind::Function(s, "Echo", LuaStatic<&Probe::Echo>);
        LuaBind::EndClass(s);
    }
};

class BindingClass : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        reader = std::make_unique<MemoryReader>();
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBind::OpenModule(*state, "");
        Kalvora_ProbeWrap::Register(*state);
        LuaBind::OpenModule(*state, "Kalvora");
        LuaRegisterDelegate<std::function<int(int)>>(*state, "IntDelegate");
        LuaBind::CloseModule(*state);
        LuaBind::CloseModule(*state);
        probe = std::make_shared<Probe>();
        LuaPushObject(state->L(), probe);
        state->LuaSetGlobal("p");
    }
    void TearDown() override {
        state.reset();
        reader.reset();
        EngineFixture::TearDown();
    }
    // Runs code as a function body under pcall; the error text, or "" on success.
    std::string Error(const std::string& code) {
        state->DoString("local ok, e = pcall(function() " + code +
                        " end); result = ok and '' or tostring(e)");
        return Global<std::string>("result");
    }
    // Error without the position Lua adds for errors raised by scripts ("[string ...]:1: ").
    std::string Message(const std::string& code) {
        std::string e = Error(code);
        size_t at = e.find("]:1: ");
        if (e.rfind("[string", 0) == 0 && at != std::string::npos) e = e.substr(at + 5);
        return e;
    }
    template <class T> T Eval(const std::string& expr) {
        state->DoString("result = " + expr);
        return Global<T>("result");
    }
    template <class T> T Global(const char* name) {
        state->LuaGetGlobal(name);
        T v = LuaTo<T>(state->L(), -1);
        state->LuaPop(1);
        return v;
    }
    std::unique_ptr<MemoryReader> reader;
    std::unique_ptr<LuaState> state;
    std::shared_ptr<Probe> probe;
};

TEST_F(BindingClass, EachRefusalAndShapeGivesItsExactMessage) {
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        // '.' instead of ':' leaves the receiver out: one less than expected.
        {"p.Add(1, 2)", "no overload for method takes '2' arguments"},
        {"Probe.Add(nil, 1, 2)", "Object reference not set to an instance of an object"},
        {"p:Add('x', 1)", "bad argument #1 to 'Add' (number expected, got string)"},
        {"p:Flag(nil)", "bad argument #1 to 'Flag' (boolean expected, got nil)"},
        {"p:SetMode(1)", "bad argument #1 to 'SetMode' (Kalvora.ProbeMode expected, got number)"},
        {"p:Double(nil)", "bad argument #1 to 'Double' (Kalvora.ProbeValue expected, got nil)"},
        {"p:Double(p)", "bad argument #1 to 'Double' (Kalvora.ProbeValue expected, got Kalvora.Probe)"},
        {"p:Host(ProbeValue.New())",
         "bad argument #1 to 'Host' (Kalvora.ProbeComponent expected, got Kalvora.ProbeValue)"},
        {"p:Take(5)", "bad argument #1 to 'Take' (Kalvora.Probe.IntDelegate expected, got number)"},
        {"Probe.Echo({})", "bad argument #1 to 'Echo' (string expected, got table)"},
        {"ProbeValue.Bump(p, 1)",
         "bad argument #1 to 'Bump' (Kalvora.ProbeValue expected, got Kalvora.Probe)"},
        {"p:TryGet('k')", "no overload for method takes '2' arguments"},
        {"p.Changed = function() end", "The event 'Kalvora.Probe.Changed' can only appear on the left hand "
                                       "side of += or -= when used outside of "
                                       "the type 'Kalvora.Probe'"},
        {"local get = getmetatable(p).__index; return get(nil, 'value')",
         "attempt to index value on a nil value"},
        {"p.missing = 1", "field or property missing does not exist in Kalvora.Probe"},
        {"ProbeMode.Off = 3", "property Off of Kalvora.ProbeMode is read-only"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Message(c.code), c.message) << c.code;
    Error("Probe.Echo({})");
    EXPECT_EQ(LuaBindErrors::Last().message, "bad argument #1 to 'Echo' (string expected, got table)")
        << "the guard remembers the last failure of a binding function";
}

TEST_F(BindingClass, UnknownNamesAreRefusedOnClassTablesAndInstances) {
    LuaBind::OpenModule(*state, "");
    LuaBind::OpenModule(*state, "LazyNs");
    LuaBind::CloseModule(*state);
    LuaBind::CloseModule(*state);
    LuaBind::BeginPreload(*state);
    LuaBind::Preload(*state, "Probe", "Later", LuaPreloadOpener<LaterWrap>);
    LuaBind::Preload(*state, "LazyNs", "Thing", LuaPreloadOpener<ThingWrap>);
    LuaBind::EndPreload(*state);
    auto* go = engine::GameObject::Create("holder");
    LuaPushObject(state->L(), go->AddComponent<ProbeComponent>());
    state->LuaSetGlobal("c");
    state->DoString("t = setmetatable({own = 1}, {__index = p})");
    struct Case {
        const char* code;
        const char* message; // "" when the code runs
    } cases[] = {
        // instances
        {"return p.valeu", "field or property valeu does not exist in Kalvora.Probe"},
        {"p.valeu = 1", "field or property valeu does not exist in Kalvora.Probe"},
        {"return p[1]", "field or property 1 does not exist in Kalvora.Probe"},
        {"p.box = ProbeValue.New()", "field or property box does not exist in Kalvora.Probe"},
        {"return p.sink", "field or property sink does not exist in Kalvora.Probe"},
        {"p.sink = 5", ""},
        {"return p.value + p.Counter + #p.Echo('ab')", ""},
        {"return c.enabled and c.BaseEcho('x')", ""},
        {"return c.enabld", "field or property enabld does not exist in Kalvora.ProbeComponent"},
        {"return ProbeValue.New().nam", "field or property nam does not exist in Kalvora.ProbeValue"},
        // class tables
        {"return Probe.Ech", "field or property Ech does not exist in Kalvora.Probe"},
        {"Probe.Ech = 1", "field or property Ech does not exist in Kalvora.Probe"},
        {"assert(Probe.value == nil)", ""}, // an instance member, read from its class
        {"Probe.value = 1", "field or property value does not exist in Kalvora.Probe"},
        {"Probe.Counter = Probe.Counter", ""},
        {"return ProbeComponent.BaseEcho('x')", ""},
        {"return ProbeComponent.Nope", "field or property Nope does not exist in Kalvora.ProbeComponent"},
        {"return ProbeMode.Of", "field or property Of does not exist in Kalvora.ProbeMode"},
        {"ProbeMode.Off = 3", "property Off of Kalvora.ProbeMode is read-only"},
        // a script table over a host object keeps its own fields
        {"t.own = t.own + t.value return t.own", ""},
        {"return t.nope", "field or property nope does not exist in Kalvora.Probe"},
        // lazily opened classes, in a class table and in a namespace
        {"assert(Probe.Later.Echo('z') == 'z')", ""},
        {"assert(LazyNs.Thing.Echo('y') == 'y' and LazyNs.Nothing == nil)", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Message(c.code), c.message) << c.code;
    EXPECT_EQ(probe->value, 5);
}

TEST_F(BindingClass, CachedLookupsFollowDestructionAndLaterRegistrations) {
    auto* go = engine::GameObject::Create("holder");
    auto* c = go->AddComponent<ProbeComponent>();
    LuaPushObject(state->L(), c);
    state->LuaSetGlobal("c");
    const char* reads = "return c.plain + c.needs + c:Needs()";
    EXPECT_EQ(Error(reads), "");
    EXPECT_EQ(Error(reads), "") << "the second pass reads the caches";
    EXPECT_EQ(Eval<std::string>("c.BaseEcho('a')"), "a");

    // A member declared later, and one that shadows an inherited one, are seen at once.
    LuaBind::OpenModule(*state, "");
    LuaBind::BeginClass(*state, LuaBindKind::Class, "ProbeBase", "Kalvora.ProbeBase", "", nullptr);
    LuaBind::Function(*state, "Late", LuaStatic<&Probe::Echo>);
    LuaBind::EndClass(*state);
    LuaBeginClass<ProbeComponent, engine::Behaviour>(*state, "ProbeComponent", "Kalvora.ProbeComponent",
                                                     "ProbeBase");
    LuaBind::Function(*state, "BaseEcho", LuaStatic<&Probe::MakeValue>);
    LuaBind::EndClass(*state);
    LuaBind::CloseModule(*state);
    EXPECT_EQ(Eval<std::string>("c.Late('b')"), "b");
    EXPECT_EQ(Eval<std::string>("c.BaseEcho('n').name"), "n");

    engine::Object::DestroyImmediate(c);
    EXPECT_EQ(Eval<int>("c.plain"), 7);
    EXPECT_EQ(Error("return c.needs"), "attempt to index needs on a nil value");
    EXPECT_EQ(Error("c:Needs()"), "the component is destroyed");
    engine::Object::DestroyImmediate(go);
    Step();
    EXPECT_EQ(Error("return c.plain"), "attempt to index plain on a nil value")
        << "a freed object reads as missing through the cached getter";
    EXPECT_EQ(Error("c:Needs()"),
              "The object of type 'Kalvora.ProbeComponent' has been destroyed but you are still trying to "
              "access it.");
}

TEST_F(BindingClass, ArgumentConversions) {
    EXPECT_EQ(Eval<std::string>("Probe.Echo(12)"), "12");
    EXPECT_EQ(Eval<std::string>("tostring(Probe.Echo(nil))"), "");
    EXPECT_EQ(Eval<int>("p:Add(2.9, 0)"), 2);
    EXPECT_EQ(Eval<int>("p:Add(-2.9, 0)"), -2);
    EXPECT_EQ(Eval<int>("p:Add('4', 1)"), 5);
    EXPECT_EQ(Eval<bool>("p:Flag(false)"), true);
    EXPECT_EQ(Eval<std::string>("p:Host(nil)"), "nil");
    EXPECT_EQ(Eval<int>("Probe.Counter"), 3);
    state->DoString("Probe.Counter = 9");
    EXPECT_EQ(Counter, 9);
    Counter = 3;
}

TEST_F(BindingClass, OverloadsPickTheFirstPassingFormAndPassDefaults) {
    EXPECT_EQ(Eval<std::string>("p:Pick(1)"), "int");
    EXPECT_EQ(Eval<std::string>("p:Pick('a')"), "string");
    EXPECT_EQ(Eval<std::string>("p:Pick(nil)"), "string") << "nil matches a reference type only";
    EXPECT_EQ(Eval<std::string>("p:Pick(1, ProbeMode.On)"), "int+mode");
    EXPECT_EQ(Eval<std::string>("p:Pick(1, 'x')"), "int+string");
    EXPECT_FLOAT_EQ(Eval<float>("p:Scale(3)"), 6.0f);
    EXPECT_FLOAT_EQ(Eval<float>("p:Scale(3, 3)"), 9.0f);
    std::string e = Error("p:Pick(true)");
    EXPECT_EQ(e.rfind("invalid arguments to method: Kalvora.Probe.Pick\nstack traceback:", 0), 0u) << e;
    e = Error("ProbeValue.New(1, 2, 3)");
    EXPECT_EQ(e.rfind("invalid arguments to ctor method: Kalvora.ProbeValue.New\nstack traceback:", 0), 0u)
        << e;
    EXPECT_EQ(Error("p:Pick(1, 2)").rfind("invalid arguments to method: Kalvora.Probe.Pick", 0), 0u)
        << "the shared count is tested from the first differing position";
}

TEST_F(BindingClass, OutParametersComeAfterTheResult) {
    state->DoString("ok, n = p:TryGet('k', nil)");
    EXPECT_TRUE(Global<bool>("ok"));
    EXPECT_EQ(Global<int>("n"), 42);
}

TEST_F(BindingClass, ValueTypeChangeIsSeenThroughEveryReference) {
    state->DoString(R"(
        v = ProbeValue.New('a', 1)
        w = v
        v:Bump(2)
        v.name = 'b'
        text = v:ToString()
        fresh = ProbeValue.New() ~= ProbeValue.New()
        copy = Probe.MakeValue('m')
    )");
    EXPECT_EQ(Eval<int>("w.count"), 3);
    EXPECT_EQ(Eval<std::string>("w.name"), "b");
    EXPECT_EQ(Global<std::string>("text"), "b:3");
    EXPECT_TRUE(Global<bool>("fresh"));
    EXPECT_EQ(Eval<std::string>("tostring(copy)"), "m:5");
    EXPECT_EQ(Eval<int>("p:Double(v)"), 6);
}

TEST_F(BindingClass, EnumsAreCachedValueObjects) {
    EXPECT_TRUE(Eval<bool>("ProbeMode.On == ProbeMode.On"));
    EXPECT_EQ(Eval<std::string>("tostring(ProbeMode.Auto)"), "Auto");
    EXPECT_EQ(Eval<std::string>("tostring(ProbeMode.IntToEnum(99))"), "99");
    EXPECT_TRUE(Eval<bool>("ProbeMode.IntToEnum('abc') == ProbeMode.Off"));
    EXPECT_TRUE(Eval<bool>("ProbeMode.IntToEnum(1.7) == ProbeMode.On"));
    state->DoString("p.mode = ProbeMode.Auto");
    EXPECT_EQ(probe->mode, ProbeMode::Auto);
    EXPECT_TRUE(Eval<bool>("p.mode == ProbeMode.Auto"));
}

TEST_F(BindingClass, EventAssignmentAddsAndRemovesAndRefusesAPlainFunction) {
    state->DoString("f = function(x) seen = x end");
    state->DoString("p.Changed = p.Changed + f");
    state->DoString("p.Changed = p.Changed + f");
    EXPECT_EQ(probe->changed.Count(), 2u);
    Error("p.Changed = f");
    EXPECT_EQ(probe->changed.Count(), 2u) << "a refused assignment leaves the listeners";
    state->DoString("p.Changed = p.Changed - f");
    EXPECT_EQ(probe->changed.Count(), 1u);
    probe->changed.Invoke(5);
    EXPECT_EQ(Global<int>("seen"), 5);
}

TEST_F(BindingClass, DelegatesFromScriptFunctions) {
    state->DoString("p:Take(function(x) return x * 10 end)");
    EXPECT_EQ(probe->Fire(4), 40);
    state->DoString(R"(
        g = function(self, x) return self.k + x end
        t = {k = 100}
        p:Take(Probe.IntDelegate(g, t))
        same = Probe.IntDelegate(g, t) == Kalvora.IntDelegate(g, t)
        other = Probe.IntDelegate(g, t) == Probe.IntDelegate(g, {k = 1})
    )");
    EXPECT_EQ(probe->Fire(1), 101);
    EXPECT_TRUE(Global<bool>("same"));
    EXPECT_FALSE(Global<bool>("other"));
    state->DoString("p:Take(Probe.IntDelegate(nil))");
    EXPECT_EQ(probe->Fire(1), 0) << "the do-nothing delegate returns the default";
    struct Case {
        const char* code;
        const char* detail;
    } cases[] = {
        {"Probe.IntDelegate()", "bad argument #1 to 'IntDelegate' (function expected, got no value)"},
        {"Probe.IntDelegate(5)", "bad argument #1 to 'IntDelegate' (function expected, got number)"},
        {"Probe.IntDelegate({})", "bad argument #1 to 'IntDelegate' (function expected, got table)"},
        {"Probe.IntDelegate(g, 'x')", "bad argument #2 to 'IntDelegate' (table expected, got string)"},
        {"Probe.IntDelegate(g, 3)", "bad argument #2 to 'IntDelegate' (table expected, got number)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Error(c.code), c.detail) << c.code;
    state->DoString("p:Take(Probe.IntDelegate(function(s, x) return s == nil and x or -5 end, nil))");
    EXPECT_EQ(probe->Fire(8), 8) << "nil self is passed first";
}

TEST_F(BindingClass, EngineObjectsDestroyedAndFallbackPushes) {
    auto* go = engine::GameObject::Create("holder");
    auto* c = go->AddComponent<ProbeComponent>();
    auto* d = go->AddComponent<ProbeDerived>();
    lua_State* L = state->L();
    LuaPushObject(L, c);
    state->LuaSetGlobal("c");
    LuaPushObject(L, d);
    state->LuaSetGlobal("d");
    LuaPushObject(L, d);
    state->LuaSetGlobal("d2");
    EXPECT_EQ(Eval<int>("c:Needs()"), 1);
    EXPECT_EQ(Eval<int>("d.plain"), 7) << "an undeclared class is pushed as its nearest base";
    EXPECT_EQ(Eval<std::string>("ProbeComponent.BaseEcho('up')"), "up")
        << "base declared after the derived class";
    EXPECT_TRUE(Eval<bool>("c.enabled"));
    EXPECT_TRUE(Eval<bool>("c == c"));
    EXPECT_FALSE(Eval<bool>("c == d"));
    int warnings = 0;
    for (const auto& line : LogLines())
        if (line.find("not wrap to lua, push as Kalvora.ProbeComponent, the warning is only raised once") !=
            std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 0) << "no hook without Bind";

    engine::Object::DestroyImmediate(c);
    EXPECT_EQ(Eval<int>("c.plain"), 7) << "a plain field of a destroyed component still reads";
    EXPECT_EQ(Error("return c.needs"), "attempt to index needs on a nil value");
    EXPECT_EQ(Error("c:Needs()"), "the component is destroyed") << "a method gets the destroyed object";
}

} // namespace
