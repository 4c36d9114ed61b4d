/*
 * Swaps live objects into a timeline's bindings and undoes the swap when playback ends. AddActor
 * rebinds outputs and lists the actor; Update polls the director and treats the change from
 * playing to not playing as the end. Natural end and Skip both go through EndHandling, which
 * restores the actors and then runs the callback once, while Stop restores them and drops the
 * callback uncalled. The other two components stand alone: one chains two directors, the other
 * saves and restores global fog settings.
 */
#include "actors/CGController.h"

#include <cmath>

#include "actors/FollowComponents.h"
#include "engine/anim/Animator.h"
#include "engine/data/Type.h"
#include "engine/support/Console.h"

KALVORA_TYPE(CGController, "", engine::Behaviour);
KALVORA_TYPE(CGNext, "", engine::Behaviour);
KALVORA_TYPE(CGCameraFog, "", engine::Behaviour);

using engine::GameObject;
using engine::PlayableDirector;
using engine::PlayState;
using engine::RenderSettings;

// ---- CGController

void CGController::DeclareFields(engine::FieldList<CGController>& f) {
    f.Add("skinBtn", &CGController::skinBtn);
}

void CGController::Awake() {
    director_ = GetComponentInChildren<PlayableDirector>(false);
    if (engine::Button* button = skinBtn.get()) {
        // The listener captures a handle and not the raw pointer, so a click arriving after this
        // component is gone does nothing.
        engine::Ref<CGController> self(this);
        skipListener_ = button->onClick.AddListener([self] {
            if (CGController* me = self.get()) me->Skip();
        });
    }
}

void CGController::OnDestroy() {
    // A negative id means Awake registered no listener.
    if (engine::Button* button = skinBtn.get(); button && skipListener_ >= 0)
        button->onClick.RemoveListener(skipListener_);
}

// Returns true when at least one output with this name and a binding key was found. Several
// outputs may share the name; each is rebound, but the actor is listed once per call.
bool CGController::AddActor(GameObject* newActor, const std::string& trackName) {
    PlayableDirector* d = director_.get();
    if (!engine::IsAlive(newActor) || !d || !d->playableAsset) return false;
    if (!newActor->GetComponent<engine::Animator>()) newActor->AddComponent<engine::Animator>();
    bool matched = false;
    for (const auto& output : d->playableAsset->outputs) {
        if (output.streamName != trackName) continue;
        const engine::TrackAsset* key = output.Key();
        if (!key) continue; // no key to bind under
        matched = true;
        // The test against newActor matters when the same actor is added twice: it is then its own
        // placeholder and must not be hidden.
        if (auto* placeholder = dynamic_cast<GameObject*>(d->GetGenericBinding(key));
            placeholder && placeholder != newActor) {
            const auto* from = placeholder->GetComponent<AttachTransform>();
            // The actor inherits the placeholder's follow target and offset unless it already
            // follows something.
            if (from && !newActor->GetComponent<AttachTransform>()) {
                auto* to = newActor->AddComponent<AttachTransform>();
                to->target = from->target;
                to->offset = from->offset;
            }
            placeholder->SetActive(false);
            newActor->SetActive(true);
        }
        d->SetGenericBinding(key, newActor);
    }
    if (matched) newActorList_.emplace_back(newActor);
    return matched;
}

// Visits nested tracks as well, and changes every track that bears the name.
void CGController::SetTrackMute(const std::string& trackName, bool isMute) {
    PlayableDirector* d = director_.get();
    if (!d || !d->playableAsset) return;
    for (const auto& output : d->playableAsset->outputs)
        if (output.sourceObject)
            output.sourceObject->VisitDepthFirst([&](engine::TrackAsset& track) {
                if (track.name == trackName) track.muted = isMute;
            });
}

void CGController::Play() {
    if (PlayableDirector* d = director_.get()) d->Play();
}

void CGController::Pause() {
    if (PlayableDirector* d = director_.get()) d->Pause();
}

