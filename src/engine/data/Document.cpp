/*
 * Turns JSON documents into objects and back. Loading takes two passes: a Loader builds the object
 * tree, noting ids and where each component's fields lie in the JSON, then fills the fields once
 * all ids are known. Faults throw out of the reading steps, and the public functions turn them
 * into a log line or a returned text. The noted fields point into the parsed document, which must
 * stay alive and unchanged until the second pass ends. Saving also takes two passes: TreeWriter
 * numbers the tree before writing it, so references can point forward.
 */
#include "engine/data/Document.h"

#include <unordered_map>

#include "engine/assets/ScriptableObject.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Type.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"

namespace engine {

namespace {

// Shared by CheckHeader and SaveTemplate, so raising it changes what is written and refuses
// documents of the old number.
constexpr int kFormatVersion = 1;
constexpr int kMaxDepth = 128;

// Serves one document: ids, pending fields and the current path all belong to it, so the callers
// make a new one each time. Push and Pop keep the path of the JSON being read; a Fail throws
// before the matching Pop, leaving the path at the faulty place.
class Loader final : public FieldReader {
  public:
    explicit Loader(AssetResolver* resolver) : resolver_(resolver) {}

    // Gives null for an unknown id. Component fields can refer to objects further down the
    // document because they are read after the build.
    Object* FindLocal(int64_t id) override {
        auto it = ids_.find(id);
        return it == ids_.end() ? nullptr : it->second;
    }

    std::shared_ptr<Object> FindAsset(const AssetKey& key, const Type* expected) override {
        if (!resolver_) Fail("no asset resolver to find '" + key.bundleName + ":" + key.assetName + "'");
        auto asset = resolver_->Resolve(key, expected);
        // An asset the resolver does not know passes through as null; the type check is for one
        // that was found, and a null expected type accepts whatever was found.
        if (asset && expected && !expected->IsAssignableFrom(TypeOf(*asset)))
            Fail("asset '" + key.bundleName + ":" + key.assetName + "' is " +
                 detail::DescribeObject(asset.get()) + ", not a " + expected->FullName());
        return asset;
    }

    void CheckHeader(const Json& doc, const char* kind) {
        if (!doc.is_object()) Fail("a document is a JSON object");
        Push("kalvora");
        // The kind is checked before the version, so a scene handed to the template loader is
        // reported as the wrong kind whatever its version.
        if (!doc.contains("kalvora") || doc["kalvora"] != kind)
            Fail(std::string("expected \"") + kind + "\"");
        Pop();
        Push("version");
        if (!doc.contains("version") || !doc["version"].is_number_integer() ||
            doc["version"].get<int64_t>() != kFormatVersion)
            Fail("unsupported version (this build reads version " + std::to_string(kFormatVersion) + ")");
        Pop();
    }

    void AllowKeys(const Json& j, std::initializer_list<const char*> keys) {
        // Refusing unknown keys makes a misspelt optional key, such as "layr", an error instead of
        // a silent default.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool ok = false;
            for (auto* k : keys)
                ok = ok || it.key() == k;
            if (!ok) {
                Push(it.key());
                Fail("unknown key '" + it.key() + "'");
            }
        }
    }

    template <class T> T Get(const Json& j, const char* key, T fallback) {
        auto it = j.find(key);
        // A missing key gives the fallback without a fault; a key that is present goes through the
        // type's own reader, which can refuse it.
        if (it == j.end()) return fallback;
        Push(key);
        T v = fallback;
        ValueTraits<T>::Read(v, *it, *this);
        Pop();
        return v;
    }

    void RegisterId(const Json& j, Object* object) {
        auto it = j.find("id");
        // An id is optional; an object without one simply cannot be found by FindLocal.
        if (it == j.end()) return;
        Push("id");
        if (!it->is_number_integer()) Fail("an id is an integer");
        auto id = it->get<int64_t>();
        // emplace leaves the first entry in place and reports false, so a repeated id is caught
        // for objects and components alike, which share one id space.
        if (!ids_.emplace(id, object).second) Fail("duplicate id " + std::to_string(id));
        Pop();
    }

