/*
 * Carries one bundle from its pending open, through reference counting, to its unload. CheckLoaded
 * returns false until the wait has ended, then takes over the result; Release stamps the time when
 * the count reaches zero, and TryUnload measures its delay from that stamp. Unloading releases the
 * dependencies, which starts their own delays if nobody else holds them.
 */
#include "assets/LoadedBundle.h"

#include "engine/runtime/Time.h"
#include "engine/scene/Object.h"

namespace Kalvora {

namespace {
// Counts from 1, so 0 never matches a record.
uint64_t NextGeneration() {
    static uint64_t next = 0; // main thread only
    return ++next;
}
} // namespace

LoadedBundle::LoadedBundle(BundlePtr bundle, std::string name)
    : name_(std::move(name)), bundle_(std::move(bundle)), generation_(NextGeneration()) {}

LoadedBundle::LoadedBundle(std::shared_ptr<WaitLoadBundle> wait, std::string name)
    : wait_(std::move(wait)), name_(std::move(name)), generation_(NextGeneration()) {}

LoadedBundle::LoadedBundle(std::string name) : name_(std::move(name)), generation_(NextGeneration()) {}

BundlePtr LoadedBundle::Bundle() const {
    return engine::IsAlive(bundle_.get()) ? bundle_ : nullptr;
}

bool LoadedBundle::CheckLoaded() {
    if (!wait_) return false;
    const std::shared_ptr<BundleTask>& task = wait_->Task();
    if (task && task->OpensNothing()) {
        // Marked download-only (a shutdown): the download goes on into the cache, but no
        // bundle will ever come for this record.
        error_ = "Load bundle " + name_ + " was cancelled.";
        return true;
    }
    if (wait_->keepWaiting()) return false;
    if (engine::NString error = wait_->Error())
        error_ = std::move(error);
    else
        bundle_ = wait_->Bundle();
    if (unloadOnOpen_ && bundle_) {
        bundle_->Unload(true);
        bundle_.reset();
    }
    return true;
}

void LoadedBundle::Retain() {
    if (gone_) return;
    ++refCount_;
}

void LoadedBundle::Release() {
    if (gone_ || refCount_ <= 0) return;
    // With a last release at 10.0, TryUnload refuses until 11.0. A Retain in between blocks it,
    // and the next drop to zero starts the delay afresh.
    if (--refCount_ <= 0) releaseTime_ = engine::Time::time();
}

void LoadedBundle::Unload(bool unloadAllObjects) {
    if (gone_) return;
    if (BundlePtr open = Bundle()) open->Unload(unloadAllObjects);
    if (loading_) unloadOnOpen_ = true;
    for (const LoadedBundlePtr& dep : dependencies_)
        if (dep) dep->Release();
    // Later calls return at the top, so the dependencies are released only once.
    gone_ = true;
}

bool LoadedBundle::TryUnload() {
    if (refCount_ > 0 || engine::Time::time() < releaseTime_ + UnloadDelay) return false;
    Unload(true);
    return true;
}

} // namespace Kalvora
