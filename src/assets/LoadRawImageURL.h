#pragma once
// Shows a picture from a local file path or a URL in the raw image on its object. Texts with
// "://" download (the newest text wins), any other text is read as a file path. The textures
// it makes are its own: destroyed when replaced and when the component goes.
#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/data/Field.h"
#include "engine/runtime/Coroutine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace Kalvora {

class LoadRawImageURL : public engine::Behaviour {
  public:
    const std::string& URL() const { return url; }
    // An equal text does nothing; a new non-empty text loads now. A missing or unreadable
    // local file raises IOException to the caller.
    void SetURL(const std::string& value);
    bool AutoFitNativeSize() const { return autoFitNativeSize; }
    void SetAutoFitNativeSize(bool v) { autoFitNativeSize = v; }
    bool AutoUpdateAspectRatio() const { return autoUpdateAspectRatio; }
    void SetAutoUpdateAspectRatio(bool v) { autoUpdateAspectRatio = v; }
    bool AutoDisable() const { return autoDisable; }
    void SetAutoDisable(bool v) { autoDisable = v; }

    static void DeclareFields(engine::FieldList<LoadRawImageURL>& f);

    std::string url;
    bool autoFitNativeSize = false;
    bool autoUpdateAspectRatio = false;
    bool autoDisable = true;

    // Inspection: the texture this component made and shows (null when none).
    const std::shared_ptr<engine::Texture2D>& MadeTexture() const { return made_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void Load(const std::string& text);
    void Show(std::shared_ptr<engine::Texture2D> texture);
    void ShowNone();
    void DropMade();
    static engine::Routine Download(engine::Ref<LoadRawImageURL> self, std::string address);

    engine::Ref<engine::RawImage> rawImage;
    std::shared_ptr<engine::Texture2D> made_;
};

} // namespace Kalvora
