/*
 * Turns C++ signatures, at compile time, into the C functions a Lua state calls. The traits split
 * a function into receiver, parameters and result, and the forms M and S say at which script
 * argument the parameters start. A lone form goes through One and several through Dispatch; both
 * end in Invoke, which converts the arguments, finds the receiver, calls, and pushes the result
 * followed by the out values. Variables and events have their own paths, because their receivers
 * fail with other errors. The declaration helpers at the end record the host type first and then
 * open the class in LuaBind.
 */
#pragma once
// The shapes of the binding functions, deduced from C++ signatures. Each member becomes one
// C function (a template instantiation), so a call from a script does no look-up by name:
//
//   LuaMethod<&C::F>             instance method with one form (count check, receiver, call)
//   LuaStatic<&F>                static function with one form
//   LuaOverloads<M<&a>, S<&b>>   forms tried in order: by count, then by type tests
//   LuaCtor<S<&LuaNew<C, A...>::Make>, ...>   New
//   LuaGetter<&C::field> / LuaSetter<&C::SetX> / LuaStaticGetter<&var> / LuaStaticSetter<&F>
//   LuaEventGetter<&C::SomeEvent> / LuaEventSetter<&C::SomeEvent>
//   LuaEq<C>, LuaToString<C>, LuaIntToEnum<E>, LuaDelegateCtor<D>
//
// An instance form is a member function, or a free function whose first parameter is the
// receiver (C& or C*), used for extension methods and for the shorter forms of a method with
// default parameters. A const member function never writes a value-type receiver back.
#include "engine/support/Errors.h"
#include "lua/LuaEvent.h"
#include "script_api/LuaBind.h"
#include "script_api/LuaBindTypes.h"

#include <climits>
#include <tuple>

