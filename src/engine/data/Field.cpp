/*
 * Holds the parts of field reading and writing that need no template parameter: path tracking, the
 * field loop, number and reference parsing, and the colour, curve and gradient forms. ReadFields
 * drives a load by matching document keys to declared fields and handing each value to its
 * FieldInfo, whose traits come back to the helpers here. Every reader shares one FieldReader,
 * pushing a path segment before it descends and popping it afterwards, so a fault can name its
 * exact place. Faults leave by exception, and the compound values are built in locals first, so a
 * bad one does not half-change its target.
 */
#include "engine/data/Field.h"

#include <algorithm>

#include "engine/data/Type.h"
#include "engine/support/Errors.h"

namespace engine {

// A new FieldKind needs a case here, or its name comes out as the question mark at the end.
const char* FieldKindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Bool:
        return "bool";
    case FieldKind::Int:
        return "int";
    case FieldKind::Float:
        return "float";
    case FieldKind::String:
        return "string";
    case FieldKind::Enum:
        return "enum";
    case FieldKind::Color:
        return "Color";
    case FieldKind::Color32:
        return "Color32";
    case FieldKind::Vector2:
        return "Vector2";
    case FieldKind::Vector3:
        return "Vector3";
    case FieldKind::Vector4:
        return "Vector4";
    case FieldKind::Quaternion:
        return "Quaternion";
    case FieldKind::Rect:
        return "Rect";
    case FieldKind::Bounds:
        return "Bounds";
    case FieldKind::Record:
        return "record";
    case FieldKind::Array:
        return "array";
    case FieldKind::ObjectRef:
        return "object reference";
    case FieldKind::AssetRef:
        return "asset reference";
    case FieldKind::Curve:
        return "AnimationCurve";
    case FieldKind::Gradient:
        return "Gradient";
    }
    return "?";
}

// Wraps the type_info in a type_index, the key Type::Find takes, so the templates in the header
// can look up a type knowing only its forward declaration.
const Type* TypeOfCpp(const std::type_info& info) {
    return Type::Find(std::type_index(info));
}

// Throws, so no caller continues past it. With segments ".size" and "[1]" the text becomes
// "$.size[1]: expected a number". The throw skips the pending Pop calls, so the segments are still
// in place afterwards.
void FieldReader::Fail(const std::string& message) const {
    throw FormatException(Path() + ": " + message);
}

// Index segments carry no dot, so pushing 3 after ".keys" makes the path read "$.keys[3]".
void FieldReader::PushIndex(size_t index) {
    std::string segment(1, '[');
    segment += std::to_string(index);
    segment += ']';
    path_.push_back(std::move(segment));
}

// Joins the segments as they are, since each brings its own dot or brackets. At the document's
// root the result is just "$".
std::string FieldReader::Path() const {
    std::string out = "$";
    for (auto& s : path_)
        out += s;
    return out;
}

// The default form is for reading by people: ReadLocalRef accepts a single "$ref" key and refuses
// this one.
Json FieldWriter::WriteRef(const Object* object) {
    if (!object) return nullptr;
    return Json{{"$external", object->name()}, {"instanceId", object->GetInstanceID()}};
}

// Names the asset by name and type, without a bundle. ReadAssetRef does not take this back,
// because "type" is not one of its keys.
Json FieldWriter::WriteAsset(const Object* asset) {
    if (!asset) return nullptr;
    const Type* t = TypeOf(*asset);
    return Json{{"$asset", {{"assetName", asset->name()}, {"type", t ? t->FullName() : "?"}}}};
}

// Works in two passes. The first refuses unknown keys before any field at this level has changed;
// the second reads the values. A fault in the second pass leaves the earlier fields already set,
// so the caller has to discard the object.
void ReadFields(const std::vector<const FieldInfo*>& list, void* object, const Json& fields,
                FieldReader& reader, const std::string& owner) {
    if (!fields.is_object()) reader.Fail("expected an object of fields");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        bool known =
            std::any_of(list.begin(), list.end(), [&](const FieldInfo* f) { return f->name() == it.key(); });
        if (!known) {
            // Pushed first so that the reported path ends in the offending key.
            reader.Push(it.key());
            reader.Fail("unknown field '" + it.key() + "' of " + owner);
        }
    }
    // Declaration order, whatever the document's key order: later fields may depend on
    // earlier ones (a mesh's channels on its vertices).
    for (auto* f : list) {
        // A field the document leaves out keeps the value the object already has.
        auto it = fields.find(f->name());
        if (it == fields.end()) continue;
        reader.Push(f->name());
        f->Read(object, *it, reader);
        reader.Pop();
    }
}

