#pragma once
// Loads a template through the template pool and hands one new instance to the caller: the
// body of the script utility `UtilGame.PrefabLoad`, kept here so that the asset system's own
// screen loaders reach it without calling up into the script host.
#include <functional>
#include <string>

#include "engine/scene/GameObject.h"

namespace Kalvora {

class PrefabInstances {
  public:
    using Complete = std::function<void(engine::GameObject*)>;
    // Calls back once: with the instance (the load's pool reference already given back, the
    // instance holding its own; every "(Clone)" removed from its name), or with null after one
    // error line through the logger "UtilGame".
    static void Load(const std::string& bundleName, const std::string& fileName, Complete complete,
                     bool isSync);
};

} // namespace Kalvora
