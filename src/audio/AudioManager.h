#pragma once
// The one entry point through which the system plays sounds: a persistent component
// singleton that keeps every voice it started, updates them once per frame and retires
// those that stopped.
//
// Present so far: the singleton, the voice list, its per-frame walk, StopAll and the stop on
// destruction. The rest of the manager (the audio source pool, Play and PlayAndForget) comes
// with the audio subsystem.
//
// Main thread only.
#include <cstddef>
#include <memory>
#include <vector>

#include "audio/AudioVoice.h"
#include "core/ComponentSingleton.h"

namespace Kalvora {

class AudioManager final : public ComponentSingleton<AudioManager> {
  public:
    // With an instance: Stop on every voice, in start order. Voices leave the list at the
    // following updates once they no longer play (at once for voices without a fade-out,
    // after their fade otherwise). Without an instance: nothing, and none is created.
    static void StopAll();

    // Appends a started voice to the instance's list (the play operations' last step). A
    // null voice is ignored. Without an instance: nothing.
    static void AddVoice(std::shared_ptr<IAudioController> voice);
    // The voices of the instance (0 without one).
    static std::size_t VoiceCount();

  protected:
    // Walks the voices in order: a playing voice is updated, any other is retired
    // (FinshAudio) and dropped. Voices added during the walk wait for the next frame.
    void Update() override;
    // Stops every voice (without retiring them), then clears the singleton.
    void OnDestroy() override;

  private:
    void StopVoices();
    std::vector<std::shared_ptr<IAudioController>> voices_;
};

} // namespace Kalvora
