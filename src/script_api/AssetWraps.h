#pragma once
// Wrap classes of the framework core (asset) classes.
// The asset system as the scripts see it: identities, the static manager, file sizes, packed
// files, the typed pools with their singleton bases, the instance pool and its queue.
#include "assets/AssetBundleFileInfo.h"
#include "assets/AssetID.h"
#include "engine/assets/Material.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/data/Type.h"
#include "engine/scene/GameObject.h"
#include "net/NetDelegate.h"
#include "script_api/LuaBindCall.h"

#include <functional>
#include <memory>
#include <string>

namespace Kalvora {

template <> inline constexpr bool LuaValueType<AssetID> = true;

// A text that may be null reaches a script as nil or a string (delegate arguments).
template <> struct LuaTraits<engine::NString> {
    static void Push(lua_State* L, const engine::NString& value) {
        if (value)
            lua_pushlstring(L, value->data(), value->size());
        else
            lua_pushnil(L);
    }
};

// The C++ types of the class library's actions these classes take, so that a delegate made
// by the script-side constructor is accepted where the callback is expected. The string action
// is comparable (events remove it again).
using ActionFloat = std::function<void(float)>;
using ActionString = NetDelegate<void(engine::NString)>;
using ActionStringFileInfo = std::function<void(engine::NString, std::shared_ptr<AssetBundleFileInfo>)>;
using ActionGameObject = std::function<void(engine::GameObject*)>;
using ActionObject = std::function<void(std::shared_ptr<engine::Object>)>;
using ActionScriptable = std::function<void(std::shared_ptr<engine::ScriptableObject>)>;
using ActionSprite = std::function<void(std::shared_ptr<engine::Sprite>)>;
using ActionTexture = std::function<void(std::shared_ptr<engine::Texture>)>;
using ActionMaterial = std::function<void(std::shared_ptr<engine::Material>)>;

#define KALVORA_ASSET_WRAP(Wrap, Script, Full)                                                               \
    struct Wrap {                                                                                            \
        static constexpr const char* kScriptName = Script;                                                   \
        static constexpr const char* kFullName = Full;                                                       \
        static void Register(LuaState& state);                                                               \
    };

KALVORA_ASSET_WRAP(Kalvora_AssetIDWrap, "AssetID", "Kalvora.AssetID")
KALVORA_ASSET_WRAP(Kalvora_AssetManagerWrap, "AssetManager", "Kalvora.AssetManager")
KALVORA_ASSET_WRAP(Kalvora_AssetBundleFileInfoWrap, "AssetBundleFileInfo", "Kalvora.AssetBundleFileInfo")
KALVORA_ASSET_WRAP(Kalvora_StreamingAssetsWrap, "StreamingAssets", "Kalvora.StreamingAssets")
KALVORA_ASSET_WRAP(Kalvora_ScriptablePoolWrap, "ScriptablePool", "Kalvora.ScriptablePool")
KALVORA_ASSET_WRAP(Kalvora_PrefabPoolWrap, "PrefabPool", "Kalvora.PrefabPool")
KALVORA_ASSET_WRAP(Kalvora_GameObjectPoolWrap, "GameObjectPool", "Kalvora.GameObjectPool")
KALVORA_ASSET_WRAP(Kalvora_SpritePoolWrap, "SpritePool", "Kalvora.SpritePool")
KALVORA_ASSET_WRAP(Kalvora_TexturePoolWrap, "TexturePool", "Kalvora.TexturePool")
KALVORA_ASSET_WRAP(Kalvora_MaterialPoolWrap, "MaterialPool", "Kalvora.MaterialPool")
KALVORA_ASSET_WRAP(Kalvora_InstantiateQueueWrap, "InstantiateQueue", "Kalvora.InstantiateQueue")
KALVORA_ASSET_WRAP(Kalvora_Singleton_Kalvora_ScriptablePoolWrap, "Singleton_Kalvora_ScriptablePool",
                   "Kalvora.Singleton<Kalvora.ScriptablePool>")
KALVORA_ASSET_WRAP(Kalvora_Singleton_Kalvora_PrefabPoolWrap, "Singleton_Kalvora_PrefabPool",
                   "Kalvora.Singleton<Kalvora.PrefabPool>")
KALVORA_ASSET_WRAP(Kalvora_Singleton_Kalvora_GameObjectPoolWrap, "Singleton_Kalvora_GameObjectPool",
                   "Kalvora.Singleton<Kalvora.GameObjectPool>")
KALVORA_ASSET_WRAP(Kalvora_Singleton_Kalvora_SpritePoolWrap, "Singleton_Kalvora_SpritePool",
                   "Kalvora.Singleton<Kalvora.SpritePool>")
KALVORA_ASSET_WRAP(Kalvora_Singleton_Kalvora_TexturePoolWrap, "Singleton_Kalvora_TexturePool",
                   "Kalvora.Singleton<Kalvora.TexturePool>")
KALVORA_ASSET_WRAP(Kalvora_Singleton_Kalvora_MaterialPoolWrap, "Singleton_Kalvora_MaterialPool",
                   "Kalvora.Singleton<Kalvora.MaterialPool>")

#undef KALVORA_ASSET_WRAP

// Pushes a type object (engine::Type lives for the process): what a "type object" argument takes.
void LuaPushTypeObject(lua_State* L, const engine::Type* type);

} // namespace Kalvora
