#pragma once
// Static batching. Nothing is merged here: each combine call (its objects and root) is
// recorded in order, empty lists included, so tests can read what would be batched.
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class GameObject;

class StaticBatchingUtility {
  public:
    struct Call {
        std::vector<Ref<GameObject>> objects;
        Ref<GameObject> root;
    };
    static void Combine(const std::vector<GameObject*>& objects, GameObject* root);
    static const std::vector<Call>& calls();
    static void ClearCalls();
};

} // namespace engine