    std::shared_ptr<GameObject> BuildObject(const Json& j, int depth) {
        // Bounds the recursion over children. The root has depth 0, so depth 128 still loads and a
        // child below it, at 129, is refused.
        if (depth > kMaxDepth) Fail("hierarchy deeper than " + std::to_string(kMaxDepth));
        if (!j.is_object()) Fail("an object is a JSON object");
        AllowKeys(j, {"id", "name", "active", "layer", "tag", "components", "children"});
        auto go = std::make_shared<GameObject>(Get<std::string>(j, "name", "GameObject"));
        // The map holds a plain pointer; the tree being built owns the object and must outlive the
        // field pass.
        RegisterId(j, go.get());
        int layer = Get<int>(j, "layer", 0);
        if (layer < 0 || layer > 31) {
            Push("layer");
            Fail("a layer is 0..31");
        }
        go->SetLayer(layer);
        go->SetTag(Get<std::string>(j, "tag", "Untagged"));

        // A local array is enough here: being empty, it yields no component whose fields could be
        // noted and read later.
        const Json empty = Json::array();
        auto cit = j.find("components");
        const Json& components = cit == j.end() ? empty : *cit;
        Push("components");
        if (!components.is_array()) Fail("expected an array of components");
        for (size_t i = 0; i < components.size(); ++i) {
            PushIndex(i);
            BuildComponent(*go, components[i], i);
            Pop();
        }
        Pop();
        // Covers an object with no components at all; the children below need a transform to hang
        // from.
        if (!go->transform()) go->AttachComponent(std::make_shared<Transform>());

        auto chit = j.find("children");
        if (chit != j.end()) {
            Push("children");
            if (!chit->is_array()) Fail("expected an array of objects");
            for (size_t i = 0; i < chit->size(); ++i) {
                PushIndex(i);
                // The child comes back complete with its own subtree before it is adopted, so the
                // tree is joined from the leaves up.
                go->transform()->AdoptChild(BuildObject((*chit)[i], depth + 1));
                Pop();
            }
            Pop();
        }
        // Detached: the flag only, no hook.
        go->SetActive(Get<bool>(j, "active", true));
        return go;
    }

    // Creates and attaches one component but leaves its fields unread. Name, kind and abstractness
    // are checked before CreateInstance, so each fault has its own message.
    void BuildComponent(GameObject& go, const Json& j, size_t index) {
        if (!j.is_object()) Fail("a component is a JSON object");
        AllowKeys(j, {"id", "type", "fields"});
        Push("type");
        if (!j.contains("type") || !j["type"].is_string()) Fail("a component needs a type name");
        auto typeName = j["type"].get<std::string>();
        const Type* type = Type::Find(typeName);
        if (!type) Fail("unknown type '" + typeName + "'");
        if (!type->IsComponent()) Fail("'" + typeName + "' is not a component type");
        if (type->IsAbstract()) Fail("'" + typeName + "' cannot be created");
        Pop();
        bool isTransform = Type::Of<Transform>()->IsAssignableFrom(type);
        if (isTransform && index != 0) Fail("only the first component may be the transform");
        // When the list does not start with a transform, a default one goes in first. For a list
        // of two plain components it is added at index 0, and at index 1 it is already there.
        if (!isTransform && !go.transform()) go.AttachComponent(std::make_shared<Transform>());
        auto made = std::dynamic_pointer_cast<Component>(type->CreateInstance());
        if (!made) Fail("'" + typeName + "' cannot be created");
        Component* component = go.AttachComponent(std::move(made));
        RegisterId(j, component);
        if (auto f = j.find("fields"); f != j.end()) {
            // The path is saved with the entry because the field pass runs after the build has
            // popped it; a later fault can then still name this component.
            auto path = PathSegments();
            path.push_back(".fields");
            // Stores the address of the JSON value, not a copy, so the document must not be a
            // temporary.
            pending_.push_back({component, type, &*f, std::move(path)});
        }
    }

    // Fields last: every object of the document exists by then, so references resolve.
    void ApplyFields() {
        for (auto& p : pending_) {
            SetPathSegments(p.path);
            try {
                // Cast gives the address that the type's field accessors work on, which need not
                // be the Component pointer itself.
                ReadFields(p.type->Fields(), p.type->Cast(p.component), *p.fields, *this, p.type->FullName());
            } catch (const FormatException&) {
                // Already a format fault raised with its path, so it goes up unchanged; other
                // exceptions are turned into one by Fail, which adds the place.
                throw;
            } catch (const std::exception& e) {
                Fail(e.what());
            }
        }
        pending_.clear();
        SetPathSegments({});
    }

    std::vector<std::shared_ptr<GameObject>> BuildRoots(const Json& list) {
        std::vector<std::shared_ptr<GameObject>> roots;
        if (!list.is_array()) Fail("expected an array of objects");
        for (size_t i = 0; i < list.size(); ++i) {
            PushIndex(i);
            // Each root starts again at depth 0, so the depth limit applies per root and not to
            // the scene as a whole.
            roots.push_back(BuildObject(list[i], 0));
            Pop();
        }
        return roots;
    }

