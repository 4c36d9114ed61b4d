/*
 * Supplies small native types with predictable results and registers them for scripts through the
 * binding templates. Register works on one open class at a time: functions and variables go to the
 * class begun last, so each class is closed with EndClass before the next begins. Free functions
 * that take a Probe& first are bound beside the member functions, and scripts call both in the
 * same way.
 */
#pragma once
// A fixture class covering every shape of binding function: one-form and overloaded methods
// (with a shorter form standing for a default parameter), statics, New, out parameters,
// variables of each kind, an event, an enum, a value type and an engine component.
#include "engine/scene/Component.h"
#include "engine/support/Errors.h"
#include "lua/LuaTestSupport.h"
#include "net/NetDelegate.h"
#include "script_api/LuaBindCall.h"

#include <functional>
#include <string>

namespace KalvoraTest {

enum class ProbeMode { Off = 0, On = 1, Auto = 2 };

struct ProbeValue {
    std::string name;
    int count = 0;
    ProbeValue() = default;
    ProbeValue(std::string n, int c) : name(std::move(n)), count(c) {}
    void Bump(int by) { count += by; }
    std::string ToString() const { return name + ":" + std::to_string(count); }
};

} // namespace KalvoraTest

// Written outside the test namespace because a specialization must stand in a scope that encloses
// its template. It also has to precede the first use of LuaValueType for ProbeValue, so it comes
// ahead of the binding code.
template <> inline constexpr bool Kalvora::LuaValueType<KalvoraTest::ProbeValue> = true;

namespace KalvoraTest {

class ProbeComponent : public engine::Behaviour {
  public:
    int plain = 7;
    // Bound twice, as the method Needs and as the getter of the variable needs, so a destroyed
    // component raises the engine exception through either path.
    int Needs() const {
        if (IsDestroyed()) throw engine::NullReferenceException("the component is destroyed");
        return 1;
    }
};
class ProbeDerived : public ProbeComponent {}; // never declared: pushed as its base

class Probe {
  public:
    int value = 0;
    ProbeMode mode = ProbeMode::Off;
    ProbeValue box;
    std::function<int(int)> callback;
    Kalvora::NetEvent<void(int)> changed;
    Kalvora::NetEvent<void(int)>& Changed() { return changed; }

