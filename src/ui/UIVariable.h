#pragma once
// A screen's named, typed value. Templates author the variables of a UIVariableTable; scripts
// write them through the setters, and bind components listen to the two events and turn each
// value into widget state. Every setter compares first and does nothing for an equal value,
// so the many unchanged writes scripts make cost one comparison and no allocation.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "assets/AssetID.h"
#include "engine/data/Field.h"
#include "engine/text/Format.h"
#include "engine/text/NString.h"

namespace Kalvora {

enum class UIVariableType : int32_t { Boolean = 0, Integer = 1, Float = 2, String = 3, Asset = 4 };

std::vector<std::pair<const char*, int32_t>> KalvoraEnumNames(UIVariableType);
// "Boolean" ... "Asset"; the number for a value outside the enumeration.
std::string UIVariableTypeName(UIVariableType type);

// An argument-less callback with an identity: two actions are equal when they were made for
// the same owner and slot (a bind's handler), with the same key (a script function), or are
// copies of one another.
class UIVariableAction {
  public:
    using Function = std::function<void()>;

    UIVariableAction() = default;
    explicit UIVariableAction(Function fn);
    static UIVariableAction For(const void* owner, int slot, Function fn);
    static UIVariableAction WithKey(Function fn, std::shared_ptr<const void> key);

    bool IsEmpty() const { return !fn_; }
    void operator()() const {
        if (fn_) (*fn_)();
    }
    friend bool operator==(const UIVariableAction& a, const UIVariableAction& b);

  private:
    friend class UIVariableEvent;
    std::shared_ptr<const Function> fn_;
    std::shared_ptr<const void> key_;
    const void* owner_ = nullptr;
    int slot_ = 0;
};

// Ordered listeners: adding appends, removing takes out the most recently added equal entry.
// Raising calls them in order and catches nothing, so a failing listener stops the walk and
// reaches the setter's caller. A listener removed while the event runs is not called; one
// added while it runs waits for the next raise. Raising allocates nothing.
class UIVariableEvent {
  public:
    using Delegate = UIVariableAction;

    void Add(const Delegate& d);
    bool Remove(const Delegate& d);
    std::size_t Count() const { return list_ ? list_->size() : 0; }
    bool Empty() const { return Count() == 0; }
    void Invoke() const;

  private:
    using List = std::vector<Delegate>;
    std::shared_ptr<const List> list_;
};

// What ValueObject gives: nothing, or the value of the declared type.
using UIVariableValue = std::variant<std::monostate, bool, int64_t, float, engine::NString, AssetID>;

class UIVariable : public std::enable_shared_from_this<UIVariable> {
  public:
    UIVariable() = default;
    // Copies the values, never the listeners (an instantiated screen starts with none).
    UIVariable(const UIVariable& other);
    UIVariable& operator=(const UIVariable& other);

    const std::string& Name() const { return name; }
    UIVariableType Type() const { return type; }
    UIVariableValue ValueObject() const;
    // ValueObject would be null: a null String value or a type outside the enumeration.
    bool IsValueNull() const;
    // The value of the declared type as a format argument (a view: keep the variable alive).
    engine::FormatArg ValueArg() const;

    bool GetBoolean() const { return booleanValue; }
    // The low 32 bits: 2^32 + 5 reads 5.
    int32_t GetInteger() const { return static_cast<int32_t>(static_cast<uint32_t>(integerValue)); }
    float GetFloat() const { return floatValue; }
    const engine::NString& GetString() const { return stringValue; }
    const AssetID& GetAsset() const { return assetValue; }

    void SetBoolean(bool value);
    void SetInteger(int64_t value);
    void SetFloat(float value);
    void SetString(const engine::NString& value);
    void SetAsset(const engine::NString& bundle, const engine::NString& asset);
    void SetAsset(const AssetID& assetID);
    void ResetAsset();

    void InitBoolean(bool value);
    void InitInteger(int64_t value);
    void InitFloat(float value);
    void InitString(const engine::NString& value);

    // Converted into the declared type first; an Asset variable (or a type outside the
    // enumeration) ignores them. Unparsable text raises FormatException, a number out of range
    // OverflowException, a null text ArgumentNullException; nothing is stored then.
    void SetValue(bool value);
    void SetValue(int64_t value);
    void SetValue(float value);
    void SetValue(const engine::NString& value);
    void SetValue(const char* value) { SetValue(value ? engine::NString(value) : std::nullopt); }
    void InitValue(bool value);
    void InitValue(int64_t value);
    void InitValue(float value);
    void InitValue(const engine::NString& value);
    void InitValue(const char* value) { InitValue(value ? engine::NString(value) : std::nullopt); }

    UIVariableEvent& OnValueChanged() { return onValueChanged_; }
    UIVariableEvent& OnValueInitialized() { return onValueInitialized_; }

    std::string ToString() const;
    static void DeclareFields(engine::FieldList<UIVariable>& f);

    std::string name;
    UIVariableType type = UIVariableType::Boolean;
    bool booleanValue = false;
    int64_t integerValue = 0;
    float floatValue = 0.0f;
    engine::NString stringValue;
    AssetID assetValue;

  private:
    enum class Raise { Changed, Initialized };
    template <class T> void Store(T& field, const T& value, Raise raise);
    template <class T> void Convert(const T& value, Raise raise);

    UIVariableEvent onValueChanged_;
    UIVariableEvent onValueInitialized_;
};

} // namespace Kalvora
