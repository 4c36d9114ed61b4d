// Variables on their own: change detection of every kind, the two events, conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/support/Errors.h"
#include "ui/UIVariable.h"

using namespace Kalvora;
using engine::NString;

namespace {

// Counts both events of a variable for the lifetime of the test.
struct Watch {
    // The handlers capture `this` and are not removed again. A Watch must therefore stay at its
    // address, and its variable must not raise an event after the Watch is gone. The tests declare
    // it after the variable in the same scope.
    explicit Watch(UIVariable& v) {
        v.OnValueChanged().Add(UIVariableAction([this] { ++changed; }));
        v.OnValueInitialized().Add(UIVariableAction([this] { ++initialized; }));
    }
    int changed = 0, initialized = 0;
};

TEST(UIVariable, ChangeDetectionOfEveryKind) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // `first` brings the variable into a starting state, and `raisedBySecond` counts what `second`
    // alone adds to OnValueChanged.
    struct Case {
        const char* what;
        std::function<void(UIVariable&)> first, second;
        int raisedBySecond;
    };
    // A write raises when the new value compares unequal to the old one. NaN is unequal even to
    // itself, so it raises each time, while -0 equals +0. The values 2^32 and 0 share their low 32
    // bits, so a comparison of 32 bits would miss that change. For strings, null and empty are two
    // different values.
    const Case cases[] = {
        {"NaN always raises, also over NaN", [=](UIVariable& v) { v.SetFloat(nan); },
         [=](UIVariable& v) { v.SetFloat(nan); }, 1},
        {"-0 on +0 is equal", [](UIVariable& v) { v.SetFloat(0.0f); },
         [](UIVariable& v) { v.SetFloat(-0.0f); }, 0},
        {"the same bool", [](UIVariable& v) { v.SetBoolean(true); },
         [](UIVariable& v) { v.SetBoolean(true); }, 0},
        {"all 64 bits compared", [](UIVariable& v) { v.SetInteger(int64_t(1) << 32); },
         [](UIVariable& v) { v.SetInteger(0); }, 1},
        {"empty over null differs", [](UIVariable&) {}, [](UIVariable& v) { v.SetString(std::string()); }, 1},
        {"null over empty differs", [](UIVariable& v) { v.SetString(std::string()); },
         [](UIVariable& v) { v.SetString(std::nullopt); }, 1},
        {"a GUID-only change is not stored", [](UIVariable& v) { v.SetAsset(AssetID("ui", "icon")); },
         [](UIVariable& v) {
             AssetID other("ui", "icon");
             other.assetGUID = "g2";
             v.SetAsset(other);
         },
         0},
        {"ResetAsset twice raises once", [](UIVariable& v) { v.ResetAsset(); },
         [](UIVariable& v) { v.ResetAsset(); }, 0},
        {"an initializer raises only its own event", [](UIVariable&) {},
         [](UIVariable& v) { v.InitBoolean(true); }, 0},
    };
    for (const auto& c : cases) {
        UIVariable v;
        v.assetValue = AssetID(nullptr, nullptr); // names null: the empty ID differs
        Watch w(v);
        c.first(v);
        // Taken after `first`, so that the events of the set-up do not count.
        const int before = w.changed;
        c.second(v);
        EXPECT_EQ(w.changed - before, c.raisedBySecond) << c.what;
    }

    UIVariable v;
    Watch w(v);
    v.assetValue = AssetID(nullptr, nullptr);
    v.ResetAsset();
    EXPECT_EQ(w.changed, 1) << "the empty ID has empty, not null, names";
    AssetID withGuid("ui", "icon");
    withGuid.assetGUID = "g1";
    // From empty names to "ui" and "icon" is a change and is stored with its GUID. The second ID
    // has the same names, so the setter returns without storing anything, and "g1" stays.
    v.SetAsset(withGuid);
    AssetID otherGuid("ui", "icon");
    otherGuid.assetGUID = "g2";
    v.SetAsset(otherGuid);
    EXPECT_EQ(v.GetAsset().assetGUID, NString("g1")) << "the old GUID stays";

    v.InitBoolean(true);
    v.InitBoolean(true);
    // The second InitBoolean finds the value already true and raises nothing. The two changes
    // counted below come from ResetAsset and the first SetAsset.
    EXPECT_EQ(w.initialized, 1);
    EXPECT_EQ(w.changed, 2) << "initializers raise only OnValueInitialized";
}

