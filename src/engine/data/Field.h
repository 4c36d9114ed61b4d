/*
 * Turns a class's field declarations into objects that can read, write and copy each field without
 * knowing the class. FieldList wraps every declared member or property in a FieldInfo, which casts
 * an untyped object pointer back to the class and passes the value to ValueTraits for its type.
 * The traits nest: arrays, optionals and records call the traits of what they contain, down to
 * plain values and references. A FieldReader, FieldWriter or FieldCloner travels through all these
 * calls and supplies what depends on the context: path and lookups, reference forms, or the map
 * from originals to clones. Supporting a new value type means adding a ValueTraits specialisation
 * with a kind, Read, Write and Copy.
 */
#pragma once
// Serialized fields: each component or data-asset class lists its fields once
// (DeclareFields), and that one list loads values from documents, copies them when cloning
// (remapping references into the copied tree) and dumps them for debugging.
//
// Value forms in documents (see docs/template-format.md): numbers, strings, booleans; enums as
// an integer or a name; vectors, quaternions, colours and rects as arrays of numbers; records
// as objects; arrays as arrays; scene references as {"$ref": id} or null; asset references as
// {"$asset": {"bundleName": ..., "assetName": ...}} or null.
//
// Scene references are Ref<T> (non-owning: the scene owns objects). Asset references are
// std::shared_ptr<T>: a component holding an asset keeps it loaded, which is what the unused
// asset sweep tests.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/scene/Object.h"

namespace engine {

// A forward declaration is enough, since this header only passes Type pointers along.
class Type;
using Json = nlohmann::json;

// The kind describes the value's form, not whether it may be missing: an optional reports the kind
// of its content, and a shared record reports Record. FieldKindName needs a case for each entry.
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Color,
    Color32,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Rect,
    Bounds,
    Record,
    Array,
    ObjectRef,
    AssetRef,
    Curve,
    Gradient
};
const char* FieldKindName(FieldKind kind);

// Where an asset lives: the identity a document names.
struct AssetKey {
    // The reader insists on assetName alone; the other two are empty when the document does not
    // give them.
    std::string bundleName;
    std::string assetName;
    std::string assetGUID;
};

// Reading values from a document. The loader supplies the lookups; errors throw
// FormatException with the JSON path of the value.
class FieldReader {
  public:
    virtual ~FieldReader() = default;
    // Returns null for an id the document does not define, which ReadLocalRef turns into a
    // refusal.
    virtual Object* FindLocal(int64_t id) = 0;
    // The asset, or null when the resolver does not know it.
    virtual std::shared_ptr<Object> FindAsset(const AssetKey& key, const Type* expected) = 0;

    // Being noreturn, it can end a function that returns a value, as in ReadFloat, and the code
    // after a failed check may rely on that check.
    [[noreturn]] void Fail(const std::string& message) const;
    std::string Path() const;
    // Every push needs a Pop once the value has been read, or later faults would report a path
    // that is too deep.
    void Push(const std::string& name) { path_.push_back("." + name); }
    void PushIndex(size_t index);
    // Needs an earlier push, since removing from an empty vector is undefined.
    void Pop() { path_.pop_back(); }
    const std::vector<std::string>& PathSegments() const { return path_; }
    // Together with PathSegments this lets a caller save a place and return to it, so that a value
    // read later still reports where it stands in the document.
    void SetPathSegments(std::vector<std::string> path) { path_ = std::move(path); }

  private:
    std::vector<std::string> path_;
};