    int Add(int a, int b) { return a + b; }
    // Returns the opposite of its argument, which tells a real call apart from an argument merely
    // handed back.
    bool Flag(bool b) { return !b; }
    void SetMode(ProbeMode m) { mode = m; }
    // The Pick functions ignore their values and name their own parameter types, so the text shows
    // which overload ran: 1 gives int, and 1 with 'x' gives int+string.
    std::string PickInt(int) { return "int"; }
    std::string PickString(std::string) { return "string"; }
    std::string PickBoth(int, ProbeMode) { return "int+mode"; }
    std::string PickBothText(int, std::string) { return "int+string"; }
    float Scale(float f, float by) { return f * by; }
    // Answers -1 until Take stores a function, since calling an empty std::function would throw.
    int Fire(int x) { return callback ? callback(x) : -1; }
    void Take(std::function<int(int)> f) { callback = std::move(f); }
    // Works on its own copy: a count of 5 gives 10.
    int Double(ProbeValue v) { return v.count * 2; }
    static std::string Echo(std::string s) { return s; }
    static ProbeValue MakeValue(std::string n) { return ProbeValue(std::move(n), 5); }
    std::string Host(ProbeComponent* c) { return c ? "component" : "nil"; }
};

// Free-function forms.
inline float Scale1(Probe& p, float f) {
    // The factor 2 fills in for the argument left out, so 1.5 gives 3.
    return p.Scale(f, 2.0f);
}
// Hands back two values, the bool and the number in out. The key k gives true and 42, any other
// key false and 0, so out is set on both paths.
inline bool TryGet(Probe&, std::string key, Kalvora::LuaOut<int>& out) {
    out.value = key == "k" ? 42 : 0;
    return key == "k";
}
inline std::shared_ptr<Probe> NewProbe() {
    return std::make_shared<Probe>();
}
// Being inline, it is one variable for the whole program, so a value written by a script lasts
// into later tests of the same run.
inline int Counter = 3;
inline int GetCounter() {
    return Counter;
}

struct Kalvora_ProbeWrap {
    static void Register(Kalvora::LuaState& s) {
        using namespace Kalvora;
        LuaBeginClass<Probe>(s, "Probe", "Kalvora.Probe", "");
        LuaBind::Function(s, "Add", LuaMethod<&Probe::Add>);
        LuaBind::Function(s, "Flag", LuaMethod<&Probe::Flag>);
        LuaBind::Function(s, "SetMode", LuaMethod<&Probe::SetMode>);
        // Two forms take one argument and two take two, so the count alone cannot settle the
        // choice and the argument types must.
        LuaBind::Function(s, "Pick",
                          LuaOverloads<M<&Probe::PickInt>, M<&Probe::PickString>, M<&Probe::PickBoth>,
                                       M<&Probe::PickBothText>>);
        // Here the count decides: one number reaches Scale1, two reach Probe::Scale.
        LuaBind::Function(s, "Scale", LuaOverloads<M<&Scale1>, M<&Probe::Scale>>);
        LuaBind::Function(s, "Fire", LuaMethod<&Probe::Fire>);
        LuaBind::Function(s, "Take", LuaMethod<&Probe::Take>);
        LuaBind::Function(s, "Double", LuaMethod<&Probe::Double>);
        LuaBind::Function(s, "Host", LuaMethod<&Probe::Host>);
        LuaBind::Function(s, "TryGet", LuaMethod<&TryGet>);
        LuaBind::Function(s, "Echo", LuaStatic<&Probe::Echo>);
        LuaBind::Function(s, "MakeValue", LuaStatic<&Probe::MakeValue>);
        LuaBind::Function(s, "New", LuaCtor<S<&NewProbe>>);
        LuaBind::Function(s, "__tostring", LuaToString<Probe>);
        LuaBind::Variable(s, "value", LuaGetter<&Probe::value>, LuaSetter<&Probe::value>);
        LuaBind::Variable(s, "mode", LuaGetter<&Probe::mode>, LuaSetter<&Probe::mode>);
        LuaBind::Variable(s, "box", LuaGetter<&Probe::box>, nullptr);
        // Has a setter but no getter, the reverse of box above. It writes into value, so the
        // effect of a write can be read back there.
        LuaBind::Variable(s, "sink", nullptr, LuaSetter<&Probe::value>);
        // The getter goes through a function and the setter through the variable's address, which
        // covers both ways of binding a static.
        LuaBind::StaticVariable(s, "Counter", LuaStaticGetter<&GetCounter>, LuaStaticSetter<&Counter>);
        // Changed() returns a reference, so listeners are added to the probe's own event and not
        // to a copy.
        LuaBind::Variable(s, "Changed", LuaEventGetter<&Probe::Changed>, LuaEventSetter<&Probe::Changed>);
        LuaRegisterDelegate<std::function<int(int)>>(s, "IntDelegate", "Kalvora.Probe.IntDelegate");
        LuaBind::EndClass(s);

        LuaBeginClass<ProbeValue>(s, "ProbeValue", "Kalvora.ProbeValue", "", LuaBindKind::ValueType);
        LuaBind::Function(s, "Bump", LuaMethod<&ProbeValue::Bump>);
        LuaBind::Function(s, "ToString", LuaMethod<&ProbeValue::ToString>);
        // Without arguments the name is empty and the count 0; with 'a' and 3 the text form is
        // a:3.
        LuaBind::Function(
            s, "New", LuaCtor<S<&LuaNew<ProbeValue>::Make>, S<&LuaNew<ProbeValue, std::string, int>::Make>>);
        LuaBind::Function(s, "__tostring", LuaToString<ProbeValue>);
        LuaBind::Variable(s, "name", LuaGetter<&ProbeValue::name>, LuaSetter<&ProbeValue::name>);
        LuaBind::Variable(s, "count", LuaGetter<&ProbeValue::count>, LuaSetter<&ProbeValue::count>);
        LuaBind::EndClass(s);

        LuaRegisterEnum<ProbeMode>(
            s, "ProbeMode", "Kalvora.ProbeMode",
            {{"Off", ProbeMode::Off}, {"On", ProbeMode::On}, {"Auto", ProbeMode::Auto}});

        // Derived before its base: the base's members appear once it is declared.
        LuaBeginClass<ProbeComponent, engine::Behaviour>(s, "ProbeComponent", "Kalvora.ProbeComponent",
                                                         "ProbeBase");
        LuaBind::Function(s, "Needs", LuaMethod<&ProbeComponent::Needs>);
        LuaBind::Function(s, "__eq", LuaEq<ProbeComponent>);
        LuaBind::Function(s, "__tostring", LuaToString<ProbeComponent>);
        LuaBind::Variable(s, "plain", LuaGetter<&ProbeComponent::plain>, LuaSetter<&ProbeComponent::plain>);
        LuaBind::Variable(s, "needs", LuaGetter<&ProbeComponent::Needs>, nullptr);
        LuaBind::EndClass(s);
        // The name must match the base that ProbeComponent gave above, as that is what links the
        // two declarations.
        LuaBind::BeginClass(s, LuaBindKind::Class, "ProbeBase", "Kalvora.ProbeBase", "", nullptr);
        LuaBind::Function(s, "BaseEcho", LuaStatic<&Probe::Echo>);
        // Reads take the field directly, while writes go through SetEnabled, so scripts get
        // whatever the engine does on a change.
        LuaBind::Variable(s, "enabled", LuaGetter<&engine::Behaviour::enabled>,
                          LuaSetter<&engine::Behaviour::SetEnabled>);
        LuaBind::EndClass(s);
    }
};

} // namespace KalvoraTest
