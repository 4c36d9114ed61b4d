/*
 * Gives the template tests a component whose fields cover plain values, enums, records, nested
 * arrays, references and assets, with kPanel as the document that fills them. Loading goes through
 * DeclareFields by field name, while the lifecycle hooks append to the shared Events log. A test
 * can therefore check both what was loaded and which hooks ran, as long as it clears the log
 * first.
 */
#pragma once
// Components with fields of every kind, and a record of the hooks they ran.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/data/Field.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace probes {

using namespace engine;

std::vector<std::string>& Events();

struct Slot {
    std::string bundleName, assetName, assetGUID;
    static void DeclareFields(FieldList<Slot>& f);
};

// Puts a reference and a nested array inside a record that itself sits in an array, so loading and
// copying must recurse to reach target and slots.
struct Entry {
    std::string label;
    int count = 0;
    Ref<GameObject> target;
    std::vector<Slot> slots;
    static void DeclareFields(FieldList<Entry>& f);
};

// The gap between the two values means a loader that used the position of a name would give 1 for
// "Angry" instead of 3.
enum class Mood : int { Calm = 0, Angry = 3 };
const std::vector<std::pair<std::string_view, int>>& KalvoraEnumNames(Mood);

class Probe : public Behaviour {
  public:
    bool flag = false;
    int count = 0;
    // Holds 0 to 255: kPanel loads 200, and the tests expect 256 to be refused rather than wrapped
    // to 0.
    uint8_t small = 0;
    float speed = 0;
    double precise = 0;
    std::string title;
    Mood mood = Mood::Calm;
    Color tint;
    Color32 tint32;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion q;
    Rect rect;
    Slot slot;
    std::vector<Entry> entries;
    std::vector<int> numbers;
    std::vector<std::vector<float>> grid;
    // References to scene objects follow a copy: one that points inside the copied tree is
    // redirected to the matching object of the copy, and one that points outside is kept.
    Ref<GameObject> target;
    Ref<Probe> buddy;
    Ref<Transform> anchor;
    // Assets are shared between copies, unlike the references above.
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<Material> material;
    AnimationCurve curve;
    Gradient gradient;

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnTransformParentChanged() override { Record("OnTransformParentChanged"); }
    // Takes the name at the time of the call, so an entry such as "Panel(Clone):Awake" also proves
    // that the copy was renamed before its hooks ran.
    void Record(const char* hook) { Events().push_back(name() + ":" + hook); }

    static void DeclareFields(FieldList<Probe>& f);
};

// A subclass with one more field: inherited fields load and copy too.
class ProbeChild : public Probe {
  public:
    int extra = 0;
    static void DeclareFields(FieldList<ProbeChild>& f);
};

// Registered nowhere: objects carrying it cannot be copied.
class Unregistered : public Behaviour {};

// A template with nested children, records, arrays and references inside and across objects.
inline constexpr const char* kPanel = R"({
  "kalvora": "template", "version": 1,
  "root": {
    "id": 1, "name": "Panel", "layer": 5, "tag": "UI",
    "components": [
      {"id": 2, "type": "Transform", "fields": {"localPosition": [1, 2, 3], "localScale": [2, 2, 2]}},
      {"id": 3, "type": "Tests.Probe", "fields": {
        "flag": true, "count": -7, "small": 200, "speed": 1.5, "precise": 0.1, "title": "héllo",
        "mood": "Angry", "tint": [1, 0.5, 0, 1], "tint32": [1, 2, 3, 4], "v2": [1, 2], "v3": [1, 2, 3],
        "v4": [1, 2, 3, 4], "q": [0, 0, 0, 1], "rect": [0, 0, 10, 20],
        "slot": {"bundleName": "ui", "assetName": "icon", "assetGUID": "g1"},
        "entries": [
          {"label": "first", "count": 2, "target": {"$ref": 10}, "slots": [{"bundleName": "a", "assetName": "b"}]},
          {"label": "second", "target": {"$ref": 20}}
        ],
        "numbers": [1, 2, 3], "grid": [[1, 2], [], [3]],
        "target": {"$ref": 10}, "buddy": {"$ref": 13}, "anchor": {"$ref": 2},
        "texture": {"$asset": {"bundleName": "tex", "assetName": "skin"}},
        "curve": {"keys": [[0, 0, 0, 0], [1, 2, 0, "Infinity"]], "postWrapMode": 2},
        "gradient": {"colorKeys": [[1, 0, 0, 0], [0, 0, 1, 1]], "alphaKeys": [[1, 0]]}
      }}
    ],
    "children": [
      {"id": 10, "name": "Child",
       "components": [{"id": 13, "type": "Probe", "fields": {"buddy": {"$ref": 3}, "enabled": false}}],
       "children": [
         {"id": 20, "name": "Grand", "active": false,
          "components": [{"id": 21, "type": "ProbeChild", "fields": {"extra": 7, "target": {"$ref": 1}}}]}
       ]},
      {"id": 30, "name": "Sibling", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [5, 6]}}, {"type": "Probe"}]}
    ]
  }
})";

} // namespace probes