// Copying values between an original tree and its clone: scene references to objects of the
// original tree go to their counterparts; everything else is kept.
class FieldCloner {
  public:
    // From original to clone. It has to hold every object of the tree before fields are copied: an
    // object missing here counts as outside the tree, and references to it keep pointing at the
    // original.
    std::unordered_map<const Object*, Object*> map;
    Object* Map(Object* original) const {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
};

// Writing values for a dump or a document: the writer names scene objects by local id.
class FieldWriter {
  public:
    virtual ~FieldWriter() = default;
    // Both defaults produce descriptive forms that the readers refuse; a writer whose output is to
    // be loaded again has to override them.
    virtual Json WriteRef(const Object* object);
    virtual Json WriteAsset(const Object* asset);
};

const Type* TypeOfCpp(const std::type_info& info); // Type::Find without including Type.h

template <class T> class FieldList;
template <class M, class = void> struct ValueTraits;

namespace detail {
// True for any class with a suitable static DeclareFields, which can include Object classes as
// well, so the record traits below also exclude types derived from Object.
template <class M> constexpr bool kIsRecord = requires(FieldList<M>& f) {
    M::DeclareFields(f);
};
// Enum names, when the enum provides them: a free function KalvoraEnumNames(E{}) found by
// argument-dependent lookup, returning pairs of (name, value).
template <class E> constexpr bool kHasEnumNames = requires(E e) {
    KalvoraEnumNames(e);
};
void ExpectArray(const Json& j, size_t n, FieldReader& r);
// Numbers, or "Infinity", "-Infinity", "NaN" for the values JSON has no number for.
float ReadFloat(const Json& j, FieldReader& r);
Json WriteFloat(double v);
} // namespace detail

// One declared field with the class erased. The untyped pointers must point at exactly the class
// that declared the field: a cast from void* adjusts nothing, so the address of a derived object
// may be wrong where several bases are involved.
class FieldInfo {
  public:
    FieldInfo(std::string name, FieldKind kind) : name_(std::move(name)), kind_(kind) {}
    virtual ~FieldInfo() = default;
    const std::string& name() const { return name_; }
    FieldKind kind() const { return kind_; }
    // `object` is the declaring class seen through Type::Cast (or a record).
    virtual void Read(void* object, const Json& value, FieldReader& reader) const = 0;
    virtual Json Write(const void* object, FieldWriter& writer) const = 0;
    // Both pointers are to the declaring class, and references found in `from` pass through the
    // cloner before they reach `to`.
    virtual void Copy(const void* from, void* to, const FieldCloner& cloner) const = 0;