namespace detail {

// Checks the form and the count only; the type of each element is checked when it is read.
void ExpectArray(const Json& j, size_t n, FieldReader& r) {
    if (!j.is_array() || j.size() != n) r.Fail("expected an array of " + std::to_string(n) + " numbers");
}

// Accepts a number or one of three exact spellings for the non-finite values; any other string is
// refused.
float ReadFloat(const Json& j, FieldReader& r) {
    if (j.is_number()) {
        double d = j.get<double>();
        // Converting a finite double beyond the float range is undefined in C++, so 1e39 is
        // refused here while 3e38 passes. Values too small for a float are not refused.
        if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max()))
            r.Fail("number out of range");
        return float(d);
    }
    if (j.is_string()) {
        auto s = j.get<std::string>();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    }
    r.Fail("expected a number");
}

// The JSON library prints a non-finite number as null, which ReadFloat would refuse, so these
// values are written as the strings it accepts.
Json WriteFloat(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return v;
}

// Gives error messages the object's name and its registered type, and copes with null and with
// unregistered classes.
std::string DescribeObject(const Object* o) {
    if (!o) return "null";
    const Type* t = TypeOf(*o);
    return "'" + o->name() + "' (" + (t ? t->FullName() : std::string("unregistered type")) + ")";
}

// Null is a valid empty reference, but an id that finds nothing is a fault, so a returned null
// always means the document said null.
Object* ReadLocalRef(const Json& j, FieldReader& r) {
    if (j.is_null()) return nullptr;
    // The order of the tests matters: indexing a const JSON object is defined only when the key
    // exists, so contains comes before the lookup.
    if (!j.is_object() || j.size() != 1 || !j.contains("$ref") || !j["$ref"].is_number_integer())
        r.Fail("expected null or {\"$ref\": id}");
    Object* o = r.FindLocal(j["$ref"].get<int64_t>());
    if (!o) r.Fail("reference " + j["$ref"].dump() + " does not name an object of the document");
    return o;
}

// Passes the expected type on to the lookup but does not check what comes back; the caller casts
// the result and reports a mismatch.
std::shared_ptr<Object> ReadAssetRef(const Json& j, FieldReader& r, const Type* expected) {
    if (j.is_null()) return nullptr;
    if (!j.is_object() || j.size() != 1 || !j.contains("$asset") || !j["$asset"].is_object())
        r.Fail("expected null or {\"$asset\": {\"bundleName\": ..., \"assetName\": ...}}");
    AssetKey key;
    for (auto it = j["$asset"].begin(); it != j["$asset"].end(); ++it) {
        // Picks the member to fill from the key's name; a null slot marks an unknown key.
        std::string* slot = it.key() == "bundleName"  ? &key.bundleName
                            : it.key() == "assetName" ? &key.assetName
                            : it.key() == "assetGUID" ? &key.assetGUID
                                                      : nullptr;
        if (!slot) r.Fail("unknown asset key '" + it.key() + "'");
        if (!it.value().is_string()) r.Fail("asset key '" + it.key() + "' must be a string");
        *slot = it.value().get<std::string>();
    }
    // Only assetName is required; the bundle name and GUID may stay empty.
    if (key.assetName.empty()) r.Fail("asset reference without an assetName");
    auto asset = r.FindAsset(key, expected);
    if (!asset) r.Fail("asset '" + key.bundleName + ":" + key.assetName + "' could not be resolved");
    return asset;
}

} // namespace detail

// Each channel goes through the uint8_t reader, so 256 or -1 is refused instead of wrapping, and
// the path names the channel. The colour is assigned once all four have passed.
void ValueTraits<Color32>::Read(Color32& v, const Json& j, FieldReader& r) {
    detail::ExpectArray(j, 4, r);
    uint8_t c[4];
    for (size_t i = 0; i < 4; ++i) {
        r.PushIndex(i);
        ValueTraits<uint8_t>::Read(c[i], j[i], r);
        r.Pop();
    }
    v = Color32(c[0], c[1], c[2], c[3]);
}

