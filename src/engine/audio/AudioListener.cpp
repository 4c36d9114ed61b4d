/*
 * Tracks enabled listeners in one shared list that OnEnable appends to and OnDisable removes from,
 * so that FirstActive can pick one, while the position is read from and written to the object's
 * transform and not stored here.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/data/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

KALVORA_TYPE(engine::AudioListener, "engine", engine::Behaviour);

namespace engine {

namespace {
std::vector<AudioListener*>& Enabled() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}
} // namespace

AudioListener* AudioListener::FirstActive() {
    for (AudioListener* l : Enabled())
        if (!l->IsDestroyed() && l->isActiveAndEnabled() && l->gameObject()->scene()) return l;
    return nullptr;
}

void AudioListener::OnEnable() {
    Enabled().push_back(this);
}

void AudioListener::OnDisable() {
    auto& e = Enabled();
    e.erase(std::remove(e.begin(), e.end(), this), e.end());
}

void AudioListener::DeclareFields(FieldList<AudioListener>&) {}

Vector3 AudioListener::position() const {
    return transform()->position();
}

void AudioListener::SetPosition(const Vector3& world) {
    ++positionWrites_;
    transform()->SetPosition(world);
}

} // namespace engine