  private:
    // One component waiting for its fields. None of the pointers own anything: the tree holds the
    // component and the caller's document holds the JSON.
    struct Pending {
        Component* component;
        const Type* type;
        const Json* fields;
        std::vector<std::string> path;
    };
    AssetResolver* resolver_;
    std::unordered_map<int64_t, Object*> ids_;
    std::vector<Pending> pending_;
};

std::string RefusalText(const char* what, std::string_view name, const std::exception& e) {
    return std::string(what) + " '" + std::string(name) + "' refused: " + e.what();
}

void Refuse(const char* what, std::string_view name, const std::exception& e) {
    Console::LogError(RefusalText(what, name, e));
}

// The reading steps of each document kind; they throw on the first fault.
std::shared_ptr<GameObject> ReadTemplate(Loader& loader, const Json& document) {
    loader.CheckHeader(document, "template");
    loader.AllowKeys(document, {"kalvora", "version", "root"});
    if (!document.contains("root")) loader.Fail("a template needs a root object");
    loader.Push("root");
    auto root = loader.BuildObject(document["root"], 0);
    loader.Pop();
    // Runs after Pop, as ApplyFields sets the path itself for each entry and clears it at the end.
    loader.ApplyFields();
    return root;
}

std::vector<std::shared_ptr<GameObject>> ReadSceneRoots(Loader& loader, const Json& document) {
    loader.CheckHeader(document, "scene");
    loader.AllowKeys(document, {"kalvora", "version", "objects"});
    loader.Push("objects");
    // Fields are read after the build and point into the document: no temporaries here.
    static const Json kNoObjects = Json::array();
    auto objects = document.find("objects");
    auto roots = loader.BuildRoots(objects == document.end() ? kNoObjects : *objects);
    loader.Pop();
    loader.ApplyFields();
    return roots;
}

// Without the loaded notification: the caller decides whether the asset goes live.
std::shared_ptr<Object> ReadDataAsset(Loader& loader, const Json& doc, std::string_view documentName) {
    loader.CheckHeader(doc, "asset");
    loader.AllowKeys(doc, {"kalvora", "version", "type", "name", "fields"});
    loader.Push("type");
    if (!doc.contains("type") || !doc["type"].is_string()) loader.Fail("an asset needs a type name");
    auto typeName = doc["type"].get<std::string>();
    const Type* type = Type::Find(typeName);
    if (!type) loader.Fail("unknown type '" + typeName + "'");
    // Components and game objects get their structure from BuildObject, so creating one here would
    // leave it without an object or a transform around it.
    if (type->IsComponent() || Type::Of<GameObject>()->IsAssignableFrom(type))
        loader.Fail("'" + typeName + "' is a scene type; use a template");
    auto asset = type->CreateInstance();
    if (!asset) loader.Fail("'" + typeName + "' cannot be created");
    loader.Pop();
    // The document's name stands in when the asset has no "name" of its own.
    asset->SetName(loader.Get<std::string>(doc, "name", std::string(documentName)));
    if (auto f = doc.find("fields"); f != doc.end()) {
        loader.Push("fields");
        try {
            // Read at once instead of through the pending list: an asset document registers no
            // ids, so there is nothing to wait for and FindLocal finds nothing.
            ReadFields(type->Fields(), type->Cast(asset.get()), *f, loader, type->FullName());
        } catch (const FormatException&) {
            throw;
        } catch (const std::exception& e) {
            loader.Fail(e.what());
        }
        loader.Pop();
    }
    return asset;
}

// Syntax errors are logged here and give nullopt, so callers must not log them again. Faults in
// the content come later, from the Loader.
std::optional<Json> Parse(std::string_view text, const char* what, std::string_view name) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        Console::LogError(std::string(what) + " '" + std::string(name) + "' refused: not valid JSON (" +
                          e.what() + ")");
        return std::nullopt;
    }
}

} // namespace

std::shared_ptr<GameObject> LoadTemplate(std::string_view text, std::string_view documentName,
                                         AssetResolver* resolver) {
    auto doc = Parse(text, "Template", documentName);
    // doc lives until this statement has finished, which covers the field pass inside the call.
    return doc ? LoadTemplateJson(*doc, documentName, resolver) : nullptr;
}