  private:
    std::string name_;
    FieldKind kind_;
};

// Reads every key of `fields` (an object) into the declared fields; unknown keys are errors.
void ReadFields(const std::vector<const FieldInfo*>& list, void* object, const Json& fields,
                FieldReader& reader, const std::string& owner);

// Works directly on the member, with no setter in between, so the owning class is not told about
// the change.
template <class T, class M> class MemberField final : public FieldInfo {
  public:
    MemberField(std::string name, M T::*member)
        : FieldInfo(std::move(name), ValueTraits<M>::kind), member_(member) {}
    void Read(void* o, const Json& v, FieldReader& r) const override {
        ValueTraits<M>::Read(static_cast<T*>(o)->*member_, v, r);
    }
    Json Write(const void* o, FieldWriter& w) const override {
        return ValueTraits<M>::Write(static_cast<const T*>(o)->*member_, w);
    }
    void Copy(const void* from, void* to, const FieldCloner& c) const override {
        ValueTraits<M>::Copy(static_cast<const T*>(from)->*member_, static_cast<T*>(to)->*member_, c);
    }

  private:
    M T::*member_;
};

// Never touches storage itself: each operation goes through a copy obtained from the getter, and
// changes return through the setter.
template <class T, class M, class G, class S> class PropertyField final : public FieldInfo {
  public:
    PropertyField(std::string name, G get, S set)
        : FieldInfo(std::move(name), ValueTraits<M>::kind), get_(get), set_(set) {}
    void Read(void* o, const Json& v, FieldReader& r) const override {
        // Starting from the current value matters for records, where fields the document omits
        // must keep what the object has.
        M value = std::invoke(get_, *static_cast<T*>(o));
        ValueTraits<M>::Read(value, v, r);
        // Reached only when the whole value was read without a fault, so the setter runs once and
        // never sees a partly read value.
        std::invoke(set_, *static_cast<T*>(o), value);
    }
    Json Write(const void* o, FieldWriter& w) const override {
        return ValueTraits<M>::Write(std::invoke(get_, *static_cast<const T*>(o)), w);
    }
    void Copy(const void* from, void* to, const FieldCloner& c) const override {
        // Starts from the target's own value, so anything the traits leave uncopied stays as the
        // target had it.
        M value = std::invoke(get_, *static_cast<T*>(to));
        ValueTraits<M>::Copy(std::invoke(get_, *static_cast<const T*>(from)), value, c);
        std::invoke(set_, *static_cast<T*>(to), value);
    }

  private:
    G get_;
    S set_;
};

// Collects fields in the order they are declared, which is also the order they are loaded in. Both
// adders return the list so that calls can be chained.
template <class T> class FieldList {
  public:
    // A data member.
    template <class M> FieldList& Add(std::string name, M T::*member) {
        fields_.push_back(std::make_unique<MemberField<T, M>>(std::move(name), member));
        return *this;
    }
    // A value behind a getter and a setter (e.g. Transform's local placement).
    template <class G, class S> FieldList& Property(std::string name, G get, S set) {
        using M = std::decay_t<std::invoke_result_t<G, const T&>>;
        // M is the getter's result without reference or const, so a getter returning const
        // Vector3& declares a Vector3 field.
        fields_.push_back(std::make_unique<PropertyField<T, M, G, S>>(std::move(name), get, set));
        return *this;
    }
    // Hands over ownership and leaves the list empty. The FieldInfo objects live on the heap, so
    // pointers to them survive the move.
    std::vector<std::unique_ptr<FieldInfo>> Take() { return std::move(fields_); }
    const std::vector<std::unique_ptr<FieldInfo>>& fields() const { return fields_; }

  private:
    std::vector<std::unique_ptr<FieldInfo>> fields_;
};

// ---- value traits ----

template <class M> struct PlainCopy {
    // For values that hold no scene references: there is nothing to remap, so the cloner is
    // ignored.
    static void Copy(const M& from, M& to, const FieldCloner&) { to = from; }
};

// Accepts true and false and also the integers 0 and 1. Another integer, or a fraction such as
// 1.0, is refused.
template <> struct ValueTraits<bool> : PlainCopy<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static void Read(bool& v, const Json& j, FieldReader& r) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer() && (j.get<int64_t>() == 0 || j.get<int64_t>() == 1))
            v = j.get<int64_t>() != 0;
        else
            r.Fail("expected a boolean");
    }
    static Json Write(bool v, FieldWriter&) { return v; }
};

// Covers every integer type except bool. Range checks are made in 64 bits before narrowing, so 300
// for a uint8_t is refused instead of turning into 44. A number written as 5.0 is not an integer
// here.
template <class M>
struct ValueTraits<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> : PlainCopy<M> {
    static constexpr FieldKind kind = FieldKind::Int;
    static void Read(M& v, const Json& j, FieldReader& r) {
        if (j.is_number_integer()) {
            if constexpr (std::is_unsigned_v<M>) {
                // The JSON library keeps signed and unsigned integers apart, and a value built in
                // code may be a non-negative signed one, so both kinds are let through.
                if (j.is_number_unsigned() || j.get<int64_t>() >= 0) {
                    uint64_t u = j.get<uint64_t>();
                    if (u <= uint64_t(std::numeric_limits<M>::max())) {
                        v = M(u);
                        return;
                    }
                }
            } else if (!j.is_number_unsigned() ||
                       j.get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max())) {
                // The condition above has ruled out unsigned values past the int64_t maximum,
                // which would turn negative in this conversion and could then pass the range test.
                int64_t s = j.get<int64_t>();
                if (s >= int64_t(std::numeric_limits<M>::min()) &&
                    s <= int64_t(std::numeric_limits<M>::max())) {
                    v = M(s);
                    return;
                }
            }
            // Both branches return on success, so arriving here means an integer that does not
            // fit.
            r.Fail("integer out of range");
        }
        r.Fail("expected an integer");
    }
    static Json Write(M v, FieldWriter&) { return v; }
};

