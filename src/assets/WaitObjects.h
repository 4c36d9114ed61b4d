#pragma once
// The wait objects of the asset system: what every asynchronous asset operation hands its
// caller. A resumable task yields one (the engine polls keepWaiting once per frame); any
// main-thread code may poll it too. After it has finished, Error is null on success.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/http/WebRequest.h"
#include "engine/runtime/Coroutine.h"
#include "engine/scene/Object.h"
#include "engine/text/NString.h"

namespace Kalvora {

// Base of the bundle-level loads, which the asset manager also steps once per frame.
class WaitLoadAsset : public engine::CustomYieldInstruction {
  public:
    const engine::NString& Error() const { return error_; }

    // One step of the wait's own progress while it is in the asset manager's pending list:
    // true keeps it there, false takes it out for good.
    virtual bool UpdatePending() = 0;

    // Ends the wait for good with this error (the asset manager drops it unstepped).
    void Abandon(std::string error) {
        error_ = std::move(error);
        abandoned_ = true;
    }
    bool Abandoned() const { return abandoned_; }

  protected:
    WaitLoadAsset() = default;
    void SetError(engine::NString error) { error_ = std::move(error); }

  private:
    engine::NString error_;
    bool abandoned_ = false;
};

class WaitLoadObject : public WaitLoadAsset {
  public:
    // The loaded object, or null while there is none.
    virtual std::shared_ptr<engine::Object> GetObject() = 0;
    // Typed view: null when there is no object or it is of another type; never an error.
    template <class T> std::shared_ptr<T> GetObject() { return std::dynamic_pointer_cast<T>(GetObject()); }

  protected:
    WaitLoadObject() = default;
};

class WaitLoadLevel : public WaitLoadAsset {
  public:
    // The scene load's progress, 0 to 1.
    virtual float GetProgress() = 0;

  protected:
    WaitLoadLevel() = default;
};

// The wait over one pool entry. Entry gives Error() (a nullable or plain text),
// IsLoaded() (holds a live object) and Asset() (a shared_ptr<T>). The pools name their
// waits after this template (a prefab wait over PrefabCache, and so on).
template <class Entry, class T> class PoolEntryWait : public engine::CustomYieldInstruction {
  public:
    explicit PoolEntryWait(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}

    // Evaluated afresh at every poll; the error is tested first.
    bool keepWaiting() override {
        const auto& error = entry_->Error();
        if (HasText(error)) {
            error_ = engine::NString(Text(error));
            return false;
        }
        if (entry_->IsLoaded()) {
            loaded_ = entry_->Asset();
            return false;
        }
        return true;
    }
    const std::shared_ptr<T>& LoadedObject() const { return loaded_; }
    const engine::NString& Error() const { return error_; }
    const std::shared_ptr<Entry>& entry() const { return entry_; }

  private:
    static bool HasText(const engine::NString& text) { return !engine::IsNullOrEmpty(text); }
    static bool HasText(const std::string& text) { return !text.empty(); }
    static const std::string& Text(const engine::NString& text) { return *text; }
    static const std::string& Text(const std::string& text) { return text; }

    std::shared_ptr<Entry> entry_;
    std::shared_ptr<T> loaded_;
    engine::NString error_;
};

// What the file-information table ("file_info.txt": bundle sizes) offers its waits and the
// download check.
class IFileInfoTable {
  public:
    virtual ~IFileInfoTable() = default;
    virtual bool IsLoaded() const = 0;
    // Forget the fetch in flight.
    virtual void EndFetch() = 0;
    // True when the text was accepted (the table is then loaded).
    virtual bool ParseFileInfo(const std::string& text) = 0;
    // The listed size, 0 when the name is not listed.
    virtual int32_t GetSize(const std::string& name) const = 0;
};

class WaitLoadFileInfo : public engine::CustomYieldInstruction {
  public:
    // A table that is already loaded.
    explicit WaitLoadFileInfo(std::shared_ptr<IFileInfoTable> table) : table_(std::move(table)) {}
    // A fetch in flight.
    WaitLoadFileInfo(std::shared_ptr<IFileInfoTable> table, std::shared_ptr<engine::WebRequest> request,
                     engine::WebRequestAsyncOperation operation)
        : table_(std::move(table)), request_(std::move(request)), operation_(std::move(operation)) {}

    bool keepWaiting() override;
    const std::shared_ptr<IFileInfoTable>& FileInfo() const { return table_; }
    const engine::NString& Error() const { return error_; }

  private:
    std::shared_ptr<IFileInfoTable> table_;
    std::shared_ptr<engine::WebRequest> request_;
    engine::WebRequestAsyncOperation operation_;
    engine::NString error_;
    bool finished_ = false;
};

class BundleTask;

// The wait of one bundle update (a download into the cache that opens nothing).
class WaitUpdateAssetBundle : public engine::CustomYieldInstruction {
  public:
    // Nothing to download: finished at once.
    WaitUpdateAssetBundle() = default;
    explicit WaitUpdateAssetBundle(std::shared_ptr<BundleTask> task) : task_(std::move(task)) {}
    explicit WaitUpdateAssetBundle(std::string error) : error_(std::move(error)) {}

    int32_t BytesDownloaded() const;
    int32_t ContentLength() const { return 0; }
    float Progress() const;
    int32_t DownloadSpeed() const;
    // The own error when set, else the task's; null without a task.
    engine::NString Error() const;
    bool keepWaiting() override;
    const std::shared_ptr<BundleTask>& task() const { return task_; }

  private:
    std::shared_ptr<BundleTask> task_;
    engine::NString error_;
};

} // namespace Kalvora
