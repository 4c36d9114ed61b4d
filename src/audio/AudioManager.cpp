#include "audio/AudioManager.h"

#include <iterator>

namespace Kalvora {

void AudioManager::StopAll() {
    if (!InstanceExisted()) return;
    Instance()->StopVoices();
}

void AudioManager::StopVoices() {
    // By index: a voice's Stop must not be able to invalidate the walk.
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        auto voice = voices_[i];
        voice->Stop();
    }
}

void AudioManager::AddVoice(std::shared_ptr<IAudioController> voice) {
    if (!voice || !InstanceExisted()) return;
    Instance()->voices_.push_back(std::move(voice));
}

std::size_t AudioManager::VoiceCount() {
    return InstanceExisted() ? Instance()->voices_.size() : 0;
}

void AudioManager::Update() {
    // One pass that keeps the order of the voices that stay. Whatever happens, the guard
    // closes the list up behind the walk: a voice whose Update raised stays, one whose
    // retirement raised is gone, and voices added during the walk are kept for next frame.
    struct CloseUp {
        std::vector<std::shared_ptr<IAudioController>>& list;
        std::size_t kept = 0, next = 0;
        ~CloseUp() {
            std::move(list.begin() + std::ptrdiff_t(next), list.end(), list.begin() + std::ptrdiff_t(kept));
            list.resize(kept + (list.size() - next));
        }
    } walk{voices_};
    const std::size_t walked = voices_.size();
    while (walk.next < walked) {
        const std::size_t i = walk.next;
        if (voices_[i]->IsPlaying()) {
            voices_[i]->Update();
            if (walk.kept != i) voices_[walk.kept] = std::move(voices_[i]);
            ++walk.kept;
            ++walk.next;
        } else {
            auto retired = std::move(voices_[i]);
            ++walk.next;
            retired->FinshAudio();
        }
    }
}

void AudioManager::OnDestroy() {
    StopVoices();
    ComponentSingleton<AudioManager>::OnDestroy();
}

} // namespace Kalvora
