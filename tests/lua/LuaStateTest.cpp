/*
 * Runs a LuaState through start-up, script loading, error reporting, function lookup, calls and
 * native modules. Scripts come from an installed reader that records the names it is asked for, so
 * the tests can check both what was loaded and what was never requested. Most tests hand their
 * answer back through the Lua global `result`, which Eval reads as a C++ value. The checks that
 * the stack top is 0 show that a call, even a failed one, leaves nothing behind on the Lua stack.
 */
#include "LuaTestSupport.h"

#include "lua/LuaConst.h"
#include "lua/LuaDebugLog.h"
#include "lua/LuaGuard.h"
#include "lua/LuaNatives.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <stdexcept>

using namespace Kalvora;
using KalvoraTest::LuaFixture;
using KalvoraTest::MemoryReader;

namespace {

bool Asked(const MemoryReader& r, const std::string& name) {
    return std::find(r.asked.begin(), r.asked.end(), name) != r.asked.end();
}

// Gives a fixed text when nothing was thrown, so a later search for an expected fragment fails
// with a readable message. Other exception types are not caught here and reach the test runner.
std::string ErrorOf(LuaState& state, const std::string& code) {
    try {
        state.DoString(code);
    } catch (const LuaException& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

// A plain TEST without the fixture, because it must control when the reader is installed and when
// the state goes away.
TEST(LuaStateStart, ReadsStartScriptThroughReaderInstalledBeforeCreationAndLogsStart) {
    engine::Console::Reset();
    // The provider is static and outlives this test, so it is replaced by an empty one below. The
    // fixed 42 is what the log pattern at the end looks for.
    LuaDebugLog::SetFrameCountProvider([] { return int64_t{42}; });
    MemoryReader reader;
    LuaFileReader::Install(&reader);
    LuaPlainFileReader& plain = LuaPlainFileReader::Default();
    // The default plain reader is shared by the whole process and may already hold this path from
    // earlier use. That is why the test compares before and after instead of expecting the path to
    // be absent.
    bool plainHadDefault = std::find(plain.SearchPaths().begin(), plain.SearchPaths().end(),
                                     LuaConst::luaResDir) != plain.SearchPaths().end();
    {
        // The inner scope destroys the state while the reader it loads from still exists.
        LuaState state;
        state.Start();
        // The start script and the value scripts it requires, all through the reader.
        EXPECT_EQ(reader.asked, (std::vector<std::string>{"kalvora.lua", "Vector2", "ValueText", "Vector3",
                                                          "Vector4", "Quaternion", "Color"}));
        // `class` is not a standard Lua global, so this line works only once the start-up scripts
        // have run. New(7) passes 7 to ctor, which stores it in v.
        state.DoString("local C = class('C'); function C:ctor(v) self.v = v end; result = C.New(7).v");
        state.LuaGetGlobal("result");
        EXPECT_EQ(LuaTo<int>(state.L(), -1), 7);
    }
    LuaDebugLog::SetFrameCountProvider({});
    // Another reader was installed: the plain reader got no default search path.
    bool plainHasDefault = std::find(plain.SearchPaths().begin(), plain.SearchPaths().end(),
                                     LuaConst::luaResDir) != plain.SearchPaths().end();
    EXPECT_EQ(plainHasDefault, plainHadDefault);

    auto lines = engine::Console::Captured();
    // The message begins with the time of day, so it is found by its ending.
    auto start = std::find_if(lines.begin(), lines.end(),
                              [](auto& l) { return l.message.ends_with("LuaState start"); });
    ASSERT_NE(start, lines.end());
    EXPECT_EQ(start->type, engine::LogType::Log);
    // Milliseconds are written without padding, hence one to three digits. The number after the
    // dash is the frame count from the provider.
    EXPECT_TRUE(std::regex_match(start->message, std::regex(R"(\d\d:\d\d:\d\d\.\d{1,3}-42: LuaState start)")))
        << start->message;
}

// Start is not called: constructing the state is enough to add the path. Comparing the whole
// vector also proves that it is added once and alone.
TEST(LuaStateStart, PlainReaderInstalledGetsTheDefaultSearchPath) {
    LuaPlainFileReader plain;
    LuaFileReader::Install(&plain);
    LuaState state;
    EXPECT_EQ(plain.SearchPaths(), std::vector<std::string>{LuaConst::luaResDir});
}

// The numbers are hour, minute, second, millisecond and frame. Hour 9 becomes "09" while
// millisecond 7 stays "7".
TEST(LuaDebugLogFormat, PadsClockFieldsButNotMilliseconds) {
    EXPECT_EQ(LuaDebugLog::FormatLine(9, 5, 3, 7, 120, "hello"), "09:05:03.7-120: hello");
    EXPECT_EQ(LuaDebugLog::FormatLine(23, 59, 59, 999, 0, ""), "23:59:59.999-0: ");
}

// The whole text is compared, so DoFile must add no position or traceback to it. Through dofile
// only a fragment is searched, as the script error may carry more text around it.
TEST_F(LuaFixture, DoFileOfMissingFileGivesExactText) {
    try {
        state->DoFile("main.lua");
        FAIL() << "no exception";
    } catch (const LuaException& e) {
        EXPECT_STREQ(e.what(), "cannot open main.lua: No such file or directory");
    }
    // The same text reaches scripts through dofile.
    EXPECT_NE(ErrorOf(*state, "dofile('none.lua')").find("cannot open none.lua: No such file or directory"),
              std::string::npos);
}

// Lua marks a chunk that came from a file with a leading "@", and messages then show the bare
// path. The name must therefore be passed on as given, folder included.
TEST_F(LuaFixture, DoFileUsesChunkNameOfTheGivenName) {
    reader->files["game/boot.lua"] = "result = debug.getinfo(1, 'S').source";
    state->DoFile("game/boot.lua");
    state->LuaGetGlobal("result");
    EXPECT_EQ(LuaTo<std::string>(state->L(), -1), "@game/boot.lua");
}

// The dot in "ui.login" becomes a slash and no ".lua" is added, so a reader has to resolve the
// bare module name itself.
TEST_F(LuaFixture, RequireAsksReaderForSlashedNameWithoutSuffix) {
    reader->files["ui/login"] = "return { name = 'login', source = debug.getinfo(1, 'S').source }";
    EXPECT_EQ(Eval<std::string>("result = require('ui.login').name"), "login");
    EXPECT_TRUE(Asked(*reader, "ui/login"));
    EXPECT_EQ(Eval<std::string>("result = require('ui.login').source"), "@ui/login");
    EXPECT_EQ(std::count(reader->asked.begin(), reader->asked.end(), "ui/login"), 1); // cached by require
}

// Two different failures: a module the reader does not have is reported as not found, with the
// place that was searched, while one that is found but does not compile is reported as a loading
// error.
TEST_F(LuaFixture, RequireErrorsOfMissingAndBrokenModules) {
    std::string missing = ErrorOf(*state, "require('ui.none')");
    EXPECT_NE(missing.find("module 'ui.none' not found"), std::string::npos) << missing;
    EXPECT_NE(missing.find("no file 'ui/none' in the installed file reader"), std::string::npos) << missing;

    reader->files["bad"] = "return {";
    std::string broken = ErrorOf(*state, "require('bad')");
    EXPECT_NE(broken.find("error loading module 'bad'"), std::string::npos) << broken;
}

TEST_F(LuaFixture, PlainReaderResolvesModulesToLuaFilesAndRefusesEscapes) {
    // The process id in the folder name keeps test programs running at the same time apart.
    auto dir = std::filesystem::temp_directory_path() / ("kalvora_lua_plain_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "ui");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // first read.
    std::ofstream(dir / "ui" / "shop.lua") << "return 5";
    LuaPlainFileReader plain({dir.string()});
    EXPECT_TRUE(plain.ReadFile("ui/shop").has_value());
    EXPECT_TRUE(plain.ReadFile("ui/shop.lua").has_value());
    EXPECT_FALSE(plain.ReadFile("ui/none").has_value());
    // This path leads back to the file that was just read, so the empty result comes from refusing
    // "..", not from a missing file. The absolute path below also names an existing file.
    EXPECT_FALSE(plain.ReadFile("../" + dir.filename().string() + "/ui/shop.lua").has_value());
    EXPECT_FALSE(plain.ReadFile((dir / "ui" / "shop.lua").string()).has_value());
    std::filesystem::remove_all(dir);
}

TEST_F(LuaFixture, PackagePathsSearchTheDiskOnlyWhileThePlainReaderIsInstalled) {
    auto dir = std::filesystem::temp_directory_path() / ("kalvora_lua_paths_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "stray.lua") << "return 5";
    // Both search templates point at the folder, so the stock Lua searchers would find stray.lua
    // if they were consulted.
    state->DoString("package.path = '" + dir.string() + "/?.lua'; package.cpath = '" + dir.string() +
                    "/?.so'");

    // Another reader serves the scripts: what it lacks is not looked for on the disk.
    std::string missing = ErrorOf(*state, "require('stray')");
    EXPECT_NE(missing.find("module 'stray' not found"), std::string::npos) << missing;
    // A searcher that had tried the folder would have listed it in the message.
    EXPECT_EQ(missing.find(dir.string()), std::string::npos) << missing;

    LuaPlainFileReader plain;
    LuaFileReader::Install(&plain);
    // The failed require above cached nothing, so this one searches again and now reaches the file
    // through package.path.
    EXPECT_EQ(Eval<int>("result = require('stray')"), 5);
    // The fixture's reader goes back in before the local one is destroyed, as the state lives on
    // until TearDown.
    LuaFileReader::Install(reader.get());
    std::filesystem::remove_all(dir);
}

namespace {

// lua_dump hands over the bytecode in pieces, so each is appended by its size. Returning 0 tells
// it to go on.
int AppendChunk(lua_State*, const void* data, size_t size, void* out) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
    return 0;
}

// Bytecode as the VM this program links writes it, the way the content builder compiles.
std::string DumpInProcess(const std::string& source) {
    // A separate bare state is enough, since the source is only compiled and never run. If the
    // state or the compile fails, the result is an empty string.
    lua_State* L = luaL_newstate();
    std::string bytes;
    if (L && luaL_loadbuffer(L, source.data(), source.size(), "@src.lua") == 0)
        lua_dump(L, AppendChunk, &bytes);
    if (L) lua_close(L);
    return bytes;
}

// The header flags a VM refuses on mismatch: byte order and the 64-bit (two-slot frame) layout.
int LayoutFlags(const std::string& bytecode) {
    // The flags byte follows the three signature bytes and the version byte. Input too short to
    // hold it gives -1, which no masked flags value can equal.
    return bytecode.size() > 4 ? static_cast<unsigned char>(bytecode[4]) & (0x01 | 0x08) : -1;
}

} // namespace

TEST_F(LuaFixture, LoadsBytecodeMadeByLuajit) {
    const std::string source = "result = 6 * 7\nreturn { twice = function(x) return 2 * x end }\n";
    std::string own = DumpInProcess(source);
    // The VM's own dump is the fallback below, so it must be real bytecode before anything else is
    // tried.
    ASSERT_EQ(own.substr(0, 3), "\x1bLJ");
    std::string bytes;
    // The command line tool is optional. Without it `bytes` stays empty and the test goes on with
    // its own dump.
    if (std::system("luajit -v > /dev/null 2>&1") == 0) {
        auto dir = std::filesystem::temp_directory_path() / ("kalvora_lua_bc_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "src.lua") << source;
        std::string cmd = "luajit -b " + (dir / "src.lua").string() + " " + (dir / "out.bc").string();
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(dir / "out.bc", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::filesystem::remove_all(dir);
        ASSERT_EQ(bytes.substr(0, 3), "\x1bLJ");
    }
    // A cross-built program (32-bit ARM under emulation) cannot load the host luajit's
    // bytecode; it loads what its own VM writes, as shipped bundles hold.
    if (bytes.empty() || LayoutFlags(bytes) != LayoutFlags(own)) bytes = own;
    // The same bytes are stored under two names because DoFile asks for the name as given, while
    // require asks for it without a suffix.
    reader->files["compiled.lua"] = bytes;
    reader->files["compiled"] = bytes;
    state->DoFile("compiled.lua");
    // The empty chunk changes nothing, so Eval just reads the `result` that DoFile left: 6 * 7.
    EXPECT_EQ(Eval<int>(""), 42);
    EXPECT_EQ(Eval<int>("result = require('compiled').twice(21)"), 42);
}

TEST_F(LuaFixture, ScriptErrorBecomesLuaExceptionWithTextAndTraceback) {
    // The chunk name "@game.lua" is what makes the message begin its position with "game.lua:1:".
    state->DoString("function Fail(x) error('bad ' .. x) end", "@game.lua");
    LuaFunction fail = state->GetFunction("Fail");
    try {
        fail.Call(std::string("input"));
        FAIL() << "no exception";
    } catch (const LuaException& e) {
        std::string text = e.what();
        EXPECT_NE(text.find("game.lua:1: bad input"), std::string::npos) << text;
        EXPECT_NE(text.find("stack traceback:"), std::string::npos) << text;
    }
    // The failed call must also have removed the function, its argument and the error value.
    EXPECT_EQ(state->LuaGetTop(), 0);
    // Syntax errors of chunks too.
    EXPECT_THROW(state->DoString("x = = 1"), LuaException);
    EXPECT_EQ(state->LuaGetTop(), 0);
}

namespace {
int ThrowsStd(lua_State*) {
    throw std::runtime_error("host failure");
}
int ThrowsEngine(lua_State*) {
    throw engine::ArgumentException("bad argument from host");
}
// An int carries no text, so the guard has to supply a fixed message of its own.
int ThrowsOther(lua_State*) {
    throw 42;
}
int CallsBack(lua_State* L) { // a Lua error raised inside a guarded function passes through unchanged
    // With a number as argument this raises a Lua error inside the guarded function, which the
    // last case below relies on.
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_call(L, 0, 0);
    return 0;
}
} // namespace

TEST_F(LuaFixture, CppExceptionsOfCFunctionsSurfaceAsLuaErrors) {
    lua_State* L = state->L();
    lua_register(L, "ThrowsStd", KALVORA_LUA_FUNCTION(ThrowsStd));
    lua_register(L, "ThrowsEngine", KALVORA_LUA_FUNCTION(ThrowsEngine));
    lua_register(L, "ThrowsOther", KALVORA_LUA_FUNCTION(ThrowsOther));
    lua_register(L, "CallsBack", KALVORA_LUA_FUNCTION(CallsBack));
    struct Case {
        const char* call;
        const char* message;
    } cases[] = {{"ThrowsStd()", "host failure"},
                 {"ThrowsEngine()", "bad argument from host"},
                 {"ThrowsOther()", "unknown C++ exception"},
                 {"CallsBack(function() error('inner', 0) end)", "inner"},
                 {"CallsBack(5)", ":1: bad argument #1 to 'CallsBack' (function expected, got number)"}};
    for (const auto& c : cases) {
        // pcall inside the script proves that the failure is an ordinary Lua error a script can
        // catch. The outcome is packed as "false|message".
        std::string got = Eval<std::string>(std::string("local ok, e = pcall(function() ") + c.call +
                                            " end); result = tostring(ok) .. '|' .. tostring(e)");
        // Only the ending of the message is compared, because a position may stand before it.
        EXPECT_TRUE(got.starts_with("false|") && got.ends_with(c.message)) << c.call << " -> " << got;
    }
    // Unprotected: the error reaches the C++ caller as LuaException.
    EXPECT_THROW(state->DoString("ThrowsStd()"), LuaException);
}

TEST_F(LuaFixture, GetFunctionLogsMissAndGivesEmptyReference) {
    state->DoString(
        "GameUpdate = function() end; Kalvora = { Net = { Send = function() return 3 end } }; NotFn = 1");
    EXPECT_TRUE(state->GetFunction("GameUpdate"));
    EXPECT_EQ(state->GetFunction("Kalvora.Net.Send").Call<int>(), 3);
    // Earlier output is dropped so that the count at the end covers the misses alone.
    engine::Console::ClearCapture();
    // Four kinds of miss: an absent global, a value that is no function, a path whose middle part
    // is absent, and a path that goes through a number.
    for (const char* name : {"GameStop", "NotFn", "Kalvora.None.Deep", "NotFn.x"}) {
        LuaFunction f = state->GetFunction(name);
        EXPECT_TRUE(f.IsEmpty()) << name;
        f.Call(); // an empty reference is skipped
        EXPECT_TRUE(
            engine::Console::CapturedContains(std::string("Lua function ") + name + " does not exist"));
    }
    // One line per lookup, so calling the empty reference logged nothing more.
    EXPECT_EQ(engine::Console::Captured().size(), 4u);
    EXPECT_EQ(state->LuaGetTop(), 0);
}

TEST_F(LuaFixture, CallsWithBasicArgumentsAndResults) {
    state->DoString(R"(
        calls = {}
        function NoArg() calls[#calls + 1] = 'none' end
        function OneBool(b) calls[#calls + 1] = tostring(b) end
        function OneString(s) calls[#calls + 1] = s end
        function Collect(s) if s == 'count' then return 12.5 end return 0 end
        function Echo(...) return select('#', ...) end
    )");
    state->GetFunction("NoArg").Call();
    state->GetFunction("OneBool").Call(true);
    state->GetFunction("OneString").Call(std::string("gm add 1"));
    EXPECT_DOUBLE_EQ(state->GetFunction("Collect").Call<double>(std::string("count")), 12.5);
    EXPECT_EQ(Eval<std::string>("result = table.concat(calls, ',')"), "none,true,gm add 1");
    // select('#') counts the arguments received, so one that was dropped or pushed twice would
    // change the 5.
    EXPECT_EQ(state->GetFunction("Echo").Call<int>(1, 2.5f, "x", int64_t{5}, false), 5);
    EXPECT_EQ(state->LuaGetTop(), 0);
}

namespace {
int socketOpens = 0;
int CountingSocketOpener(lua_State* L) {
    ++socketOpens;
    return luaopen_socket_core(L);
}
} // namespace

TEST_F(LuaFixture, NativeModulesOpenedAsTheStartUpDoes) {
    // The counter is global and would keep its value if the test ran again in the same process.
    socketOpens = 0;
    state->OpenLibs(luaopen_struct);
    state->BeginPreLoad();
    // Preloading only registers the opener. It runs at the first require of that name.
    state->AddPreLoad("socket.core", CountingSocketOpener);
    state->AddPreLoad("mime.core", luaopen_mime_core);
    state->EndPreLoad();
    // This table is Lua's package.loaded. It stays below each module that OpenLibs leaves on top,
    // which is why the fields are set at index -2.
    state->LuaGetField(LUA_REGISTRYINDEX, "_LOADED");
    state->OpenLibs(luaopen_cjson);
    state->LuaSetField(-2, "cjson");
    state->OpenLibs(luaopen_cjson_safe);
    state->LuaSetField(-2, "cjson.safe");
    state->LuaSetTop(0);

    EXPECT_EQ(socketOpens, 0);
    EXPECT_EQ(Eval<std::string>("local s = require('socket.core'); result = type(s.gettime)"), "function");
    EXPECT_EQ(Eval<bool>("result = require('socket.core') == require('socket.core')"), true);
    // Three require calls by now, but the opener ran once.
    EXPECT_EQ(socketOpens, 1);
    EXPECT_EQ(Eval<std::string>("result = require('mime.core').b64('hi')"), "aGk=");

    // The stored table is copied to a global so that the script can check that require returns
    // that very table and not a second one.
    state->LuaGetField(LUA_REGISTRYINDEX, "_LOADED");
    state->LuaGetField(-1, "cjson");
    state->LuaSetGlobal("storedCjson");
    state->LuaSetTop(0);
    EXPECT_TRUE(Eval<bool>("result = require('cjson') == storedCjson"));
    EXPECT_EQ(Eval<std::string>("result = require('cjson').encode({ a = { 1, 2 } })"), R"({"a":[1,2]})");
    EXPECT_EQ(Eval<int>("result = require('cjson').decode('{\"n\":[5,6]}').n[2]"), 6);
    // The safe variant returns nil and a message instead of raising, hence "nil" followed by
    // "string".
    EXPECT_EQ(
        Eval<std::string>("local v, e = require('cjson.safe').decode('{'); result = tostring(v) .. type(e)"),
        "nilstring");
    EXPECT_EQ(Eval<std::string>("result = type(struct.pack)"), "function");
    // Standard and LuaJIT libraries are there.
    EXPECT_EQ(Eval<int>("result = bit.band(0xff, 0x0f) + (require('ffi') and 1 or 0) + (jit and 1 or 0)"),
              17);
    // Seven is the number of names asked for during start-up, so none of the modules above added
    // to it.
    EXPECT_EQ(reader->asked.size(), 7u) << "natives must not go through the reader";
}