// A float goes through ReadFloat and its range check, while a double takes the number at full
// precision, so 1e39 is valid for a double only. Both accept the strings for non-finite values.
template <class M> struct ValueTraits<M, std::enable_if_t<std::is_floating_point_v<M>>> : PlainCopy<M> {
    static constexpr FieldKind kind = FieldKind::Float;
    static void Read(M& v, const Json& j, FieldReader& r) {
        if constexpr (std::is_same_v<M, float>)
            v = detail::ReadFloat(j, r);
        else
            v = j.is_number() ? j.get<M>() : M(detail::ReadFloat(j, r));
    }
    // Widening a float to double is exact, so reading the number back gives the same float.
    static Json Write(M v, FieldWriter&) { return detail::WriteFloat(double(v)); }
};

// Null is refused; a text that may be missing is declared as std::optional<std::string>.
template <> struct ValueTraits<std::string> : PlainCopy<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static void Read(std::string& v, const Json& j, FieldReader& r) {
        if (!j.is_string()) r.Fail("expected a string");
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v, FieldWriter&) { return v; }
};

// An integer is checked against the range of the underlying type only, not against the listed
// names, so values without a name load too.
template <class M> struct ValueTraits<M, std::enable_if_t<std::is_enum_v<M>>> : PlainCopy<M> {
    static constexpr FieldKind kind = FieldKind::Enum;
    using U = std::underlying_type_t<M>;
    static void Read(M& v, const Json& j, FieldReader& r) {
        if (j.is_string()) {
            if constexpr (detail::kHasEnumNames<M>) {
                auto name = j.get<std::string>();
                for (auto& [n, value] : KalvoraEnumNames(M{}))
                    if (n == name) {
                        v = M(value);
                        return;
                    }
                r.Fail("unknown enum name '" + name + "'");
            } else {
                // Fail does not return, so a string never goes on to the integer reader below.
                r.Fail("this enum takes an integer");
            }
        }
        U u{};
        ValueTraits<U>::Read(u, j, r);
        v = M(u);
    }
    static Json Write(M v, FieldWriter&) {
        // When two names share a value the first one listed is written. A value with no name falls
        // through to the integer form, which Read also takes.
        if constexpr (detail::kHasEnumNames<M>)
            for (auto& [n, value] : KalvoraEnumNames(M{}))
                if (M(value) == v) return std::string(n);
        return U(v);
    }
};

