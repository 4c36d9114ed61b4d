// The engine's own classes, registered with their serialized fields. The scene classes'
// fields are listed here because their headers belong to the object model.
#include "engine/assets/AudioClip.h"
#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/data/Type.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Placement goes through getter and setter pairs, so loading and cloning run the Transform setters
// instead of writing members directly. All three values are local ones.
void TransformFields(FieldList<Transform>& f) {
    f.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
        .Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
        .Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
}
// Lists only what RectTransform adds; position, rotation and scale are declared by its registered
// base, Transform. ReadFields applies a list from top to bottom, so a document that gives pivot
// before anchorMin still has anchorMin set first.
void RectTransformFields(FieldList<RectTransform>& f) {
    f.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
}
// The flag is applied by calling SetEnabled, so whatever that setter does also happens on load and
// on clone.
void BehaviourFields(FieldList<Behaviour>& f) {
    f.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
}
} // namespace

// Each call names the class and its direct base, and every base is registered before the classes
// derived from it; keep that order when adding a class. Only Behaviour, Transform and
// RectTransform pass a field function here.
void RegisterEngineTypes() {
    constexpr const char* ns = "engine";
    // Object is the root of the hierarchy, which the NoBase marker states in place of a base
    // class.
    Type::Register<Object, detail::NoBase>("Object", ns);
    Type::Register<GameObject, Object>("GameObject", ns);
    Type::Register<Component, Object>("Component", ns);
    Type::Register<Behaviour, Component>("Behaviour", ns, &BehaviourFields);
    Type::Register<Transform, Component>("Transform", ns, &TransformFields);
    Type::Register<RectTransform, Transform>("RectTransform", ns, &RectTransformFields);
    Type::Register<TextAsset, Object>("TextAsset", ns);
    Type::Register<Texture, Object>("Texture", ns);
    Type::Register<Texture2D, Texture>("Texture2D", ns);
    Type::Register<RenderTexture, Texture>("RenderTexture", ns);
    Type::Register<Sprite, Object>("Sprite", ns);
    Type::Register<Shader, Object>("Shader", ns);
    Type::Register<Material, Object>("Material", ns);
    Type::Register<Font, Object>("Font", ns);
    Type::Register<Mesh, Object>("Mesh", ns);
    Type::Register<AudioClip, Object>("AudioClip", ns);
    Type::Register<ScriptableObject, Object>("ScriptableObject", ns);
}

} // namespace engine