void CGController::Stop() {
    PlayableDirector* d = director_.get();
    if (!d) return;
    d->Stop();
    RestoreActors();
    // Cleared without being called. Update may still notice the end on its next run, but finds the
    // actor list and the callback already empty unless they were filled again.
    endCallback_ = {};
}

void CGController::Skip() {
    PlayableDirector* d = director_.get();
    if (!d || d->state() != PlayState::Playing) return;
    d->Stop();
    EndHandling();
}

void CGController::RestoreActors() {
    // The list is emptied before the loop, so an actor added while another is being activated
    // cannot disturb the iteration.
    auto actors = std::move(newActorList_);
    newActorList_.clear();
    for (auto& actor : actors) {
        GameObject* go = actor.get();
        if (!go) continue;
        go->SetActive(true);
        if (auto* attach = go->GetComponent<AttachTransform>()) engine::Object::Destroy(attach);
    }
}

void CGController::EndHandling() {
    RestoreActors();
    if (endCallback_.IsEmpty()) return;
    // Runs a copy, so a callback that sets a new one does not destroy the function being executed.
    Callback callback = endCallback_;
    callback();
    endCallback_ = {}; // one set during the call is dropped too
}

void CGController::Update() {
    PlayableDirector* d = director_.get();
    if (!d) return;
    // Sampled before EndHandling: if the callback restarts the director, the new run is picked up
    // on the next Update. One run gives one end, because lasIsPlaying_ is cleared before the
    // handling.
    const bool playing = d->state() == PlayState::Playing;
    if (lasIsPlaying_) {
        if (playing) return;
        lasIsPlaying_ = false;
        EndHandling();
    }
    if (playing) lasIsPlaying_ = true;
}

// ---- CGNext

void CGNext::DeclareFields(engine::FieldList<CGNext>& f) {
    f.Add("current", &CGNext::current).Add("next", &CGNext::next);
}

void CGNext::Update() {
    PlayableDirector* from = current.get();
    PlayableDirector* to = next.get();
    if (!from || !to || from->state() != PlayState::Playing) return;
    // The director must still be playing and resting at its end: 9.99995 of 10 passes, 9.999 does
    // not. Stopping it below then keeps later frames from repeating the handover.
    if (std::abs(from->time() - from->duration()) >= 0.0001) return;
    from->Stop();
    to->Play();
    if (!nextCallback_.IsEmpty()) {
        // Runs after the next director has started, once, from a copy for the same reason as in
        // EndHandling.
        Callback callback = nextCallback_;
        callback();
        nextCallback_ = {};
    }
    engine::Console::Log("Play: " + to->gameObject()->name(), to);
}

// ---- CGCameraFog

void CGCameraFog::DeclareFields(engine::FieldList<CGCameraFog>& f) {
    f.Add("color", &CGCameraFog::color)
        .Add("mode", &CGCameraFog::mode)
        .Add("start", &CGCameraFog::start)
        .Add("end", &CGCameraFog::end);
}

// The old values must be read before they are overwritten. The settings are global, so two of
// these enabled together have to be disabled in reverse order to get the original fog back.
// Changing the fields while enabled has no effect until the next enabling.
void CGCameraFog::OnEnable() {
    oldColor_ = RenderSettings::fogColor;
    oldFogMode_ = RenderSettings::fogMode;
    oldStart_ = RenderSettings::fogStartDistance;
    oldEnd_ = RenderSettings::fogEndDistance;
    RenderSettings::fogColor = color;
    RenderSettings::fogMode = mode;
    RenderSettings::fogStartDistance = start;
    RenderSettings::fogEndDistance = end;
}

void CGCameraFog::OnDisable() {
    RenderSettings::fogColor = oldColor_;
    RenderSettings::fogMode = oldFogMode_;
    RenderSettings::fogStartDistance = oldStart_;
    RenderSettings::fogEndDistance = oldEnd_;
}
