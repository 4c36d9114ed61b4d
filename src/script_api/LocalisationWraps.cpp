/*
 * Exposes the localisation library and the rich text group to scripts. The four string look-ups
 * are written by hand: each checks the number and types of its arguments, calls the plain I18N
 * form when only the fixed ones are present, and otherwise gathers the rest in a ScriptArgs for
 * the formatting form. Arguments that fit neither form end in NoForm, which throws. Small adapters
 * give the remaining I18N calls signatures that the binding templates can take, and the Register
 * functions tie it all to script names.
 */
#include "script_api/LocalisationWraps.h"

#include <string>
#include <vector>

#include "lua/LuaInt64.h"
#include "script_api/LuaBindCall.h"
#include "ui_visuals/I18N.h"
#include "ui_visuals/RichTextGroup.h"

namespace Kalvora {

namespace {

// The format arguments of a long lookup form: every value from `first` on, each one argument.
// Texts view the Lua strings on the stack, which outlive the call.
class ScriptArgs {
  public:
    ScriptArgs(lua_State* L, int first) {
        const int top = lua_gettop(L);
        // One slot per argument is the most that Arg can append, so texts_ never reallocates while
        // it is filled. A reallocation would move the strings and leave earlier views of
        // texts_.back() dangling.
        texts_.reserve(static_cast<size_t>(std::max(0, top - first + 1)));
        for (int i = first; i <= top; ++i)
            args_.push_back(Arg(L, i));
    }
    I18N::Args span() const { return args_; }