std::shared_ptr<GameObject> LoadTemplateJson(const Json& document, std::string_view documentName,
                                             AssetResolver* resolver) {
    Loader loader(resolver);
    try {
        return ReadTemplate(loader, document);
    } catch (const std::exception& e) {
        Refuse("Template", documentName, e);
        return nullptr;
    }
}

std::shared_ptr<Object> LoadDataAsset(std::string_view text, std::string_view documentName,
                                      AssetResolver* resolver) {
    auto doc = Parse(text, "Asset", documentName);
    if (!doc) return nullptr;
    Loader loader(resolver);
    try {
        auto asset = ReadDataAsset(loader, *doc, documentName);
        // Told only after all fields are in place. An exception from it also refuses the asset,
        // since the call is inside the try.
        if (auto* so = dynamic_cast<ScriptableObject*>(asset.get())) so->NotifyLoaded();
        return asset;
    } catch (const std::exception& e) {
        Refuse("Asset", documentName, e);
        return nullptr;
    }
}

// Reads the whole document before touching the scene, so a fault in the text adds no objects. The
// second try covers attaching and activating, where the code of the objects themselves may throw.
bool BuildScene(const Json& document, std::string_view documentName, AssetResolver* resolver) {
    Loader loader(resolver);
    std::vector<std::shared_ptr<GameObject>> roots;
    try {
        roots = ReadSceneRoots(loader, document);
    } catch (const std::exception& e) {
        Refuse("Scene", documentName, e);
        return false;
    }
    try {
        // Every root joins the scene inactive, then each is activated in authoring order.
        std::vector<bool> active;
        for (auto& root : roots) {
            // The authored flag is remembered before it is switched off. With roots A (active) and
            // B (inactive) the list is true, false: both join the scene inactive, then A alone is
            // switched on, when B can already be found.
            active.push_back(root->activeSelf());
            root->SetActive(false);
            AttachDetachedRoot(root, nullptr, false);
        }
        for (size_t i = 0; i < roots.size(); ++i)
            if (active[i] && !roots[i]->IsDestroyed()) roots[i]->SetActive(true);
    } catch (const std::exception& e) {
        Refuse("Scene", documentName, e);
        return false;
    }
    return true;
}

// Goes through the same reading steps as a load but adds nothing to a scene, sends no loaded
// notification and logs no refusal itself. An empty result means that the document was accepted;
// the objects built are dropped.
std::string CheckDocument(const Json& document, std::string_view documentName, AssetResolver* resolver) {
    auto kind = document.is_object() ? document.find("kalvora") : document.end();
    const char* what = "Document";
    Loader loader(resolver);
    try {
        if (kind != document.end() && *kind == "template") {
            what = "Template";
            ReadTemplate(loader, document);
        } else if (kind != document.end() && *kind == "scene") {
            what = "Scene";
            // A document of no known kind, or one that is not a JSON object, ends up in the asset
            // branch, where CheckHeader refuses it.
            ReadSceneRoots(loader, document);
        } else {
            what = "Asset";
            ReadDataAsset(loader, document, documentName);
        }
    } catch (const std::exception& e) {
        return RefusalText(what, documentName, e);
    }
    return {};
}

SceneManager::Builder MakeSceneBuilder(std::string_view text, std::string documentName,
                                       std::shared_ptr<AssetResolver> resolver) {
    auto doc = Parse(text, "Scene", documentName);
    if (!doc) return nullptr;
    // Parsed once and shared, so copies of the builder use the same document and each run builds
    // new objects from it. The captured resolver pointer keeps the resolver alive as long as the
    // builder.
    auto shared = std::make_shared<const Json>(std::move(*doc));
    return [shared, name = std::move(documentName), resolver](Scene&) {
        // The result is dropped because BuildScene has already logged the reason.
        BuildScene(*shared, name, resolver.get());
    };
}

bool RegisterSceneDocument(const std::string& sceneName, std::string_view text,
                           std::shared_ptr<AssetResolver> resolver) {
    auto builder = MakeSceneBuilder(text, sceneName, std::move(resolver));
    // False means that the text is not JSON. A JSON document that is no valid scene still
    // registers and is refused when the scene is built.
    if (!builder) return false;
    SceneManager::RegisterNamedScene(sceneName, std::move(builder));
    return true;
}

namespace {

// Writes a tree in the form BuildObject reads. In dump mode it favours showing something over
// being loadable, so references and types that a saved template must leave out are passed to the
// base writer or named from typeid.
class TreeWriter final : public FieldWriter {
  public:
    TreeWriter(const AssetIdentifier& identify, bool dump) : identify_(identify), dump_(dump) {}
    std::unordered_map<const Object*, int64_t> ids;

