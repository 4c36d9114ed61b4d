#include "engine/audio/AudioListener.h"

#include "engine/data/Type.h"
#include "engine/scene/Transform.h"

KALVORA_TYPE(engine::AudioListener, "engine", engine::Behaviour);

namespace engine {

void AudioListener::DeclareFields(FieldList<AudioListener>&) {}

Vector3 AudioListener::position() const {
    return transform()->position();
}

void AudioListener::SetPosition(const Vector3& world) {
    ++positionWrites_;
    transform()->SetPosition(world);
}

} // namespace engine
