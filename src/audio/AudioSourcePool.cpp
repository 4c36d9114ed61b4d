/*
 * Recycles audio sources through a last-in, first-out stack, so a finished sound's scene object
 * serves a later one. Get takes from the stack or creates, and Release puts back. Neither resets
 * volume, loop or position, so these carry over from the last use until the caller sets them.
 */
#include "audio/AudioSourcePool.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Kalvora {

AudioSourcePool::AudioSourcePool(engine::Transform* activeParent, engine::Transform* freeParent)
    : activeParent_(activeParent), freeParent_(freeParent) {}

engine::AudioSource* AudioSourcePool::Get(const std::string& name) {
    engine::AudioSource* source = nullptr;
    // A free source destroyed from outside is skipped, never handed out.
    while (!source && !freeSources_.empty()) {
        source = freeSources_.back().get();
        freeSources_.pop_back();
    }
    if (source) {
        source->gameObject()->SetName(name);
    } else {
        auto* object = engine::GameObject::Create(name);
        source = object->AddComponent<engine::AudioSource>();
        ++created_;
    }
    source->transform()->SetParent(activeParent_.get(), true);
    source->gameObject()->SetActive(true);
    return source;
}

void AudioSourcePool::Release(engine::AudioSource* source) {
    if (!source || source->IsDestroyed()) return;
    auto* object = source->gameObject();
    object->SetName("Free Audio Source");
    source->transform()->SetParent(freeParent_.get(), true);
    // Clip and mixer group are cleared so that an idle source holds on to neither.
    source->SetClip(nullptr);
    source->SetOutputAudioMixerGroup(nullptr);
    object->SetActive(false);
    freeSources_.emplace_back(source);
}

} // namespace Kalvora