// Fixed-size float tuples: Vector2/3/4, Quaternion, Color, Rect, Bounds (centre then extents).
template <class M, size_t N, FieldKind K> struct FloatTuple : PlainCopy<M> {
    static constexpr FieldKind kind = K;
    // All numbers are read into a local array before the value is set, so a fault in the last one
    // leaves the target unchanged.
    static void Read(M& v, const Json& j, FieldReader& r) {
        detail::ExpectArray(j, N, r);
        float f[N];
        for (size_t i = 0; i < N; ++i) {
            r.PushIndex(i);
            f[i] = detail::ReadFloat(j[i], r);
            r.Pop();
        }
        Set(v, f);
    }
    static Json Write(const M& v, FieldWriter&) {
        float f[N];
        Get(v, f);
        Json out = Json::array();
        for (size_t i = 0; i < N; ++i)
            out.push_back(detail::WriteFloat(f[i]));
        return out;
    }
    // The last branch serves Bounds by elimination. A further tuple type needs its own branch here
    // and in Get, and K and N must match it.
    static void Set(M& v, const float* f) {
        if constexpr (std::is_same_v<M, Vector2>)
            v = Vector2(f[0], f[1]);
        else if constexpr (std::is_same_v<M, Vector3>)
            v = Vector3(f[0], f[1], f[2]);
        else if constexpr (std::is_same_v<M, Vector4>)
            v = Vector4(f[0], f[1], f[2], f[3]);
        else if constexpr (std::is_same_v<M, Quaternion>)
            v = Quaternion(f[0], f[1], f[2], f[3]);
        else if constexpr (std::is_same_v<M, Color>)
            v = Color(f[0], f[1], f[2], f[3]);
        else if constexpr (std::is_same_v<M, Rect>)
            v = Rect(f[0], f[1], f[2], f[3]);
        else {
            // Six numbers, centre first: [0, 1, 0, 2, 3, 2] gives centre (0, 1, 0) and extents (2,
            // 3, 2).
            v.center = Vector3(f[0], f[1], f[2]);
            v.extents = Vector3(f[3], f[4], f[5]);
        }
    }
    // Must use the same order as Set, or a value written and read again would come back with its
    // components swapped.
    static void Get(const M& v, float* f) {
        if constexpr (std::is_same_v<M, Vector2>)
            f[0] = v.x, f[1] = v.y;
        else if constexpr (std::is_same_v<M, Vector3>)
            f[0] = v.x, f[1] = v.y, f[2] = v.z;
        else if constexpr (std::is_same_v<M, Vector4> || std::is_same_v<M, Quaternion>)
            f[0] = v.x, f[1] = v.y, f[2] = v.z, f[3] = v.w;
        else if constexpr (std::is_same_v<M, Color>)
            f[0] = v.r, f[1] = v.g, f[2] = v.b, f[3] = v.a;
        else if constexpr (std::is_same_v<M, Rect>)
            f[0] = v.x, f[1] = v.y, f[2] = v.width, f[3] = v.height;
        else
            f[0] = v.center.x, f[1] = v.center.y, f[2] = v.center.z, f[3] = v.extents.x, f[4] = v.extents.y,
            f[5] = v.extents.z;
    }
};
// The number is the exact array length a document must give; a shorter or longer array is refused.
template <> struct ValueTraits<Vector2> : FloatTuple<Vector2, 2, FieldKind::Vector2> {};
template <> struct ValueTraits<Vector3> : FloatTuple<Vector3, 3, FieldKind::Vector3> {};
template <> struct ValueTraits<Vector4> : FloatTuple<Vector4, 4, FieldKind::Vector4> {};
template <> struct ValueTraits<Quaternion> : FloatTuple<Quaternion, 4, FieldKind::Quaternion> {};
template <> struct ValueTraits<Color> : FloatTuple<Color, 4, FieldKind::Color> {};
template <> struct ValueTraits<Rect> : FloatTuple<Rect, 4, FieldKind::Rect> {};
template <> struct ValueTraits<Bounds> : FloatTuple<Bounds, 6, FieldKind::Bounds> {};

// Whole numbers from 0 to 255, unlike Color, whose four numbers are floats.
template <> struct ValueTraits<Color32> : PlainCopy<Color32> {
    static constexpr FieldKind kind = FieldKind::Color32;
    static void Read(Color32& v, const Json& j, FieldReader& r);
    static Json Write(const Color32& v, FieldWriter&) { return Json::array({v.r, v.g, v.b, v.a}); }
};

// Curves: {"keys": [[time, value, inTangent, outTangent], ...], "preWrapMode": n, "postWrapMode": n}.
template <> struct ValueTraits<AnimationCurve> : PlainCopy<AnimationCurve> {
    static constexpr FieldKind kind = FieldKind::Curve;
    static void Read(AnimationCurve& v, const Json& j, FieldReader& r);
    static Json Write(const AnimationCurve& v, FieldWriter& w);
};
// Gradients: {"mode": n, "colorKeys": [[r, g, b, time], ...], "alphaKeys": [[alpha, time], ...]}.
template <> struct ValueTraits<Gradient> : PlainCopy<Gradient> {
    static constexpr FieldKind kind = FieldKind::Gradient;
    static void Read(Gradient& v, const Json& j, FieldReader& r);
    static Json Write(const Gradient& v, FieldWriter& w);
};

