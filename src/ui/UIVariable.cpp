/*
 * Holds one named value of a chosen type and tells listeners when it changes. Typed setters write
 * their own field directly, while SetValue and InitValue go through Convert, which turns the input
 * into the variable's type first. Both ways end in Store, which drops equal values and raises
 * either the changed or the initialized event. The events keep their listeners in lists that are
 * replaced, not edited, so a listener may add or remove others during a raise.
 */
#include "ui/UIVariable.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/math/Mathf.h"
#include "engine/support/Errors.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/Parse.h"

namespace Kalvora {

std::vector<std::pair<const char*, int32_t>> KalvoraEnumNames(UIVariableType) {
    return {{"Boolean", 0}, {"Integer", 1}, {"Float", 2}, {"String", 3}, {"Asset", 4}};
}

std::string UIVariableTypeName(UIVariableType type) {
    for (auto& [name, value] : KalvoraEnumNames(type))
        if (value == static_cast<int32_t>(type)) return name;
    // A value outside the enum gives its number as text, such as 7 for 7.
    return std::to_string(static_cast<int32_t>(type));
}

// ---- actions and events ----

UIVariableAction::UIVariableAction(Function fn) {
    // Copies of an action share this one function object, so its address can serve as identity. An
    // empty function leaves fn_ null.
    if (fn) fn_ = std::make_shared<const Function>(std::move(fn));
}

// Actions made separately for the same owner and slot compare equal, so a listener can be removed
// with a freshly built action instead of the one that was added.
UIVariableAction UIVariableAction::For(const void* owner, int slot, Function fn) {
    UIVariableAction a(std::move(fn));
    a.owner_ = owner;
    a.slot_ = slot;
    return a;
}

UIVariableAction UIVariableAction::WithKey(Function fn, std::shared_ptr<const void> key) {
    UIVariableAction a(std::move(fn));
    a.key_ = std::move(key);
    return a;
}

// The strongest identity present decides: key, then owner with slot, then the function object. An
// action with a key never equals one without, and two plain actions built from the same lambda
// differ unless one is a copy of the other.
bool operator==(const UIVariableAction& a, const UIVariableAction& b) {
    if (a.key_ || b.key_) return a.key_ == b.key_;
    if (a.owner_ || b.owner_) return a.owner_ == b.owner_ && a.slot_ == b.slot_;
    return a.fn_ == b.fn_;
}

void UIVariableEvent::Add(const Delegate& d) {
    if (d.IsEmpty()) return;
    // Builds a new list instead of changing the current one, since Invoke may be walking it. The
    // same action added twice is kept twice and called twice.
    auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
    next->push_back(d);
    list_ = std::move(next);
}

bool UIVariableEvent::Remove(const Delegate& d) {
    if (!list_) return false;
    // Searches from the back and removes one match: taking A out of A, B, A leaves A, B. The test
    // runs before the decrement, so the unsigned index stops cleanly at 0.
    for (std::size_t i = list_->size(); i-- > 0;) {
        if ((*list_)[i] == d) {
            auto next = std::make_shared<List>(*list_);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            list_ = std::move(next);
            return true;
        }
    }
    return false;
}

void UIVariableEvent::Invoke() const {
    // The snapshot keeps the walked list alive while listeners change the event.
    const std::shared_ptr<const List> snapshot = list_;
    if (!snapshot) return;
    for (const Delegate& d : *snapshot) {
        // Add and a successful Remove install a new list, so comparing pointers is enough to see a
        // change. The check below goes by fn_, not by ==, so an equal action added in place of a
        // removed one waits for the next raise, as does any listener added meanwhile.
        if (list_ != snapshot) {
            // Changed during this raise: skip a listener that is gone (its owner may be too).
            const List* now = list_.get();
            if (!now ||
                std::none_of(now->begin(), now->end(), [&](const Delegate& e) { return e.fn_ == d.fn_; }))
                continue;
        }
        d();
    }
}

// ---- the variable ----

UIVariable::UIVariable(const UIVariable& other)
    : std::enable_shared_from_this<UIVariable>(), name(other.name), type(other.type),
      booleanValue(other.booleanValue), integerValue(other.integerValue), floatValue(other.floatValue),
      stringValue(other.stringValue), assetValue(other.assetValue) {}

// Copies the data only: this variable keeps its own listeners, and none of them is told about the
// new values.
UIVariable& UIVariable::operator=(const UIVariable& other) {
    name = other.name;
    type = other.type;
    booleanValue = other.booleanValue;
    integerValue = other.integerValue;
    floatValue = other.floatValue;
    stringValue = other.stringValue;
    assetValue = other.assetValue;
    return *this;
}

UIVariableValue UIVariable::ValueObject() const {
    switch (type) {
    case UIVariableType::Boolean:
        return booleanValue;
    case UIVariableType::Integer:
        return integerValue;
    case UIVariableType::Float:
        return floatValue;
    case UIVariableType::String:
        return stringValue;
    case UIVariableType::Asset:
        return assetValue;
    }
    // Reached when type holds a number outside the enum.
    return std::monostate{};
}

bool UIVariable::IsValueNull() const {
    if (type == UIVariableType::String) return !stringValue;
    // Of the known types only a string can be null. The unsigned cast lets one comparison catch
    // negative numbers too, as -1 becomes 4294967295.
    return static_cast<uint32_t>(type) > static_cast<uint32_t>(UIVariableType::Asset);
}

engine::FormatArg UIVariable::ValueArg() const {
    switch (type) {
    case UIVariableType::Boolean:
        return engine::FormatArg(booleanValue);
    case UIVariableType::Integer:
        return engine::FormatArg(integerValue);
    case UIVariableType::Float:
        return engine::FormatArg(floatValue);
    case UIVariableType::String:
        return engine::FormatArg(stringValue);
    case UIVariableType::Asset:
        return engine::FormatArg(assetValue);
    }
    return engine::FormatArg(nullptr);
}

template <class T> void UIVariable::Store(T& field, const T& value, Raise raise) {
    if (field == value) return; // IEEE for floats: NaN always stores, -0 equals +0
    // Written before the raise, so listeners read the new value, and one that sets the same value
    // again stops at the equality test instead of recursing.
    field = value;
    UIVariableEvent& event = raise == Raise::Changed ? onValueChanged_ : onValueInitialized_;
    if (!event.Empty()) event.Invoke();
}

// The typed setters do not look at type: SetInteger on a Float variable changes integerValue and
// raises the event, while floatValue stays as it was. SetValue is the one that follows type.
void UIVariable::SetBoolean(bool value) {
    Store(booleanValue, value, Raise::Changed);
}
void UIVariable::SetInteger(int64_t value) {
    Store(integerValue, value, Raise::Changed);
}
void UIVariable::SetFloat(float value) {
    Store(floatValue, value, Raise::Changed);
}
void UIVariable::SetString(const engine::NString& value) {
    Store(stringValue, value, Raise::Changed);
}
void UIVariable::SetAsset(const engine::NString& bundle, const engine::NString& asset) {
    SetAsset(AssetID(bundle, asset));
}
void UIVariable::SetAsset(const AssetID& assetID) {
    Store(assetValue, assetID, Raise::Changed); // AssetID equality ignores the GUID
}
void UIVariable::ResetAsset() {
    SetAsset(AssetID::Empty);
}
// The Init functions store in the same way but raise the initialized event, so listeners for
// changes stay quiet.
void UIVariable::InitBoolean(bool value) {
    Store(booleanValue, value, Raise::Initialized);
}
void UIVariable::InitInteger(int64_t value) {
    Store(integerValue, value, Raise::Initialized);
}
void UIVariable::InitFloat(float value) {
    Store(floatValue, value, Raise::Initialized);
}
void UIVariable::InitString(const engine::NString& value) {
    Store(stringValue, value, Raise::Initialized);
}

namespace {

// Strips spaces and the characters from tab to carriage return. The result is a view into the
// caller's text and lives no longer than it; text that is all blank gives an empty view.
std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The unsigned casts are needed since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Returns a reference into the argument, so the argument must outlive its use.
const std::string& Required(const engine::NString& text) {
    if (!text) throw engine::ArgumentNullException("Value cannot be null.\nParameter name: value");
    return *text;
}

// Accepts either word in any letter case with blanks around it, so " true " passes, while "1" or
// an empty string raises FormatException.
bool ParseBoolean(const engine::NString& text) {
    std::string_view t = Trim(Required(text));
    if (EqualsIgnoreCase(t, "True")) return true;
    if (EqualsIgnoreCase(t, "False")) return false;
    throw engine::FormatException("String was not recognized as a valid Boolean.");
}

// The number parsers report a value out of range as a format error with this wording; here
// it is the overflow error the conversion promises.
template <class F> auto ParseNumber(const engine::NString& text, F parse) {
    const std::string& t = Required(text);
    try {
        return parse(t);
    } catch (const engine::FormatException& e) {
        // The match is on the message text, so the parsers must keep this phrase; reworded, an
        // overflow would pass through as a plain FormatException.
        if (e.Message().find("was either too large or too small") != std::string::npos)
            throw engine::OverflowException(e.Message());
        throw;
    }
}

// Numbers as text in the invariant culture (decimal point '.').
std::string NumberText(float value) {
    return engine::ToString(value);
}

} // namespace

// The variable's type picks the target field at run time and T picks the conversion at compile
// time; if constexpr is needed because the branches for other sources would not compile for this
// T. Text is parsed before Store is called, so a failed parse leaves the field unchanged and
// raises nothing.
template <class T> void UIVariable::Convert(const T& value, Raise raise) {
    auto storeBool = [&](bool v) { Store(booleanValue, v, raise); };
    auto storeInt = [&](int64_t v) { Store(integerValue, v, raise); };
    auto storeFloat = [&](float v) { Store(floatValue, v, raise); };
    auto storeString = [&](const engine::NString& v) { Store(stringValue, v, raise); };
    switch (type) {
    // Numbers count as true unless zero, with floats compared approximately, so a tiny rounding
    // remainder still reads as false.
    case UIVariableType::Boolean:
        if constexpr (std::is_same_v<T, bool>)
            storeBool(value);
        else if constexpr (std::is_same_v<T, int64_t>)
            storeBool(value != 0);
        else if constexpr (std::is_same_v<T, float>)
            storeBool(!engine::Mathf::Approximately(value, 0.0f));
        else
            storeBool(ParseBoolean(value));
        return;
    case UIVariableType::Integer:
        if constexpr (std::is_same_v<T, bool>)
            storeInt(value ? 1 : 0);
        else if constexpr (std::is_same_v<T, int64_t>)
            storeInt(value);
        else if constexpr (std::is_same_v<T, float>)
            storeInt(engine::SaturatingCast<int64_t>(static_cast<double>(value)));
        else
            storeInt(ParseNumber(value, [](const std::string& t) { return engine::ParseInt64(t); }));
        return;
    // Large integers lose precision as floats: 16777217 becomes 16777216, and if that value is
    // already stored no event is raised.
    case UIVariableType::Float:
        if constexpr (std::is_same_v<T, bool>)
            storeFloat(value ? 1.0f : 0.0f);
        else if constexpr (std::is_same_v<T, int64_t>)
            storeFloat(static_cast<float>(value));
        else if constexpr (std::is_same_v<T, float>)
            storeFloat(value);
        else
            storeFloat(ParseNumber(value, [](const std::string& t) { return engine::ParseFloat(t); }));
        return;
    // The words written for a bool are the ones ParseBoolean reads back. A null string is stored
    // as null here, whereas the other targets raise ArgumentNullException for it.
    case UIVariableType::String:
        if constexpr (std::is_same_v<T, bool>)
            storeString(std::string(value ? "True" : "False"));
        else if constexpr (std::is_same_v<T, int64_t>)
            storeString(engine::ToString(value));
        else if constexpr (std::is_same_v<T, float>)
            storeString(NumberText(value));
        else
            storeString(value);
        return;
    // No conversion leads to an asset, so the call is ignored without an error; SetAsset is the
    // way to change one.
    case UIVariableType::Asset:
        return;
    }
}

void UIVariable::SetValue(bool value) {
    Convert(value, Raise::Changed);
}
void UIVariable::SetValue(int64_t value) {
    Convert(value, Raise::Changed);
}
void UIVariable::SetValue(float value) {
    Convert(value, Raise::Changed);
}
void UIVariable::SetValue(const engine::NString& value) {
    Convert(value, Raise::Changed);
}
void UIVariable::InitValue(bool value) {
    Convert(value, Raise::Initialized);
}
void UIVariable::InitValue(int64_t value) {
    Convert(value, Raise::Initialized);
}
void UIVariable::InitValue(float value) {
    Convert(value, Raise::Initialized);
}
void UIVariable::InitValue(const engine::NString& value) {
    Convert(value, Raise::Initialized);
}

std::string UIVariable::ToString() const {
    // A fixed text, not the value; ValueObject and ValueArg give the value.
    return "Kalvora.UIVariable";
}

void UIVariable::DeclareFields(engine::FieldList<UIVariable>& f) {
    // Only the data is declared; the two events are not among the fields.
    f.Add("name", &UIVariable::name)
        .Add("type", &UIVariable::type)
        .Add("booleanValue", &UIVariable::booleanValue)
        .Add("integerValue", &UIVariable::integerValue)
        .Add("floatValue", &UIVariable::floatValue)
        .Add("stringValue", &UIVariable::stringValue)
        .Add("assetValue", &UIVariable::assetValue);
}

} // namespace Kalvora
