/*
 * Records each combine request in one process-wide list, which grows until ClearCalls empties it.
 */
#include "engine/render/StaticBatching.h"

#include "engine/scene/GameObject.h"

namespace engine {

namespace {
std::vector<StaticBatchingUtility::Call>& Calls() {
    static std::vector<StaticBatchingUtility::Call> calls;
    return calls;
}
} // namespace

void StaticBatchingUtility::Combine(const std::vector<GameObject*>& objects, GameObject* root) {
    Call call;
    call.root = Ref<GameObject>(root);
    for (GameObject* go : objects)
        call.objects.emplace_back(go);
    Calls().push_back(std::move(call));
}

// Returns the live list, so later Combine calls show up in it; copy it to keep a snapshot.
const std::vector<StaticBatchingUtility::Call>& StaticBatchingUtility::calls() {
    return Calls();
}

void StaticBatchingUtility::ClearCalls() {
    Calls().clear();
}

} // namespace engine
