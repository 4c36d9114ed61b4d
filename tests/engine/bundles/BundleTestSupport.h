#pragma once
// A temporary content folder, a small content set and the builder run over it.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/ContentBuilder.h"
#include "engine/scene/Component.h"
#include "support/EngineFixture.h"

namespace kalvora::test {

// A component with an asset field, so that templates can refer to another bundle's asset.
class IconHolder : public engine::Behaviour {
  public:
    std::shared_ptr<engine::Texture2D> icon;
    static void DeclareFields(engine::FieldList<IconHolder>& f);
};

class BundleFixture : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path root() const { return root_; }
    std::string content(const std::string& rel = "") const { return (root_ / "content" / rel).string(); }
    std::string package(const std::string& rel = "") const { return (root_ / "package" / rel).string(); }
    std::string server(const std::string& rel = "") const { return (root_ / "server" / rel).string(); }

    void WriteContent(const std::string& rel, const std::string& text);
    void WriteContent(const std::string& rel, const std::vector<uint8_t>& bytes);
    // Builds with this description (JSON text) over the content folder.
    engine::ContentBuildResult Build(const std::string& description);
    // The standard set: "common" (a texture, a sprite and a material of it, a shader, a text), "ui/login" (a
    // template using the common texture), "scenes/town" (a scene), scripts into "luajit/game".
    void WriteStandardContent();
    static const char* StandardDescription();
    std::string ReadFile(const std::string& path) const;
    // The packed file of a built bundle.
    std::string PackedFile(const engine::ContentBuildResult& r, const std::string& bundle) const;

  private:
    std::filesystem::path root_;
};

} // namespace kalvora::test
