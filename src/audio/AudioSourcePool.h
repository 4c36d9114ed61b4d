#pragma once
// The audio manager's stack of reusable audio sources, each on a scene object of its own.
// Sources in use sit under the active parent named after their item; free ones sit inactive
// under the free parent as "Free Audio Source". It never destroys a source and never shrinks.
// Main thread only.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Transform.h"

namespace Kalvora {

class AudioSourcePool {
  public:
    AudioSourcePool(engine::Transform* activeParent, engine::Transform* freeParent);

    // A free source (the last released) renamed to `name`, or a new one; active under the
    // active parent.
    engine::AudioSource* Get(const std::string& name);
    void Release(engine::AudioSource* source);

    size_t freeCount() const { return freeSources_.size(); }
    // Scene objects this pool has made.
    size_t created() const { return created_; }

  private:
    engine::Ref<engine::Transform> activeParent_;
    engine::Ref<engine::Transform> freeParent_;
    std::vector<engine::Ref<engine::AudioSource>> freeSources_;
    size_t created_ = 0;
};

} // namespace Kalvora