namespace Kalvora {

// Raised by VarReceiver when the host object at argument 1 is not of the class that owns the
// variable.
class InvalidCastException : public engine::Exception {
  public:
    explicit InvalidCastException(std::string message,
                                  engine::SourceLocation where = engine::SourceLocation::current())
        : engine::Exception(std::move(message), where) {}
    const char* TypeName() const override { return "System.InvalidCastException"; }
};

// ---- signatures -------------------------------------------------------------------------

template <class F> struct LuaFnTraits;
// Since C++17 noexcept is part of a function's type, so the const and noexcept combinations need a
// specialisation each; without it, binding a noexcept method would not compile.
#define KALVORA_MEMBER_TRAITS(CV, CONST)                                                                     \
    template <class R, class C, class... A> struct LuaFnTraits<R (C::*)(A...) CV> {                          \
        using Result = R;                                                                                    \
        using Class = C;                                                                                     \
        using Params = std::tuple<A...>;                                                                     \
        static constexpr bool member = true;                                                                 \
        static constexpr bool isConst = CONST;                                                               \
    };
KALVORA_MEMBER_TRAITS(, false)
KALVORA_MEMBER_TRAITS(const, true)
KALVORA_MEMBER_TRAITS(noexcept, false)
KALVORA_MEMBER_TRAITS(const noexcept, true)
#undef KALVORA_MEMBER_TRAITS
template <class R, class... A> struct LuaFnTraits<R (*)(A...)> {
    using Result = R;
    using Class = void;
    using Params = std::tuple<A...>;
    static constexpr bool member = false;
    static constexpr bool isConst = false;
};
// Inherits the three aliases and both flags, so a noexcept free function binds exactly like a
// plain one.
template <class R, class... A> struct LuaFnTraits<R (*)(A...) noexcept> : LuaFnTraits<R (*)(A...)> {};

// The type an argument is kept as between fetch and call: const std::string& is stored as
// std::string, so the reference parameter has an object to bind to.
template <class T> using LuaStored = std::remove_cvref_t<T>;

// Tested on the LuaStored type, so a parameter declared as LuaOut<T>& counts as an out value too.
template <class T> struct LuaIsOut : std::false_type {};
template <class T> struct LuaIsOut<LuaOut<T>> : std::true_type {};

// Stands for the receiver at position 0 of a script parameter list. It equals no argument type, so
// an instance form and a static form of the same count already differ at position 0.
template <class C> struct LuaReceiverTag {};

// The empty case needs a head because M names it for member functions as well: conditional_t has
// both of its alternatives formed, and a method without parameters would otherwise fail to
// compile.
template <class Tuple> struct LuaTupleTail {
    using type = std::tuple<>;
    using head = void;
};
template <class H, class... T> struct LuaTupleTail<std::tuple<H, T...>> {
    using type = std::tuple<T...>;
    using head = H;
};

// ---- forms --------------------------------------------------------------------------------

template <auto F> struct M {
    using Traits = LuaFnTraits<decltype(F)>;
    // For a member function the receiver is its class and all parameters are script arguments; for
    // a free function the first parameter is the receiver, stripped of reference, pointer and
    // const, and the rest are the arguments.
    static constexpr bool member = Traits::member;
    using Receiver =
        std::conditional_t<member, typename Traits::Class,
                           std::remove_cvref_t<std::remove_pointer_t<
                               std::remove_cvref_t<typename LuaTupleTail<typename Traits::Params>::head>>>>;
    using Args = std::conditional_t<member, typename Traits::Params,
                                    typename LuaTupleTail<typename Traits::Params>::type>;
    static constexpr bool instance = true;
    static constexpr bool writeBack = !Traits::isConst;
    // Counts the receiver, since lua_gettop does too: a method taking two parameters has count 3,
    // and a free function (C&, int) has count 2.
    static constexpr int count = static_cast<int>(std::tuple_size_v<Args>) + 1;
};

template <auto F> struct S {
    using Traits = LuaFnTraits<decltype(F)>;
    using Receiver = void;
    using Args = typename Traits::Params;
    static constexpr bool instance = false;
    static constexpr bool writeBack = false;
    // No receiver is added, so a static function with two parameters has count 2 and its first
    // parameter is read from argument 1.
    static constexpr int count = static_cast<int>(std::tuple_size_v<Args>);
};

// Makers for New.
template <class C, class... A> struct LuaNew {
    // A value type is returned by value and other classes in a shared_ptr, which decides how
    // LuaResult hands the object to the script. The parameter types A are also what the script
    // arguments are converted to, so they pick the constructor.
    static auto Make(A... args) {
        if constexpr (LuaValueType<C>)
            return C(std::move(args)...);
        else
            return std::make_shared<C>(std::move(args)...);
    }
};

namespace detail {

[[noreturn]] void ThrowCountError(int count);
[[noreturn]] void ThrowNilReceiver(lua_State* L, int index);
[[noreturn]] void ThrowAttemptToIndex(lua_State* L);

// The receiver at argument 1: nil yields null; a host object of C or derived yields it; an
// engine object is held for the call. Anything else is an argument error.
template <class C> struct ReceiverHold { C* ptr = nullptr; };
// Engine objects also need an owning pointer, because the box refers to them weakly. The object
// stays alive until this struct goes out of scope.
template <class C>
requires std::is_base_of_v<engine::Object, C>
struct ReceiverHold<C> {
    C* ptr = nullptr;
    std::shared_ptr<engine::Object> hold;
};

// Leaves r.ptr null for nil or a freed object instead of raising, so that callers choose when to
// complain; they must test it before use. Expected must not return, as box is dereferenced right
// after it.
template <class C> [[gnu::always_inline]] inline void FetchReceiver(lua_State* L, ReceiverHold<C>& r) {
    LuaHostBox* box = LuaHostAt(L, 1);
    if (!box) {
        if (lua_isnil(L, 1)) return;
        LuaBindErrors::Expected(L, 1, LuaClassName<C>());
    }
    if constexpr (std::is_base_of_v<engine::Object, C>) {
        r.hold = box->weak.lock(); // a call may destroy the object it runs on
        if (!r.hold) {
            // A freed object of class C or derived from it is treated like nil. One of an
            // unrelated class, or a host object that is no engine object, is still reported as the
            // wrong type.
            if (box->engine && box->info->IsA(LuaTypes::Info<C>())) return; // freed: the null it equals
            LuaBindErrors::Expected(L, 1, LuaClassName<C>());
        }
        r.ptr = LuaEngineCast<C>(*box);
    } else {
        r.ptr = static_cast<C*>(box->CastPlain(LuaTypes::Info<C>()));
    }
    // The box is live but holds another class, so the cast gave null.
    if (!r.ptr) LuaBindErrors::Expected(L, 1, LuaClassName<C>());
}

// Converts the script arguments into a tuple of owned values. Invoke keeps the tuple until it
// returns, so parameters taken by reference stay valid during the call and out values can be read
// after it.
template <class Form, size_t... I> auto FetchArgs([[maybe_unused]] lua_State* L, std::index_sequence<I...>) {
    // Argument 1 is the receiver for instance forms, so their parameters begin at 2.
    constexpr int base = Form::instance ? 2 : 1;
    using Args = typename Form::Args;
    // Braced initialisation fetches left to right.
    return std::tuple<LuaStored<std::tuple_element_t<I, Args>>...>{
        LuaArg<LuaStored<std::tuple_element_t<I, Args>>>::Get(L, base + static_cast<int>(I))...};
}

template <class Args, class Tuple, size_t... I>
int PushOuts([[maybe_unused]] lua_State* L, [[maybe_unused]] Tuple& args, std::index_sequence<I...>) {
    // Out values are pushed in parameter order after the result and counted for Lua. A function
    // that returns bool and has one LuaOut<int> parameter gives the script two values, the bool
    // first.
    int n = 0;
    (
        [&] {
            if constexpr (LuaIsOut<LuaStored<std::tuple_element_t<I, Args>>>::value) {
                LuaResult(L, std::get<I>(args).value);
                ++n;
            }
        }(),
        ...);
    return n;
}

// Runs one form against the current Lua arguments and returns how many values it pushed. The
// argument count must already match, as it is not tested here.
template <auto F, class Form, size_t... I> int Invoke(lua_State* L, std::index_sequence<I...> seq) {
    // Fetched before the receiver, so a bad argument is reported ahead of a nil receiver.
    auto args = FetchArgs<Form>(L, seq);
    using R = typename Form::Traits::Result;
    int pushed = 0;
    if constexpr (Form::instance) {
        using C = typename Form::Receiver;
        ReceiverHold<C> recv;
        FetchReceiver<C>(L, recv);
        if (!recv.ptr) ThrowNilReceiver(L, 1);
        C& self = *recv.ptr; // value types: the boxed value itself, so the change is seen everywhere
        if constexpr (std::is_void_v<R>) {
            if constexpr (Form::member)
                (self.*F)(std::get<I>(args)...);
            else {
                // An extension function may take its receiver as C* or C&; the first declared
                // parameter decides how self is passed.
                if constexpr (std::is_pointer_v<std::remove_cvref_t<
                                  std::tuple_element_t<0, typename Form::Traits::Params>>>)
                    F(&self, std::get<I>(args)...);
                else
                    F(self, std::get<I>(args)...);
            }
        } else {
            // decltype(auto) keeps a reference result a reference, so LuaResult sees the
            // function's exact return type and no copy is made on the way.
            auto call = [&]() -> decltype(auto) {
                if constexpr (Form::member)
                    return (self.*F)(std::get<I>(args)...);
                else if constexpr (std::is_pointer_v<std::remove_cvref_t<
                                       std::tuple_element_t<0, typename Form::Traits::Params>>>)
                    return F(&self, std::get<I>(args)...);
                else
                    return F(self, std::get<I>(args)...);
            };
            // Pushed while recv is still in scope, so a reference into the receiver is read before
            // the hold on the object is released.
            LuaResult(L, call());
            pushed = 1;
        }
    } else {
        if constexpr (std::is_void_v<R>) {
            F(std::get<I>(args)...);
        } else {
            LuaResult(L, F(std::get<I>(args)...));
            pushed = 1;
        }
    }
    // The result, if there is one, is already on the stack, so the out values land above it.
    return pushed + PushOuts<typename Form::Args>(L, args, seq);
}

// Recovers the function from the form type, so One and Dispatch can work with form types alone.
// The index sequence covers Args, which leaves the receiver out.
template <class Form> struct FormFn;
template <auto F> struct FormFn<M<F>> {
    static int Run(lua_State* L) {
        return Invoke<F, M<F>>(L, std::make_index_sequence<std::tuple_size_v<typename M<F>::Args>>{});
    }
};
template <auto F> struct FormFn<S<F>> {
    static int Run(lua_State* L) {
        return Invoke<F, S<F>>(L, std::make_index_sequence<std::tuple_size_v<typename S<F>::Args>>{});
    }
};

// Script-position parameter list of a form: the receiver tag first for instance forms.
template <class Form>
using ScriptParams =
    std::conditional_t<Form::instance,
                       decltype(std::tuple_cat(
                           std::declval<std::tuple<LuaReceiverTag<typename Form::Receiver>>>(),
                           std::declval<typename Form::Args>())),
                       typename Form::Args>;

// Index of the first position where two parameter lists differ, or the list length when they do
// not. (int, string) against (int, bool) gives 1. Types are compared as stored, so T and const T&
// are the same.
template <class A, class B, size_t... I> constexpr int FirstDiff(std::index_sequence<I...>) {
    int r = static_cast<int>(sizeof...(I));
    bool done = false;
    ((!done && !std::is_same_v<LuaStored<std::tuple_element_t<I, A>>, LuaStored<std::tuple_element_t<I, B>>>
          ? (r = static_cast<int>(I), done = true)
          : false),
     ...);
    return r;
}

// 0-based position from which form K of Forms must be type-tested; INT_MAX when its count is
// its own.
template <size_t K, class Forms, size_t... J> constexpr int TestFrom(std::index_sequence<J...>) {
    using FK = std::tuple_element_t<K, Forms>;
    // Takes the smallest difference to any form of equal count. With f(int, string), f(int, bool)
    // and f(string, bool), the first form differs from the second at 1 and from the third at 0, so
    // it is tested from 0. Without the third form it would be tested from 1, leaving argument 1 to
    // the conversion when the form runs.
    int best = INT_MAX;
    (
        [&] {
            using FJ = std::tuple_element_t<J, Forms>;
            if constexpr (J != K && FJ::count == FK::count) {
                // ScriptParams has exactly count entries for both kinds of form, the receiver tag
                // being the extra one of an instance form, so the index sequence fits both lists.
                int d = FirstDiff<ScriptParams<FK>, ScriptParams<FJ>>(std::make_index_sequence<FK::count>{});
                if (d < best) best = d;
            }
        }(),
        ...);
    return best;
}

template <class Form, size_t... I>
bool TestArgs([[maybe_unused]] lua_State* L, [[maybe_unused]] int from, std::index_sequence<I...>) {
    using P = ScriptParams<Form>;
    bool ok = true;
    (
        [&] {
            using T = LuaStored<std::tuple_element_t<I, P>>;
            // The receiver is not tested here, so a wrong one does not rule a form out;
            // FetchReceiver reports it once the form runs.
            if constexpr (!std::is_same_v<T, LuaReceiverTag<typename Form::Receiver>>) {
                if (ok && static_cast<int>(I) >= from) ok = LuaArg<T>::Test(L, static_cast<int>(I) + 1);
            }
        }(),
        ...);
    return ok;
}

// Walks the forms in their declared order and runs the first whose count and type tests fit. More
// specific forms must therefore be listed before wider ones of the same count.
template <class... Forms> int Dispatch(lua_State* L, bool ctor) {
    using List = std::tuple<Forms...>;
    int n = lua_gettop(L);
    int result = -1;
    bool picked = false;
    [&]<size_t... K>(std::index_sequence<K...>) {
        (
            [&] {
                using F = std::tuple_element_t<K, List>;
                // After a form is picked the remaining ones are skipped, so one call from a script
                // runs at most one form.
                if (picked || F::count != n) return;
                constexpr int from = TestFrom<K, List>(std::index_sequence_for<Forms...>{});
                // A form whose count is unique runs without type tests, so a wrong argument gives
                // the conversion's own error instead of the general one below.
                if constexpr (from != INT_MAX) {
                    if (!TestArgs<F>(L, from, std::make_index_sequence<F::count>{})) return;
                }
                // The choice is final: an exception from Run leaves Dispatch and no later form is
                // tried.
                picked = true;
                result = FormFn<F>::Run(L);
            }(),
            ...);
    }
    (std::index_sequence_for<Forms...>{});
    // Reached for a wrong count as well as for wrong types, so overloads do not give the count
    // error that One gives. Constructors are named by class, other functions by their qualified
    // member name.
    if (!picked) {
        if (ctor)
            throw LuaTracedError(std::string("invalid arguments to ctor method: ") + LuaBind::UpClass(L) +
                                 ".New");
        throw LuaTracedError(std::string("invalid arguments to method: ") + LuaBind::UpName(L));
    }
    return result;
}

template <class Form> int One(lua_State* L) {
    // Must come before Run, which reads the arguments by fixed index.
    if (lua_gettop(L) != Form::count) ThrowCountError(lua_gettop(L));
    return FormFn<Form>::Run(L);
}

template <class... Forms> int Many(lua_State* L) {
    return Dispatch<Forms...>(L, false);
}
template <class... Forms> int New(lua_State* L) {
    return Dispatch<Forms...>(L, true);
}

// ---- variables ----

template <class P> struct VarTraits;
// For a field, Type is the field's type. T C::* also matches member functions, with T a function
// type; the specialisations below are more specialised and win for the signatures they list.
template <class T, class C> struct VarTraits<T C::*> {
    using Class = C;
    using Type = T;
};
template <class R, class C> struct VarTraits<R (C::*)() const> {
    using Class = C;
    using Type = R;
};
template <class R, class C> struct VarTraits<R (C::*)() const noexcept> {
    using Class = C;
    using Type = R;
};
template <class R, class C> struct VarTraits<R (C::*)()> {
    using Class = C;
    using Type = R;
};
// A setter's Type is its parameter without const and reference, because Set converts the script
// value into a local of that type first.
template <class C, class T> struct VarTraits<void (C::*)(T)> {
    using Class = C;
    using Type = LuaStored<T>;
};
template <class R, class C> struct VarTraits<R (*)(C&)> {
    using Class = C;
    using Type = R;
};
// Without this one, the C& version would match with Class deduced as const C; here Class is the
// plain type that the type look-up uses.
template <class R, class C> struct VarTraits<R (*)(const C&)> {
    using Class = C;
    using Type = R;
};
template <class C, class T> struct VarTraits<void (*)(C&, T)> {
    using Class = C;
    using Type = LuaStored<T>;
};

// The receiver of a variable: no type check; missing or destroyed gives "attempt to index".
template <class C> C* VarReceiver(lua_State* L, std::shared_ptr<engine::Object>& hold, bool& destroyed) {
    // Fails where FetchReceiver would return null, so the pointer it returns is not null. The hold
    // belongs to the caller, which keeps an engine object alive for the whole access.
    LuaHostBox* box = LuaHostAt(L, 1);
    if (!box) ThrowAttemptToIndex(L);
    C* p = nullptr;
    if constexpr (std::is_base_of_v<engine::Object, C>) {
        hold = box->weak.lock();
        // Freed objects stop here. An object that is destroyed but still owned elsewhere goes on
        // with the flag set, so a variable that can still be read gives its value.
        if (!hold) ThrowAttemptToIndex(L);
        destroyed = hold->IsDestroyed();
        p = LuaEngineCast<C>(*box);
    } else {
        p = static_cast<C*>(box->CastPlain(LuaTypes::Info<C>()));
    }
    // Here a wrong class is a cast error, not the argument error that methods raise.
    if (!p) throw InvalidCastException("Specified cast is not valid.");
    return p;
}

// Reads a field, a getter method or a free function taking the receiver, chosen at compile time
// from the type of P.
template <auto P> int Get(lua_State* L) {
    using VT = VarTraits<decltype(P)>;
    using C = typename VT::Class;
    std::shared_ptr<engine::Object> hold;
    bool destroyed = false;
    C* self = VarReceiver<C>(L, hold, destroyed);
    try {
        if constexpr (std::is_member_object_pointer_v<decltype(P)>)
            LuaResult(L, self->*P);
        else if constexpr (std::is_member_function_pointer_v<decltype(P)>)
            LuaResult(L, (self->*P)());
        else
            LuaResult(L, P(*self));
    } catch (...) {
        // If the getter threw on a destroyed object, its error is replaced by the nil-index
        // message, so the script sees the object as missing; on a live object the error passes
        // through unchanged.
        if (destroyed) ThrowAttemptToIndex(L);
        throw;
    }
    return 1;
}

template <auto P> int Set(lua_State* L) {
    using VT = VarTraits<decltype(P)>;
    using C = typename VT::Class;
    using T = LuaStored<typename VT::Type>;
    std::shared_ptr<engine::Object> hold;
    bool destroyed = false;
    C* self = VarReceiver<C>(L, hold, destroyed);
    // Converted after the receiver check and outside the try block. A bad value therefore keeps
    // its own error even on a destroyed object, and a missing receiver is reported before a bad
    // value, the reverse of Invoke.
    T value = LuaArg<T>::Get(L, 2);
    try {
        if constexpr (std::is_member_object_pointer_v<decltype(P)>)
            self->*P = std::move(value);
        else if constexpr (std::is_member_function_pointer_v<decltype(P)>)
            (self->*P)(std::move(value));
        else
            P(*self, std::move(value));
    } catch (...) {
        // Same rule as in Get: a setter that fails on a destroyed object is reported as an index
        // on nil.
        if (destroyed) ThrowAttemptToIndex(L);
        throw;
    }
    return 0;
}

template <auto P> int StaticGet(lua_State* L) {
    // A function pointer is a pointer too, so the second test is what separates a variable, which
    // is dereferenced, from a getter, which is called.
    if constexpr (std::is_pointer_v<decltype(P)> && !std::is_function_v<std::remove_pointer_t<decltype(P)>>)
        LuaResult(L, *P);
    else
        LuaResult(L, P());
    return 1;
}

template <class F> struct SetterArg;
// Accepts one-parameter setters that return void; other signatures have no Type and do not
// compile.
template <class T> struct SetterArg<void (*)(T)> { using Type = LuaStored<T>; };
template <class T> struct SetterArg<void (*)(T) noexcept> { using Type = LuaStored<T>; };

template <auto P> int StaticSet(lua_State* L) {
    // The new value is argument 2, as in instance setters; argument 1 is not read.
    if constexpr (std::is_pointer_v<decltype(P)> && !std::is_function_v<std::remove_pointer_t<decltype(P)>>) {
        *P = LuaArg<LuaStored<decltype(*P)>>::Get(L, 2);
    } else {
        P(LuaArg<typename SetterArg<decltype(P)>::Type>::Get(L, 2));
    }
    return 0;
}

// ---- events ----

template <auto A> struct EventTraits {
    using Traits = LuaFnTraits<decltype(A)>;
    using Event = std::remove_cvref_t<typename Traits::Result>;
    using Delegate = typename Event::Delegate;
    static constexpr bool instance = Traits::member || std::tuple_size_v<typename Traits::Params> == 1;
};

// Gives the script a handle that carries just the delegate type's name. The receiver is not looked
// at, so reading an event does not fail on a nil or destroyed object.
template <auto A> int EventGet(lua_State* L) {
    LuaPushEventHandle(L, LuaDelegateType<typename EventTraits<A>::Delegate>::Name());
    return 1;
}

[[noreturn]] void ThrowEventMessage(lua_State* L);

template <auto A> int EventSet(lua_State* L) {
    using ET = EventTraits<A>;
    using D = typename ET::Delegate;
    // Takes the event by non-const reference, so the accessor A has to return one; an accessor
    // returning a temporary would not compile.
    auto apply = [&](auto& event) {
        if (lua_type(L, 2) != LUA_TUSERDATA) ThrowEventMessage(L);
        LuaEventRequest request = LuaToEventRequest(L, 2);
        // A userdata that asks for neither add nor remove is a plain assignment to the event,
        // which is refused with the same message as a value of another type.
        if (request.op == LuaEventOp::None) ThrowEventMessage(L);
        // LuaArg converts from a stack slot, so the requested value is pushed, read at the top
        // index and popped again, leaving the stack as it was.
        request.value.Push(L);
        D d = LuaArg<D>::Get(L, lua_gettop(L));
        lua_pop(L, 1);
        if (request.op == LuaEventOp::Add)
            event.Add(d);
        else
            event.Remove(d);
    };
    if constexpr (ET::Traits::member) {
        using C = typename ET::Traits::Class;
        ReceiverHold<C> recv;
        FetchReceiver<C>(L, recv);
        // Tested again inside apply, but needed here so that a wrong value on a nil receiver gives
        // the event message and not the nil-receiver error.
        if (lua_type(L, 2) != LUA_TUSERDATA) ThrowEventMessage(L);
        if (!recv.ptr) ThrowNilReceiver(L, 1);
        apply((recv.ptr->*A)());
    } else {
        apply(A());
    }
    return 0;
}

// ---- metamethods ----

bool EngineEquals(lua_State* L);

template <class C> int Eq(lua_State* L) {
    // EngineEquals reads arguments 1 and 2, so a direct call with another count is turned away
    // first.
    if (lua_gettop(L) != 2) ThrowCountError(lua_gettop(L));
    lua_pushboolean(L, EngineEquals(L));
    return 1;
}

template <class C> int ToStr(lua_State* L) {
    LuaHostBox* box = LuaHostAt(L, 1);
    if (!box) {
        lua_pushnil(L);
        return 1;
    }
    if (box->engine) {
        // Only a freed object prints as null here. One that is destroyed but still owned is asked
        // for its own ToString.
        if (box->weak.expired())
            lua_pushliteral(L, "null");
        else
            LuaResult(L, box->EngineObject()->ToString());
        return 1;
    }
    C* p = static_cast<C*>(box->CastPlain(LuaTypes::Info<C>()));
    // The requires test is settled at compile time, so a class without a const ToString still
    // builds and prints its type name. A box whose cast to C fails also falls through to the name.
    if constexpr (requires(const C& c) { c.ToString(); }) {
        if (p) {
            LuaResult(L, p->ToString());
            return 1;
        }
    }
    LuaResult(L, box->info->name);
    return 1;
}

template <class E> int IntToEnum(lua_State* L) {
    // Anything but a real number counts as 0, including a numeric string such as "2".
    double d = lua_type(L, 1) == LUA_TNUMBER ? lua_tonumber(L, 1) : 0.0;
    // NaN and the infinities have no int64 value and become 0. Other numbers lose their fraction
    // towards zero, so 2.9 gives 2 and -1.5 gives -1. The result is not compared with the declared
    // values.
    if (!std::isfinite(d)) d = 0;
    LuaEnum<E>::Push(L, static_cast<E>(static_cast<int64_t>(std::trunc(d))));
    return 1;
}

int DelegateCtorImpl(lua_State* L, const std::shared_ptr<LuaDelegateBox>& empty, const void* kind);

// Supplies the empty box and the kind key, the two things that depend on D; the rest is shared
// code.
template <class D> int DelegateCtor(lua_State* L) {
    return DelegateCtorImpl(L, LuaDelegateType<D>::Empty(), LuaDelegateType<D>::Kind());
}

} // namespace detail

// The detail functions raise C++ exceptions, so register these guarded constants and not the bare
// functions. The bound function is a template argument, so the C function needs no upvalue to find
// it.
template <auto F> inline constexpr lua_CFunction LuaMethod = &LuaBindGuarded<&detail::One<M<F>>>;
template <auto F> inline constexpr lua_CFunction LuaStatic = &LuaBindGuarded<&detail::One<S<F>>>;
template <class... Forms>
inline constexpr lua_CFunction LuaOverloads = &LuaBindGuarded<&detail::Many<Forms...>>;
// The forms are S forms over LuaNew::Make, so constructor parameters are counted from argument 1.
template <class... Forms> inline constexpr lua_CFunction LuaCtor = &LuaBindGuarded<&detail::New<Forms...>>;
template <auto P> inline constexpr lua_CFunction LuaGetter = &LuaBindGuarded<&detail::Get<P>>;
template <auto P> inline constexpr lua_CFunction LuaSetter = &LuaBindGuarded<&detail::Set<P>>;
template <auto P> inline constexpr lua_CFunction LuaStaticGetter = &LuaBindGuarded<&detail::StaticGet<P>>;
template <auto P> inline constexpr lua_CFunction LuaStaticSetter = &LuaBindGuarded<&detail::StaticSet<P>>;
template <auto A> inline constexpr lua_CFunction LuaEventGetter = &LuaBindGuarded<&detail::EventGet<A>>;
template <auto A> inline constexpr lua_CFunction LuaEventSetter = &LuaBindGuarded<&detail::EventSet<A>>;
template <class C> inline constexpr lua_CFunction LuaEq = &LuaBindGuarded<&detail::Eq<C>>;
template <class C> inline constexpr lua_CFunction LuaToString = &LuaBindGuarded<&detail::ToStr<C>>;
template <class E> inline constexpr lua_CFunction LuaIntToEnum = &LuaBindGuarded<&detail::IntToEnum<E>>;
template <class D> inline constexpr lua_CFunction LuaDelegateCtor = &LuaBindGuarded<&detail::DelegateCtor<D>>;

// ---- declarations -----------------------------------------------------------------------

// Declares class C (host type) with its C++ base Base (void: none) under `fullName`, placed
// in the open module as `scriptName`, with the script base `baseFullName`.
template <class C, class Base = void>
void LuaBeginClass(LuaState& state, const std::string& scriptName, const std::string& fullName,
                   const std::string& baseFullName, LuaBindKind kind = LuaBindKind::Class) {
    // The host type is declared before the class is opened, because BeginClass needs its type
    // info. The C++ base serves host casts and the script base is a separate name, so the two must
    // be kept in step by the caller.
    const LuaTypeInfo* info;
    if constexpr (std::is_void_v<Base>)
        info = &LuaTypes::Declare<C>(fullName);
    else
        info = &LuaTypes::Declare<C, Base>(fullName);
    LuaBind::BeginClass(state, kind, scriptName, fullName, baseFullName, info);
}

// An enum with its values, then IntToEnum; installs the check and push hooks.
template <class E>
void LuaRegisterEnum(LuaState& state, const std::string& scriptName, const std::string& fullName,
                     std::vector<std::pair<std::string, E>> values) {
    LuaEnumMeta& meta = LuaEnum<E>::Meta();
    meta.fullName = fullName;
    // The value list belongs to the enum type, so registering E again replaces the names instead
    // of adding them twice.
    meta.values.clear();
    for (auto& [name, v] : values)
        meta.values.emplace_back(name, static_cast<int64_t>(v));
    // The host type is the wrapper LuaEnumValue<E>, not E itself; the wrapper is also what ToStr
    // is instantiated for below.
    const LuaTypeInfo& info = LuaTypes::Declare<LuaEnumValue<E>>(fullName);
    LuaBind::BeginClass(state, LuaBindKind::Enum, scriptName, fullName, "", &info);
    lua_State* L = state.L();
    // Looked up by full name in the registry, so it has to come after BeginClass and use the same
    // fullName. The pop puts the stack back as BeginClass left it before members are added.
    luaL_getmetatable(L, fullName.c_str());
    lua_pushcfunction(L, (&LuaBindGuarded<&detail::ToStr<LuaEnumValue<E>>>));
    lua_setfield(L, -2, "__tostring");
    lua_pop(L, 1);
    for (auto& [name, v] : values) {
        // Push leaves the value on the stack top and StaticValue consumes it, so the two calls
        // must stay paired.
        LuaEnum<E>::Push(L, v);
        LuaBind::StaticValue(state, name.c_str());
    }
    LuaBind::Function(state, "IntToEnum", LuaIntToEnum<E>);
    LuaBind::EndClass(state);
}

// A delegate constructor of type D under `name` in the open module or class; the type's
// full name is what messages name it by.
template <class D>
void LuaRegisterDelegate(LuaState& state, const char* name, const std::string& fullName = {}) {
    // An empty name keeps the one already set. EventGet passes the same name to its handles, so
    // events of this delegate type use it too.
    if (!fullName.empty()) LuaDelegateType<D>::Name() = fullName;
    LuaBind::Delegate(state, name, LuaDelegateCtor<D>);
}

} // namespace Kalvora

namespace Kalvora {

// A class, static library, value type or enum declared with no members yet.
inline void LuaDeclare(LuaState& state, LuaBindKind kind, const std::string& scriptName,
                       const std::string& fullName, const std::string& base) {
    // With a null type no host type is tied to the class. It is closed at once, so the module that
    // was open before is open again for the next declaration.
    LuaBind::BeginClass(state, kind, scriptName, fullName, base, nullptr);
    LuaBind::EndClass(state);
}

} // namespace Kalvora
