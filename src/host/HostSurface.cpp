// The script surface of the host's utility libraries: the utility library, the string and
// digest functions, the skin recolouring and the number tween on UI texts.
#include <any>
#include <optional>
#include <string>

#include "audio/AudioVoice.h"
#include "core/Scheduler.h"
#include "engine/ui/Text.h"
#include "host/GameRoot.h"
#include "host/HostSurface.h"
#include "host/ScriptUtilities.h"
#include "host/UtilGame.h"
#include "lua/LuaInt64.h"
#include "script_api/HostWraps.h"
#include "script_api/LuaBindCall.h"

namespace Kalvora {

namespace {

// A cached script value. Booleans, numbers, strings and 64-bit integers are kept as host
// values, so they outlive the state that stored them (the cache lives for the process);
// tables, functions and host objects are references into their state.
struct CachedValue {
    const std::any* value = nullptr;
    std::any stored;
};

} // namespace

template <> struct LuaArg<CachedValue> {
    static bool Test(lua_State*, int) { return true; }
    static CachedValue Get(lua_State* L, int i) {
        CachedValue v;
        switch (lua_type(L, i)) {
        case LUA_TNIL:
        case LUA_TNONE:
            break;
        case LUA_TBOOLEAN:
            v.stored = lua_toboolean(L, i) != 0;
            break;
        case LUA_TNUMBER:
            v.stored = static_cast<double>(lua_tonumber(L, i));
            break;
        case LUA_TSTRING: {
            size_t n = 0;
            const char* s = lua_tolstring(L, i, &n);
            v.stored = std::string(s, n);
            break;
        }
        default:
            if (IsInt64Value(L, i)) {
                v.stored = ToInt64(L, i).value_or(0);
            } else if (LuaState* state = LuaState::Get(L)) {
                v.stored = LuaAny{state->ToRef(L, i)};
            }
        }
        return v;
    }
};

template <> struct LuaTraits<CachedValue> {
    static void Push(lua_State* L, const CachedValue& v) {
        if (!v.value || !v.value->has_value()) {
            lua_pushnil(L);
        } else if (const auto* ref = std::any_cast<LuaAny>(v.value)) {
            ref->ref.Push(L); // nil once its state is gone
        } else {
            detail::PushAny(L, *v.value);
        }
    }
};

namespace {

// A nil key is the script's error, as a null key of the table.
const std::string& Key(const std::optional<std::string>& key) {
    if (!key) throw engine::ArgumentNullException("Value cannot be null. Parameter name: key");
    return *key;
}
void CacheData(const std::optional<std::string>& key, CachedValue value) {
    UtilGame::CacheData(Key(key), std::move(value.stored));
}
void DelCacheData(const std::optional<std::string>& key, CachedValue) {
    UtilGame::DelCacheData(Key(key));
}
CachedValue GetCacheData(const std::optional<std::string>& key) {
    return CachedValue{UtilGame::GetCacheData(Key(key)), {}};
}

using SceneCallback = std::function<void(engine::GameObject*)>;

void PrefabLoad3(const std::string& bundleName, const std::string& fileName, SceneCallback complete) {
    UtilGame::PrefabLoad(bundleName, fileName, std::move(complete), false);
}
void PrefabLoad4(const std::string& bundleName, const std::string& fileName, SceneCallback complete,
                 bool isSync) {
    UtilGame::PrefabLoad(bundleName, fileName, std::move(complete), isSync);
}
using Completion = std::function<void(bool, std::string)>;

UtilGame::Complete Adapt(Completion complete) {
    if (!complete) return {};
    return [complete = std::move(complete)](bool ok, const std::string& text) { complete(ok, text); };
}
void RequestGet1(const std::string& url) {
    UtilGame::RequestGet(url);
}
void RequestGet2(const std::string& url, Completion complete) {
    UtilGame::RequestGet(url, Adapt(std::move(complete)));
}
void Download(const std::string& url, const std::string& path, Completion complete) {
    UtilGame::Download(url, path, Adapt(std::move(complete)));
}
bool Upload(const std::string& url, const std::string& path, Completion complete) {
    return UtilGame::Upload(url, path, Adapt(std::move(complete)));
}
float Watch1(Action action) {
    return UtilGame::WatchFunRunTime(action, 0, "");
}
float Watch2(Action action, float logTime) {
    return UtilGame::WatchFunRunTime(action, logTime, "");
}
float Watch3(Action action, float logTime, const std::string& format) {
    return UtilGame::WatchFunRunTime(action, logTime, format);
}
void Screenshot2(const std::string& path, Completion callback) {
    UtilGame::Screenshot(path, Adapt(std::move(callback)), 1);
}
void Screenshot3(const std::string& path, Completion callback, int32_t size) {
    UtilGame::Screenshot(path, Adapt(std::move(callback)), size);
}

void RegisterUtilGame(LuaState& s) {
    using W = UtilGameWrap;
    LuaTypes::Declare<IAudioPlayer>("IAudioPlayer");
    LuaTypes::Declare<IAudioController, IAudioPlayer>("IAudioController");
    LuaBind::BeginClass(s, LuaBindKind::Static, W::kScriptName, W::kFullName, "", nullptr);
    LuaBind::Function(s, "CacheData", LuaStatic<&CacheData>);
    LuaBind::Function(s, "DelCacheData", LuaStatic<&DelCacheData>);
    LuaBind::Function(s, "GetCacheData", LuaStatic<&GetCacheData>);
    LuaBind::Function(s, "SetFilterLogType", LuaStatic<&UtilGame::SetFilterLogType>);
    LuaBind::Function(s, "PrefabLoad", LuaOverloads<S<&PrefabLoad3>, S<&PrefabLoad4>>);
    LuaBind::Function(s, "RequestGet", LuaOverloads<S<&RequestGet1>, S<&RequestGet2>>);
    LuaBind::Function(s, "Download", LuaStatic<&Download>);
    LuaBind::Function(s, "Upload", LuaStatic<&Upload>);
    LuaBind::Function(s, "WatchFunRunTime", LuaOverloads<S<&Watch1>, S<&Watch2>, S<&Watch3>>);
    LuaBind::Function(s, "AudioPlayerIsPlaying", LuaStatic<&UtilGame::AudioPlayerIsPlaying>);
    LuaBind::Function(s, "StopAudioPlayer", LuaStatic<&UtilGame::StopAudioPlayer>);
    LuaBind::Function(s, "AudioPlayerLeftTime", LuaStatic<&UtilGame::AudioPlayerLeftTime>);
    LuaBind::Function(s, "Screenshot", LuaOverloads<S<&Screenshot2>, S<&Screenshot3>>);
    LuaBind::Function(s, "DeleteFile", LuaStatic<&UtilGame::DeleteFile>);
    LuaBind::Function(s, "ForceReSetCamera", LuaStatic<&UtilGame::ForceReSetCamera>);
    LuaBind::Function(s, "SetOtherRoleSkillSoundMaxCount",
                      LuaStatic<&UtilGame::SetOtherRoleSkillSoundMaxCount>);
    LuaBind::EndClass(s);
}

int32_t CharacterCount(const std::string& text) {
    return StringUtil::GetCharacterCount(text);
}
std::string Substring(const std::string& text, int32_t start, int32_t length) {
    return StringUtil::Substring(text, start, length);
}
int32_t LastIndexOf(const std::string& text, const std::string& value) {
    return StringUtil::LastIndexOf(text, value);
}
void RegisterStringUtil(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, StringUtilWrap::kScriptName, StringUtilWrap::kFullName, "",
                        nullptr);
    LuaBind::Function(s, "GetCharacterCount", LuaStatic<&CharacterCount>);
    LuaBind::Function(s, "Substring", LuaStatic<&Substring>);
    LuaBind::Function(s, "LastIndexOf", LuaStatic<&LastIndexOf>);
    LuaBind::EndClass(s);
}

// Numbers, not integers: an unsigned 32-bit value does not fit a 32-bit target's integer.
double Md5OfString(const std::string& data) {
    return MD5::GetMD5FromString(data);
}
double Md5OfFile(const std::string& path) {
    return MD5::GetMD5FromFile(path);
}
std::string Md5Hex(const std::string& data) {
    return MD52::GetMD5(data);
}
void RegisterMd5(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, MD5Wrap::kScriptName, MD5Wrap::kFullName, "", nullptr);
    LuaBind::Function(s, "GetMD5FromString", LuaStatic<&Md5OfString>);
    LuaBind::Function(s, "GetMD5FromFile", LuaStatic<&Md5OfFile>);
    LuaBind::EndClass(s);
}
void RegisterMd52(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, MD52Wrap::kScriptName, MD52Wrap::kFullName, "", nullptr);
    LuaBind::Function(s, "GetMD5", LuaStatic<&Md5Hex>);
    LuaBind::EndClass(s);
}

