#pragma once
// The script utility library: class-level operations for the scripts.
#include <functional>
#include <string>

#include "engine/scene/GameObject.h"

class UtilGame {
  public:
    using PrefabCallback = std::function<void(engine::GameObject*)>;
    // Loads the template and hands one new instance to `complete` ("(Clone)" removed, the
    // load's pool reference already given back); null after one error line on failure.
    static void PrefabLoad(const std::string& bundleName, const std::string& fileName,
                           PrefabCallback complete, bool isSync);
};