    Json WriteRef(const Object* object) override {
        if (!object) return nullptr;
        auto it = ids.find(object);
        // A component and its object have separate numbers, so a reference to either leads back to
        // that one.
        if (it != ids.end()) return Json{{"$ref", it->second}};
        // The target lies outside the saved tree and has no id the loader could look up, so a
        // template stores null.
        return dump_ ? FieldWriter::WriteRef(object) : Json(nullptr);
    }
    Json WriteAsset(const Object* asset) override {
        if (!asset) return nullptr;
        if (identify_)
            if (auto key = identify_(*asset)) {
                Json a{{"bundleName", key->bundleName}, {"assetName", key->assetName}};
                if (!key->assetGUID.empty()) a["assetGUID"] = key->assetGUID;
                return Json{{"$asset", a}};
            }
        if (dump_) return FieldWriter::WriteAsset(asset);
        if (asset->name().empty()) {
            // Nothing could find it again: say so rather than write a reference that fails to load.
            Console::LogWarning("SaveTemplate: an asset without a name or identity is saved as null");
            return nullptr;
        }
        return Json{{"$asset", {{"assetName", asset->name()}}}};
    }

    void Number(const GameObject& go) {
        // Object first, then its components, then its children. A root with a transform and one
        // more component gets 1, 2 and 3, and its first child gets 4.
        ids[&go] = next_++;
        for (auto& c : go.components())
            ids[c.get()] = next_++;
        for (int i = 0; i < go.transform()->childCount(); ++i)
            Number(*go.transform()->GetChild(i)->gameObject());
    }

    Json Fields(const Object& o) {
        Json fields = Json::object();
        // An unregistered type has no field list, so the result is an empty object.
        if (const Type* t = TypeOf(o))
            for (auto* f : t->Fields())
                fields[f->name()] = f->Write(t->Cast(&o), *this);
        return fields;
    }

    // Expects Number to have covered this tree: ids[&go] on an unknown object would add it with id
    // 0.
    Json Write(const GameObject& go) {
        Json j{{"id", ids[&go]},
               {"name", go.name()},
               {"active", go.activeSelf()},
               {"layer", go.layer()},
               {"tag", go.tag()}};
        Json components = Json::array();
        for (auto& c : go.components()) {
            const Component& component = *c;
            // Looked up by the exact run-time class; the reference is there so that typeid sees
            // the real object.
            const Type* t = Type::Find(std::type_index(typeid(component)));
            if (!t && !dump_) {
                // A base type would load as another class: leave it out and say so.
                Console::LogWarning("SaveTemplate: a component of the unregistered class " +
                                    std::string(typeid(component).name()) + " on '" + go.name() +
                                    "' is left out");
                continue;
            }
            components.push_back({{"id", ids[c.get()]},
                                  {"type", t ? t->FullName() : std::string(typeid(component).name())},
                                  {"fields", Fields(component)}});
        }
        j["components"] = std::move(components);
        Json children = Json::array();
        for (int i = 0; i < go.transform()->childCount(); ++i)
            children.push_back(Write(*go.transform()->GetChild(i)->gameObject()));
        j["children"] = std::move(children);
        return j;
    }

  private:
    const AssetIdentifier& identify_;
    bool dump_;
    int64_t next_ = 1;
};

} // namespace

Json SaveTemplate(const GameObject& root, const AssetIdentifier& identify) {
    TreeWriter writer(identify, false);
    // Must run before Write, or a reference to a later object would be taken for one outside the
    // tree.
    writer.Number(root);
    // The key names and the kind have to match what ReadTemplate accepts, as AllowKeys refuses
    // others.
    return Json{{"kalvora", "template"}, {"version", kFormatVersion}, {"root", writer.Write(root)}};
}

std::string DebugDump(const Object& object) {
    // The writer keeps a reference to this, so it must be a named object that outlives the writer.
    // Being empty, it makes WriteAsset skip the identity lookup.
    AssetIdentifier none;
    TreeWriter writer(none, true);
    if (auto* go = dynamic_cast<const GameObject*>(&object)) {
        writer.Number(*go);
        return writer.Write(*go).dump(2);
    }
    const Type* t = TypeOf(object);
    // Nothing is numbered for an object that is not a GameObject, so all its non-null references
    // go to the base writer.
    Json j{{"name", object.name()}, {"type", t ? t->FullName() : "?"}, {"fields", writer.Fields(object)}};
    return j.dump(2);
}

} // namespace engine
