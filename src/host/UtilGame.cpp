#include "host/UtilGame.h"

#include "assets/PrefabInstances.h"

void UtilGame::PrefabLoad(const std::string& bundleName, const std::string& fileName, PrefabCallback complete,
                          bool isSync) {
    // The asset system's screen loaders call the same body, so it lives below this layer.
    Kalvora::PrefabInstances::Load(bundleName, fileName, std::move(complete), isSync);
}
