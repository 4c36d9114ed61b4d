#pragma once
// The voice handles of the audio manager. Only what the manager's voice list needs today;
// the voices themselves (and the rest of both interfaces) come with the audio subsystem.
namespace Kalvora {

// The handle a play operation hands back.
class IAudioPlayer {
  public:
    virtual ~IAudioPlayer() = default;
    virtual bool IsPlaying() const = 0;
    // Starts the voice's fade-out, or ends it at once when it has none.
    virtual void Stop() = 0;
};

// The manager's own view of a voice.
class IAudioController : public IAudioPlayer {
  public:
    // Seconds left of the clip: its length minus the time already played.
    virtual float LeftTime() const = 0;
    // Once per frame while the voice plays.
    virtual void Update() = 0;
    // Once, when the manager retires the voice (it gives its audio source back).
    virtual void FinshAudio() = 0;
};

} // namespace Kalvora
