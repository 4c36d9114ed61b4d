#pragma once
// Templates, scenes and data assets from JSON documents (format: docs/template-format.md).
//
// A document that does not parse, names an unknown type or field, holds a value of the wrong
// form or a reference that does not resolve is refused as a whole: one error line on the
// console names the document and the JSON path, and nothing of it is left anywhere.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/AssetResolver.h"
#include "engine/data/Field.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// An inert hierarchy outside every scene (no hook runs), or null when refused.
std::shared_ptr<GameObject> LoadTemplate(std::string_view text, std::string_view documentName,
                                         AssetResolver* resolver = nullptr);
std::shared_ptr<GameObject> LoadTemplateJson(const Json& document, std::string_view documentName,
                                             AssetResolver* resolver = nullptr);

// A data asset (ScriptableObject subclasses get Awake and OnEnable once loaded), or any other
// creatable non-scene type (materials, meshes...). Null when refused.
std::shared_ptr<Object> LoadDataAsset(std::string_view text, std::string_view documentName,
                                      AssetResolver* resolver = nullptr);

// Creates the document's root objects in the active scene, in authoring order: the whole
// document is built first, then each root joins the scene and its active parts run their
// creation and enable steps. False (nothing created) when refused.
bool BuildScene(const Json& document, std::string_view documentName, AssetResolver* resolver = nullptr);

// Reads a template, scene or data-asset document (by its "kalvora" kind) as the loaders above
// do, logging nothing and keeping nothing (data assets get no hooks): empty when it would
// load, else the loader's refusal ("Template 'name' refused: <JSON path>: <fault>").
std::string CheckDocument(const Json& document, std::string_view documentName, AssetResolver* resolver);

// A scene builder for SceneManager from a document; the text is parsed now (an empty builder
// and an error line when it does not parse) and built at each load.
SceneManager::Builder MakeSceneBuilder(std::string_view text, std::string documentName,
                                       std::shared_ptr<AssetResolver> resolver = nullptr);
// Registers a named scene (a scene from a bundle) built from the document. False when the
// text does not parse.
bool RegisterSceneDocument(const std::string& sceneName, std::string_view text,
                           std::shared_ptr<AssetResolver> resolver = nullptr);

// The document of a hierarchy: local ids for every object and component, references inside
// the tree by id, references outside it as null, assets by `identify` (or by name only).
using AssetIdentifier = std::function<std::optional<AssetKey>(const Object&)>;
Json SaveTemplate(const GameObject& root, const AssetIdentifier& identify = nullptr);
// The serialized fields of one object (a game object: its whole hierarchy) for debugging.
std::string DebugDump(const Object& object);

} // namespace engine