// The value is stored before the listeners run, so the first one already reads 7. The exception of
// the second passes through the raise to the caller of SetInteger. It skips the third listener and
// does not undo the store.
TEST(UIVariable, ListenersRunInOrderAndAFailureStopsTheRest) {
    UIVariable v;
    std::vector<int> calls;
    v.OnValueChanged().Add(UIVariableAction([&] {
        calls.push_back(1);
        EXPECT_EQ(v.GetInteger(), 7) << "listeners read the new value";
    }));
    v.OnValueChanged().Add(UIVariableAction([&] {
        calls.push_back(2);
        throw engine::InvalidOperationException("listener failed");
    }));
    v.OnValueChanged().Add(UIVariableAction([&] { calls.push_back(3); }));
    EXPECT_THROW(v.SetInteger(7), engine::InvalidOperationException);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(v.integerValue, 7) << "the value stays stored";
}

TEST(UIVariable, RemovingTakesTheLatestEqualEntryAndSkipsItInARunningRaise) {
    UIVariable v;
    int a = 0, b = 0;
    int owner = 0;
    // Actions made by For are equal when owner and number agree, whatever function they carry. A
    // handler can thus be removed with a newly made action, and two handlers of one owner need
    // different numbers.
    const auto first = UIVariableAction::For(&owner, 0, [&] { ++a; });
    const auto later = UIVariableAction::For(&owner, 1, [&] { ++b; });
    // Runs first in the raise and removes an entry that is still to come. The raise has to notice
    // the removal, although it had already begun with that entry in its list.
    v.OnValueChanged().Add(UIVariableAction([&] { v.OnValueChanged().Remove(later); }));
    v.OnValueChanged().Add(first);
    v.OnValueChanged().Add(later);
    v.SetBoolean(true);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0) << "a listener removed during the raise is not called";
    // Two equal entries: removing takes one.
    v.OnValueChanged().Add(UIVariableAction::For(&owner, 0, [&] { a += 10; }));
    // `first` equals both entries, and the newer one, which adds 10, is taken out. The next raise
    // brings `a` from 1 to 2. If the older one had been removed, it would be 11.
    EXPECT_TRUE(v.OnValueChanged().Remove(first));
    v.SetBoolean(false);
    EXPECT_EQ(a, 2) << "the earlier entry stays";
}

