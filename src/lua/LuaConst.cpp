/*
 * Rebuilds the script folders from two roots; luaResDir must be set before zbsDir, which extends
 * it.
 */
#include "lua/LuaConst.h"

namespace Kalvora {

void LuaConst::Configure(const std::string& dataPath, const std::string& persistentDataPath) {
    luaDir = dataPath + "/Game/Lua";
    bindingDir = dataPath + "/Kalvora/Lua";
    luaResDir = persistentDataPath + "/" + osDir + "/Lua";
    zbsDir = luaResDir + "/mobdebug/";
}

} // namespace Kalvora