// Handles elements one at a time through their own traits, so arrays of references are remapped on
// clone and arrays may be nested.
template <class E> struct ValueTraits<std::vector<E>> {
    static constexpr FieldKind kind = FieldKind::Array;
    static void Read(std::vector<E>& v, const Json& j, FieldReader& r) {
        if (!j.is_array()) r.Fail("expected an array");
        // The document's array replaces the old one entirely. Elements start default-constructed,
        // so a record that omits a field gets the default, not the value of the old element at
        // that index.
        std::vector<E> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            r.PushIndex(i);
            ValueTraits<E>::Read(out[i], j[i], r);
            r.Pop();
        }
        v = std::move(out);
    }
    static Json Write(const std::vector<E>& v, FieldWriter& w) {
        Json out = Json::array();
        for (auto& e : v)
            out.push_back(ValueTraits<E>::Write(e, w));
        return out;
    }
    static void Copy(const std::vector<E>& from, std::vector<E>& to, const FieldCloner& c) {
        // Gives the target the same length first, dropping surplus elements; the loop then copies
        // into existing slots.
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i)
            ValueTraits<E>::Copy(from[i], to[i], c);
    }
};
// Values that may be missing (a null text, an absent array): null in documents.
template <class E> struct ValueTraits<std::optional<E>> {
    static constexpr FieldKind kind = ValueTraits<E>::kind;
    static void Read(std::optional<E>& v, const Json& j, FieldReader& r) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        // Begins with a default value instead of the present content, so a record in an optional
        // does not keep old fields.
        E value{};
        ValueTraits<E>::Read(value, j, r);
        v = std::move(value);
    }
    static Json Write(const std::optional<E>& v, FieldWriter& w) {
        return v ? ValueTraits<E>::Write(*v, w) : Json(nullptr);
    }
    static void Copy(const std::optional<E>& from, std::optional<E>& to, const FieldCloner& c) {
        if (!from) {
            to.reset();
            return;
        }
        // The element traits copy into an existing value, so one has to be created when the target
        // is empty.
        if (!to) to.emplace();
        ValueTraits<E>::Copy(*from, *to, c);
    }
};

// std::vector<bool> packs its elements and cannot give out a bool&, which the general version
// needs for Read, so the elements pass through a local bool here.
template <> struct ValueTraits<std::vector<bool>> {
    static constexpr FieldKind kind = FieldKind::Array;
    static void Read(std::vector<bool>& v, const Json& j, FieldReader& r) {
        if (!j.is_array()) r.Fail("expected an array");
        std::vector<bool> out;
        for (size_t i = 0; i < j.size(); ++i) {
            r.PushIndex(i);
            bool b = false;
            ValueTraits<bool>::Read(b, j[i], r);
            out.push_back(b);
            r.Pop();
        }
        v = std::move(out);
    }
    static Json Write(const std::vector<bool>& v, FieldWriter&) {
        Json out = Json::array();
        for (bool b : v)
            out.push_back(b);
        return out;
    }
    static void Copy(const std::vector<bool>& from, std::vector<bool>& to, const FieldCloner&) { to = from; }
};

// Records: plain structs with their own DeclareFields.
template <class M>
struct ValueTraits<M, std::enable_if_t<detail::kIsRecord<M> && !std::is_base_of_v<Object, M>>> {
    static constexpr FieldKind kind = FieldKind::Record;
    // Built on first use and then shared by all records of this type; initialisation of a local
    // static is thread-safe. The FieldInfo objects hold no record, only how to reach its member.
    static const std::vector<std::unique_ptr<FieldInfo>>& List() {
        static const std::vector<std::unique_ptr<FieldInfo>> list = [] {
            FieldList<M> f;
            M::DeclareFields(f);
            return f.Take();
        }();
        return list;
    }
    // Fields absent from the document keep what `v` already holds, and an unknown key is refused.
    static void Read(M& v, const Json& j, FieldReader& r) {
        if (!j.is_object()) r.Fail("expected an object");
        std::vector<const FieldInfo*> fields;
        for (auto& f : List())
            fields.push_back(f.get());
        ReadFields(fields, &v, j, r, "record");
    }
    static Json Write(const M& v, FieldWriter& w) {
        Json out = Json::object();
        for (auto& f : List())
            out[f->name()] = f->Write(&v, w);
        return out;
    }
    // Copies declared fields only. A member missing from DeclareFields keeps the target's value,
    // so a clone does not receive it.
    static void Copy(const M& from, M& to, const FieldCloner& c) {
        for (auto& f : List())
            f->Copy(&from, &to, c);
    }
};