// One row per conversion: the variable's type, the call, the expected stored text of the
// field that type uses (or the error it raises).
TEST(UIVariable, ConversionsOfSetValueAndInitValue) {
    using T = UIVariableType;
    struct Case {
        T type;
        std::function<void(UIVariable&)> call;
        std::string stored; // the field of the type, as text
        const char* error;  // expected error type name, or null
    };
    // Reads the field that belongs to the variable's type. A null string gets a text of its own,
    // so that it cannot pass for an empty one.
    auto text = [](const UIVariable& v) -> std::string {
        switch (v.type) {
        case T::Boolean:
            return v.booleanValue ? "true" : "false";
        case T::Integer:
            return std::to_string(v.integerValue);
        case T::Float:
            return std::to_string(v.floatValue);
        case T::String:
            return v.stringValue ? *v.stringValue : "<null>";
        default:
            return "?";
        }
    };
    // Floats are cut towards zero, so -3.7 gives -3. NaN becomes 0, and 1e30 stops at the largest
    // 64-bit value, whereas a text that is too large raises an overflow error. For booleans 0.25
    // is true, but 1e-45, the smallest positive float, is false, so the test is not simply
    // "unequal to zero". Texts may have spaces around them, and "true" is read in any case. The
    // integer 16777217 is rounded to 16777216 when stored as a float.
    const Case cases[] = {
        {T::String, [](UIVariable& v) { v.SetValue(true); }, "True", nullptr},
        {T::String, [](UIVariable& v) { v.SetValue(int64_t(-42)); }, "-42", nullptr},
        {T::String, [](UIVariable& v) { v.SetValue(0.1f); }, "0.1", nullptr},
        {T::String, [](UIVariable& v) { v.SetValue(NString()); }, "<null>", nullptr},
        {T::Integer, [](UIVariable& v) { v.SetValue(-3.7f); }, "-3", nullptr},
        {T::Integer, [](UIVariable& v) { v.SetValue(true); }, "1", nullptr},
        {T::Integer, [](UIVariable& v) { v.SetValue(std::numeric_limits<float>::quiet_NaN()); }, "0",
         nullptr},
        {T::Integer, [](UIVariable& v) { v.SetValue(1e30f); }, "9223372036854775807", nullptr},
        {T::Integer, [](UIVariable& v) { v.SetValue(" -12 "); }, "-12", nullptr},
        {T::Integer, [](UIVariable& v) { v.SetValue("abc"); }, "0", "System.FormatException"},
        {T::Integer, [](UIVariable& v) { v.SetValue("99999999999999999999"); }, "0",
         "System.OverflowException"},
        {T::Integer, [](UIVariable& v) { v.SetValue(NString()); }, "0", "System.ArgumentNullException"},
        {T::Boolean, [](UIVariable& v) { v.SetValue(0.25f); }, "true", nullptr},
        {T::Boolean, [](UIVariable& v) { v.SetValue(1e-45f); }, "false", nullptr},
        {T::Boolean, [](UIVariable& v) { v.SetValue(int64_t(-1)); }, "true", nullptr},
        {T::Boolean, [](UIVariable& v) { v.SetValue(" tRUE "); }, "true", nullptr},
        {T::Boolean, [](UIVariable& v) { v.SetValue("yes"); }, "false", "System.FormatException"},
        {T::Float, [](UIVariable& v) { v.SetValue("2.5"); }, std::to_string(2.5f), nullptr},
        {T::Float, [](UIVariable& v) { v.SetValue(int64_t(16777217)); }, std::to_string(16777216.0f),
         nullptr},
        {T::Float, [](UIVariable& v) { v.SetValue("1e60"); }, std::to_string(0.0f),
         "System.OverflowException"},
    };
    for (const auto& c : cases) {
        UIVariable v;
        v.type = c.type;
        Watch w(v);
        std::string raised;
        try {
            c.call(v);
        } catch (const engine::Exception& e) {
            raised = e.TypeName();
        }
        // An empty `raised` means that no exception came, so a row without an expected error also
        // fails when one is thrown.
        EXPECT_EQ(raised, c.error ? c.error : "") << c.stored;
        // Checked for the failing rows too: the conversion comes before the store, so the field
        // still has its initial value.
        EXPECT_EQ(text(v), c.stored);
        // The count is not checked for the rows that succeed, because some of them store what is
        // already there. NaN into an Integer gives 0 over 0 and raises nothing.
        if (c.error) {
            EXPECT_EQ(w.changed, 0) << "nothing raised on an error";
        }
    }

    // The initializer raises OnValueInitialized only.
    UIVariable v;
    v.type = T::Integer;
    Watch w(v);
    v.InitValue(2.9f);
    EXPECT_EQ(v.integerValue, 2);
    EXPECT_EQ(w.initialized, 1);
    EXPECT_EQ(w.changed, 0);
}

// SetValue and InitValue choose the field by the variable's type. For Asset there is none to
// convert to, so the call does nothing, and a null text is not even looked at.
TEST(UIVariable, AssetVariablesIgnoreTheConvertingOperations) {
    UIVariable v;
    v.type = UIVariableType::Asset;
    Watch w(v);
    v.SetValue(true);
    v.SetValue(int64_t(5));
    v.SetValue(1.5f);
    v.SetValue("abc");
    v.InitValue(NString()); // not even the null check
    EXPECT_EQ(w.changed + w.initialized, 0);
    EXPECT_FALSE(v.booleanValue);
    EXPECT_EQ(v.integerValue, 0);
    // SetString does not ask for the type. It writes `stringValue` and raises the event, although
    // the variable is an Asset.
    v.SetString("still stored");
    EXPECT_EQ(w.changed, 1) << "the typed setters write their field whatever the type";
    EXPECT_EQ(v.GetString(), NString("still stored"));
}

TEST(UIVariable, IntegerReadsTheLow32BitsAndValueObjectFollowsTheType) {
    UIVariable v;
    // The value is 2^32 + 5, and dropping the upper half leaves 5. For -1 all 64 bits are set, so
    // the lower half reads as -1 again.
    v.SetInteger((int64_t(1) << 32) + 5);
    EXPECT_EQ(v.GetInteger(), 5);
    v.SetInteger(-1);
    EXPECT_EQ(v.GetInteger(), -1);

    // Changing `type` converts nothing: it just selects which field ValueObject reads. The integer
    // is still -1 from above, and the string was not written in this test, so it is null.
    v.type = UIVariableType::Integer;
    EXPECT_EQ(std::get<int64_t>(v.ValueObject()), -1);
    v.type = UIVariableType::String;
    EXPECT_FALSE(std::get<NString>(v.ValueObject()).has_value()) << "a null string stays null";
    // A type number that ValueObject does not know gives the empty alternative and no exception.
    v.type = static_cast<UIVariableType>(7);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(v.ValueObject()));
}

} // namespace