// Starts from a fresh curve, so nothing of the old value survives: wrap modes that are not given
// take the defaults and a document without "keys" yields an empty key list.
void ValueTraits<AnimationCurve>::Read(AnimationCurve& v, const Json& j, FieldReader& r) {
    if (!j.is_object()) r.Fail("expected a curve object");
    AnimationCurve curve;
    std::vector<Keyframe> keys;
    for (auto it = j.begin(); it != j.end(); ++it) {
        r.Push(it.key());
        if (it.key() == "keys") {
            if (!it->is_array()) r.Fail("expected an array of keys");
            for (size_t i = 0; i < it->size(); ++i) {
                r.PushIndex(i);
                const Json& k = (*it)[i];
                if (!k.is_array() || k.size() < 2 || k.size() > 4)
                    r.Fail("a key is [time, value, inTangent, outTangent]");
                // Tangents left out stay 0: [0.5, 2] becomes time 0.5, value 2 and two zero
                // tangents. A bad number is reported at the path of its key, not of the number.
                float f[4] = {0, 0, 0, 0};
                for (size_t n = 0; n < k.size(); ++n)
                    f[n] = detail::ReadFloat(k[n], r);
                keys.emplace_back(f[0], f[1], f[2], f[3]);
                r.Pop();
            }
        } else if (it.key() == "preWrapMode") {
            ValueTraits<WrapMode>::Read(curve.preWrapMode, *it, r);
        } else if (it.key() == "postWrapMode") {
            ValueTraits<WrapMode>::Read(curve.postWrapMode, *it, r);
        } else {
            r.Fail("unknown curve key");
        }
        r.Pop();
    }
    curve.SetKeys(std::move(keys));
    v = std::move(curve);
}

// Wrap modes are written as integers, a form the enum reader takes whether or not the enum has
// names. Tangents are written even when zero.
Json ValueTraits<AnimationCurve>::Write(const AnimationCurve& v, FieldWriter&) {
    Json keys = Json::array();
    for (auto& k : v.keys())
        keys.push_back({detail::WriteFloat(k.time), detail::WriteFloat(k.value),
                        detail::WriteFloat(k.inTangent), detail::WriteFloat(k.outTangent)});
    return Json{{"keys", keys}, {"preWrapMode", int(v.preWrapMode)}, {"postWrapMode", int(v.postWrapMode)}};
}

// Starts from a default gradient and its keys, so a document giving only "colorKeys" keeps the
// default alpha keys, unlike a curve, whose missing keys mean none.
void ValueTraits<Gradient>::Read(Gradient& v, const Json& j, FieldReader& r) {
    if (!j.is_object()) r.Fail("expected a gradient object");
    Gradient g;
    std::vector<GradientColorKey> colors = g.colorKeys();
    std::vector<GradientAlphaKey> alphas = g.alphaKeys();
    for (auto it = j.begin(); it != j.end(); ++it) {
        r.Push(it.key());
        if (it.key() == "mode") {
            ValueTraits<GradientMode>::Read(g.mode, *it, r);
        } else if (it.key() == "colorKeys" || it.key() == "alphaKeys") {
            bool color = it.key() == "colorKeys";
            // A colour key is [r, g, b, time] and an alpha key is [alpha, time].
            size_t n = color ? 4 : 2;
            if (!it->is_array()) r.Fail("expected an array of keys");
            // The first key given must replace the defaults, not follow them, so the list is
            // emptied once before the loop.
            if (color)
                colors.clear();
            else
                alphas.clear();
            for (size_t i = 0; i < it->size(); ++i) {
                r.PushIndex(i);
                detail::ExpectArray((*it)[i], n, r);
                float f[4];
                for (size_t c = 0; c < n; ++c)
                    f[c] = detail::ReadFloat((*it)[i][c], r);
                // Colour keys get a fixed alpha of 1 because transparency comes from the alpha
                // keys.
                if (color)
                    colors.emplace_back(Color(f[0], f[1], f[2], 1.0f), f[3]);
                else
                    alphas.emplace_back(f[0], f[1]);
                r.Pop();
            }
            // Checked before SetKeys sees the lists. The message spells the limit out, so it has
            // to change along with kMaxKeys.
            if ((color ? colors.size() : alphas.size()) > size_t(Gradient::kMaxKeys))
                r.Fail("at most 8 keys");
        } else {
            r.Fail("unknown gradient key");
        }
        r.Pop();
    }
    g.SetKeys(std::move(colors), std::move(alphas));
    v = std::move(g);
}

// The alpha inside a colour key is not written; the separate alpha list carries transparency.
Json ValueTraits<Gradient>::Write(const Gradient& v, FieldWriter&) {
    Json colors = Json::array(), alphas = Json::array();
    for (auto& k : v.colorKeys())
        colors.push_back({detail::WriteFloat(k.color.r), detail::WriteFloat(k.color.g),
                          detail::WriteFloat(k.color.b), detail::WriteFloat(k.time)});
    for (auto& k : v.alphaKeys())
        alphas.push_back({detail::WriteFloat(k.alpha), detail::WriteFloat(k.time)});
    return Json{{"mode", int(v.mode)}, {"colorKeys", colors}, {"alphaKeys", alphas}};
}

} // namespace engine