void ChangeUISkinColor(engine::GameObject* gameobj, const std::string& hex) {
    IosAudit::ChangeUISkinColor(gameobj, hex);
}
void RegisterIosAudit(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, IosAuditWrap::kScriptName, IosAuditWrap::kFullName, "",
                        nullptr);
    LuaBind::Function(s, "ChangeUISkinColor", LuaStatic<&ChangeUISkinColor>);
    LuaBind::EndClass(s);
}

std::shared_ptr<engine::Tween> DoNumberTo(engine::Text* text, int32_t from, int32_t to, float duration,
                                          Action complete) {
    return TestExtensions::DoNumberTo(text, from, to, duration, std::move(complete));
}
void RegisterText(LuaState& s) {
    using W = Engine_UI_TextWrap;
    LuaBeginClass<engine::Text, engine::MaskableGraphic>(s, W::kScriptName, W::kFullName, W::kBase);
    LuaBind::Function(s, "DoNumberTo", LuaMethod<&DoNumberTo>);
    LuaBind::EndClass(s);
}

} // namespace

void InstallHostSurfaces() {
    InstallGameRootSurface();
    UtilGameWrap::members = &RegisterUtilGame;
    StringUtilWrap::members = &RegisterStringUtil;
    MD5Wrap::members = &RegisterMd5;
    MD52Wrap::members = &RegisterMd52;
    IosAuditWrap::members = &RegisterIosAudit;
    Engine_UI_TextWrap::members = &RegisterText;
}

} // namespace Kalvora