// Records held by reference (an element that may be null, an object scripts share): a copy
// gets records of its own.
template <class M>
requires(detail::kIsRecord<M> && !std::is_base_of_v<Object, M>) struct ValueTraits<std::shared_ptr<M>> {
    static constexpr FieldKind kind = FieldKind::Record;
    static void Read(std::shared_ptr<M>& v, const Json& j, FieldReader& r) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        // A new record is filled instead of the current one, so others sharing the old record see
        // no change, and a fault leaves the pointer as it was.
        auto record = std::make_shared<M>();
        ValueTraits<M>::Read(*record, j, r);
        v = std::move(record);
    }
    static Json Write(const std::shared_ptr<M>& v, FieldWriter& w) {
        return v ? ValueTraits<M>::Write(*v, w) : Json(nullptr);
    }
    // Two pointers to one record in the original end up with separate records in the clone:
    // sharing is not preserved.
    static void Copy(const std::shared_ptr<M>& from, std::shared_ptr<M>& to, const FieldCloner& c) {
        if (!from) {
            to.reset();
            return;
        }
        auto record = std::make_shared<M>();
        ValueTraits<M>::Copy(*from, *record, c);
        to = std::move(record);
    }
};

namespace detail {
Object* ReadLocalRef(const Json& j, FieldReader& r);
// The caller still has to cast the result, since `expected` is only passed on to the lookup.
std::shared_ptr<Object> ReadAssetRef(const Json& j, FieldReader& r, const Type* expected);
std::string DescribeObject(const Object* o);
} // namespace detail

// The reference stays typed at run time: an id that resolves to an object of the wrong class is a
// refusal that names the object, not a silent null.
template <class T> struct ValueTraits<Ref<T>> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static void Read(Ref<T>& v, const Json& j, FieldReader& r) {
        Object* o = detail::ReadLocalRef(j, r);
        if (!o) {
            v = Ref<T>();
            return;
        }
        T* t = dynamic_cast<T*>(o);
        if (!t)
            r.Fail("reference " + j["$ref"].dump() + " is " + detail::DescribeObject(o) +
                   ", not the field's type");
        v = Ref<T>(t);
    }
    static Json Write(const Ref<T>& v, FieldWriter& w) { return w.WriteRef(v.get()); }
    static void Copy(const Ref<T>& from, Ref<T>& to, const FieldCloner& c) {
        T* original = from.get();
        if (!original) {
            // An empty reference is copied as it stands, with no lookup in the map.
            to = from;
            return;
        }
        // The map deals in non-const objects, so a const T loses its const for the lookup and
        // regains it in the cast below.
        Object* mapped = c.Map(const_cast<std::remove_const_t<T>*>(original));
        // An object outside the cloned tree maps to itself and the reference is kept; a
        // counterpart that is not a T would give an empty reference.
        to = Ref<T>(dynamic_cast<T*>(mapped));
    }
};

// For shared pointers to Object classes; pointers to plain records are handled by the
// specialisation above, so the two conditions must stay exclusive.
template <class T> struct ValueTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr FieldKind kind = FieldKind::AssetRef;
    static void Read(std::shared_ptr<T>& v, const Json& j, FieldReader& r) {
        auto o = detail::ReadAssetRef(j, r, TypeOfCpp(typeid(T)));
        if (!o) {
            v.reset();
            return;
        }
        // The cast pointer shares ownership with the one found, so the field itself keeps the
        // asset alive.
        auto t = std::dynamic_pointer_cast<T>(o);
        if (!t) r.Fail("asset is " + detail::DescribeObject(o.get()) + ", not the field's type");
        v = std::move(t);
    }
    static Json Write(const std::shared_ptr<T>& v, FieldWriter& w) { return w.WriteAsset(v.get()); }
    // Original and clone hold the same asset, which is not duplicated.
    static void Copy(const std::shared_ptr<T>& from, std::shared_ptr<T>& to, const FieldCloner&) {
        to = from;
    }
};

} // namespace engine