  private:
    engine::FormatArg Arg(lua_State* L, int i) {
        switch (lua_type(L, i)) {
        case LUA_TNIL:
            return engine::FormatArg(nullptr);
        case LUA_TBOOLEAN:
            return engine::FormatArg(lua_toboolean(L, i) != 0);
        case LUA_TNUMBER:
            return engine::FormatArg(static_cast<double>(lua_tonumber(L, i)));
        case LUA_TSTRING: {
            size_t n = 0;
            const char* s = lua_tolstring(L, i, &n);
            return engine::FormatArg(std::string_view(s, n));
        }
        default:
            // A 64-bit integer stays an integer here; sent through the double used for plain
            // numbers, a value above 2^53 could lose its last digits.
            if (IsInt64Value(L, i)) return engine::FormatArg(ToInt64(L, i).value_or(0));
            // Any other value prints as its script text.
            lua_getglobal(L, "tostring");
            lua_pushvalue(L, i);
            lua_call(L, 1, 1);
            size_t n = 0;
            const char* s = lua_tolstring(L, -1, &n);
            // The text is copied because the pop below leaves tostring's result open to
            // collection. If that result is no string, s is null and n is 0, which gives an empty
            // text.
            texts_.emplace_back(s ? s : "", n);
            lua_pop(L, 1);
            return engine::FormatArg(std::string_view(texts_.back()));
        }
    }
    std::vector<std::string> texts_;
    std::vector<engine::FormatArg> args_;
};

bool IsText(lua_State* L, int i) {
    return LuaArg<std::string>::Test(L, i);
}
std::string Text(lua_State* L, int i) {
    return LuaArg<std::string>::Get(L, i);
}
bool IsCount(lua_State* L, int i) {
    return LuaArg<int64_t>::Test(L, i);
}
int64_t Count(lua_State* L, int i) {
    return LuaArg<int64_t>::Get(L, i);
}
// Takes the method name from the running closure's first upvalue, as set by LuaBind::Function, so
// the message ends in a name such as "Kalvora.I18N.GetString".
[[noreturn]] void NoForm(lua_State* L) {
    throw LuaTracedError(std::string("invalid arguments to method: ") + LuaBind::UpName(L));
}
int Push(lua_State* L, const std::string& text) {
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int GetString(lua_State* L) {
    const int n = lua_gettop(L);
    if (n == 1 && IsText(L, 1)) return Push(L, I18N::GetString(Text(L, 1)));
    if (n > 1 && IsText(L, 1)) {
        // Everything after the text is a format argument: GetString("a", 5, "b") has n = 3 and
        // hands over two, from index 2. args has to live until the call returns, since span() only
        // views it.
        const std::string text = Text(L, 1);
        ScriptArgs args(L, 2);
        return Push(L, I18N::GetString(text, args.span()));
    }
    NoForm(L);
}

int GetPluralString(lua_State* L) {
    const int n = lua_gettop(L);
    // The count selects the form and stays apart from the format arguments, which begin at index
    // 4. With ("a", "b", 2, "x") the count is 2 and the only format argument is "x".
    if (n >= 3 && IsText(L, 1) && IsText(L, 2) && IsCount(L, 3)) {
        const std::string text = Text(L, 1), plural = Text(L, 2);
        const int64_t count = Count(L, 3);
        if (n == 3) return Push(L, I18N::GetPluralString(text, plural, count));
        ScriptArgs args(L, 4);
        return Push(L, I18N::GetPluralString(text, plural, count, args.span()));
    }
    NoForm(L);
}

int GetParticularString(lua_State* L) {
    const int n = lua_gettop(L);
    if (n >= 2 && IsText(L, 1) && IsText(L, 2)) {
        const std::string context = Text(L, 1), text = Text(L, 2);
        if (n == 2) return Push(L, I18N::GetParticularString(context, text));
        ScriptArgs args(L, 3);
        return Push(L, I18N::GetParticularString(context, text, args.span()));
    }
    NoForm(L);
}

int GetParticularPluralString(lua_State* L) {
    const int n = lua_gettop(L);
    // The leading context shifts the count to index 4 and the format arguments to 5 onwards.
    if (n >= 4 && IsText(L, 1) && IsText(L, 2) && IsText(L, 3) && IsCount(L, 4)) {
        const std::string context = Text(L, 1), text = Text(L, 2), plural = Text(L, 3);
        const int64_t count = Count(L, 4);
        if (n == 4) return Push(L, I18N::GetParticularPluralString(context, text, plural, count));
        ScriptArgs args(L, 5);
        return Push(L, I18N::GetParticularPluralString(context, text, plural, count, args.span()));
    }
    NoForm(L);
}

I18N::Handle Listen(std::function<void()> callback) {
    return I18N::ListenLanguageChanged(std::move(callback));
}
void Unlisten(I18N::Handle handle) {
    I18N::UnlistenLanguageChanged(handle);
}
void LoadMO(std::span<const uint8_t> bytes) {
    I18N::LoadMO(bytes);
}
I18NCatalog* CatalogGet() {
    return I18N::Catalog().get();
}
// A null catalog clears the current one. Otherwise shared_from_this joins the ownership the object
// already has; a new shared_ptr made from the raw pointer would delete it a second time.
void CatalogSet(I18NCatalog* catalog) {
    I18N::SetCatalog(catalog ? std::dynamic_pointer_cast<I18NCatalog>(catalog->shared_from_this()) : nullptr);
}

} // namespace

void RichTextGroupWrap::Register(LuaState& s) {
    LuaBeginClass<RichTextGroup, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "Clear", LuaMethod<&RichTextGroup::Clear>);
    LuaBind::Function(s, "AddText", LuaMethod<&RichTextGroup::AddText>);
    LuaBind::Function(s, "AddObject", LuaMethod<&RichTextGroup::AddObject>);
    LuaBind::Function(s, "AddNewLine", LuaMethod<&RichTextGroup::AddNewLine>);
    // Names that begin with two underscores go to the instances' metatable, not to the class
    // table, which is where Lua looks for them.
    LuaBind::Function(s, "__eq", LuaEq<RichTextGroup>);
    LuaBind::Function(s, "__tostring", LuaToString<RichTextGroup>);
    LuaBind::EndClass(s);
}

void Kalvora_I18NWrap::Register(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, kScriptName, kFullName, "", nullptr);
    LuaBind::Function(s, "ListenLanguageChanged", LuaStatic<&Listen>);
    LuaBind::Function(s, "UnlistenLanguageChanged", LuaStatic<&Unlisten>);
    LuaBind::Function(s, "LoadMO", LuaStatic<&LoadMO>);
    // These four count their own stack arguments, so they are registered as raw Lua functions
    // through LuaBindGuarded, while the fixed signatures above go through LuaStatic.
    LuaBind::Function(s, "GetString", &LuaBindGuarded<&GetString>);
    LuaBind::Function(s, "GetPluralString", &LuaBindGuarded<&GetPluralString>);
    LuaBind::Function(s, "GetParticularString", &LuaBindGuarded<&GetParticularString>);
    LuaBind::Function(s, "GetParticularPluralString", &LuaBindGuarded<&GetParticularPluralString>);
    LuaBind::StaticVariable(s, "Catalog", LuaStaticGetter<&CatalogGet>, LuaStaticSetter<&CatalogSet>);
    LuaBind::StaticVariable(s, "Language", LuaStaticGetter<&I18N::Language>,
                            LuaStaticSetter<&I18N::SetLanguage>);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
