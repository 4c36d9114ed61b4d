#pragma once
// Cut-scene control over the engine's timeline director.
// - CGController puts live actors into a cut-scene in place of the placeholders bound to its
//   animation tracks, mutes tracks by name, plays, pauses, stops and skips, and hands the
//   actors back on the end: any departure from the playing state counts as the end, Pause
//   included. Outputs of other kinds of track have no binding key: AddActor skips them and
//   they do not count as a match.
// - CGNext plays the next director when the current one holds at its end.
// - CGCameraFog replaces the scene's fog colour, mode and distances while enabled.
// Actors are held by handle; one destroyed before the restore is skipped.
#include <string>
#include <vector>

#include "core/KeyedDelegate.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/data/Field.h"
#include "engine/math/Color.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

class CGController : public engine::Behaviour {
  public:
    using Callback = Kalvora::KeyedDelegate<void()>;

    engine::Ref<engine::Button> skinBtn;

    bool AddActor(engine::GameObject* newActor, const std::string& trackName);
    void SetTrackMute(const std::string& trackName, bool isMute);
    // Empty clears it.
    void SetPlayEndCallback(Callback endCallback) { endCallback_ = std::move(endCallback); }
    void Play();
    void Pause();
    void Stop();
    void Skip();

    engine::PlayableDirector* director() const { return director_.get(); }
    const std::vector<engine::Ref<engine::GameObject>>& newActorList() const { return newActorList_; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    static void DeclareFields(engine::FieldList<CGController>& f);

  private:
    void EndHandling();
    void RestoreActors();

    engine::Ref<engine::PlayableDirector> director_;
    Callback endCallback_;
    std::vector<engine::Ref<engine::GameObject>> newActorList_;
    bool lasIsPlaying_ = false;
    int skipListener_ = -1;
};

class CGNext : public engine::Behaviour {
  public:
    using Callback = Kalvora::KeyedDelegate<void()>;

    engine::Ref<engine::PlayableDirector> current;
    engine::Ref<engine::PlayableDirector> next;

    void SetNextCallback(Callback nextCallback) { nextCallback_ = std::move(nextCallback); }

    void Update() override;
    static void DeclareFields(engine::FieldList<CGNext>& f);

  private:
    Callback nextCallback_;
};

class CGCameraFog : public engine::Behaviour {
  public:
    engine::Color color;
    engine::FogMode mode = engine::FogMode::Linear;
    float start = 0;
    float end = 0;

    void OnEnable() override;
    void OnDisable() override;
    static void DeclareFields(engine::FieldList<CGCameraFog>& f);

  private:
    engine::Color oldColor_;
    engine::FogMode oldFogMode_ = engine::FogMode::Linear;
    float oldStart_ = 0, oldEnd_ = 0;
};
