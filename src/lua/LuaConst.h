#pragma once
// Path and switch settings of the binding layer.
#include <string>

namespace Kalvora {

struct LuaConst {
    static inline std::string luaDir = "./Game/Lua";        // script source folder (developer tools)
    static inline std::string bindingDir = "./Kalvora/Lua"; // the binding's own source scripts
    static inline std::string osDir = "Android";
    static inline std::string luaResDir = "./Android/Lua";        // default search path of the plain reader
    static inline std::string zbsDir = "./Android/Lua/mobdebug/"; // remote-debugger scripts
    static inline bool openLuaSocket = false;
    static inline bool openLuaDebugger = false;

    // Derives the folders from the application data folder and the persistent data folder.
    // Until called, both folders are ".".
    static void Configure(const std::string& dataPath, const std::string& persistentDataPath);
};

} // namespace Kalvora
