#pragma once
// The camera pass: the render-phase step after the canvas update. Each active and enabled
// camera, in depth order (equal depths in the order they were enabled), first calls the
// pre-cull handlers on its object in component order, then culls (renderers enabled, on an
// active object, on a layer of the culling mask), then takes its render step (recorded with
// the culled renderers and the target; nothing is drawn), then the image hooks on its object run in component
// order with the rendered image as the source and the camera's destination (its target texture, else the
// screen). A hook copies the image with ImageHooks::Blit, with or without a material, and the copy is
// recorded. A camera with no hook goes straight to its destination.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/MaterialPropertyBlock.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/scene/Object.h"

namespace engine {

class Camera;
class GameObject;
class Mesh;
class Renderer;
class RenderTexture;

// An image of the pass: a camera's rendered image, or (no camera) the screen.
struct RenderImage {
    const Camera* camera = nullptr;
    int width = 0, height = 0;
    // "<camera object> image" or "screen" (a render texture: its name).
    std::string Name() const;

    // A render texture as an image (a temporary or a camera's target).
    const RenderTexture* texture = nullptr;
    static RenderImage Of(const RenderTexture& texture);
    // Depth bits and format: the texture's; a camera image or the screen has 24 and Default.
    int depth() const;
    RenderTextureFormat format() const;
};

// A component beside a camera that receives each image it renders.
class IImageHook {
  public:
    virtual ~IImageHook() = default;
    virtual void OnRenderImage(const RenderImage& source, const RenderImage& destination) = 0;
};

// A component beside a camera called before each cull of that camera.
class IPreCullHandler {
  public:
    virtual ~IPreCullHandler() = default;
    virtual void OnPreCull() = 0;
};

// Components beside a camera called just before its draw is recorded, and after it (the
// latter whenever the pre-cull step ran, even when a step between failed).
class IPreRenderHandler {
  public:
    virtual ~IPreRenderHandler() = default;
    virtual void OnPreRender() = 0;
};
class IPostRenderHandler {
  public:
    virtual ~IPostRenderHandler() = default;
    virtual void OnPostRender() = 0;
};

struct ImageCopy {
    int frame = 0;
    std::string camera;
    std::string source, destination;
    Ref<Material> material; // null: copied unchanged
    std::string materialName;

    // What a blit saw at its time: the pass drawn (-1: every pass), both images' sizes, and
    // the material's keywords and values (a material drawn twice in a frame shows each).
    struct Surface {
        int width = 0, height = 0, depth = 0;
        RenderTextureFormat format = RenderTextureFormat::Default;
        const RenderTexture* texture = nullptr; // null: a camera image or the screen
    };
    int pass = -1;
    Surface from, to;
    std::vector<std::string> keywords;
    std::vector<MaterialValue> values;
    // The value named `property` at the time, or null when it was not set.
    const MaterialValue* Value(const std::string& property) const;
};

// One material of a recorded draw, as it was at the time.
struct MaterialDraw {
    Ref<Material> material;
    std::string name;
    int renderQueue = 0;
    std::vector<std::string> keywords;
};

// One renderer of a camera's draw: the object, its materials and its property block.
struct RendererDraw {
    Ref<Renderer> renderer;
    Ref<GameObject> object;
    std::shared_ptr<const std::vector<std::shared_ptr<Material>>> list; // the list object drawn with
    std::vector<MaterialDraw> materials;                                // empty slots: no material
    MaterialPropertyBlock block;
};

// A mesh submitted for this frame without a renderer (Graphics::DrawMesh).
struct MeshDraw {
    std::shared_ptr<Mesh> mesh;
    Matrix4x4 matrix;
    Ref<Material> material;
    int layer = 0;
    Ref<Camera> camera; // empty: every camera
    int subMeshIndex = 0;
    MaterialPropertyBlock block;
    bool castShadows = true, receiveShadows = true;
};

class Graphics {
  public:
    // Submits a mesh for the cameras that render this frame (or only `camera`); the
    // submissions are dropped after the frame's camera pass.
    static void DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& matrix, Material* material, int layer,
                         Camera* camera = nullptr, int subMeshIndex = 0,
                         const MaterialPropertyBlock* block = nullptr, bool castShadows = true,
                         bool receiveShadows = true);
    static const std::vector<MeshDraw>& pending();
};

// The lighting environment at the time of a camera's draw.
struct EnvironmentRecord {
    Ref<Material> skybox;
    int ambientMode = 0;
    float ambientIntensity = 0;
    Color ambientLight, ambientEquatorColor, ambientGroundColor;
    int reflectionMode = 0;
    float reflectionIntensity = 0;
    bool fog = false;
    Color fogColor;
    int fogMode = 0;
    float fogStart = 0, fogEnd = 0;
};

struct CameraRender {
    int frame = 0;
    Ref<Camera> camera;
    float depth = 0;
    Ref<RenderTexture> target;            // empty: the screen
    std::vector<Ref<Renderer>> renderers; // what the camera would draw, in cull order
    int cullingMask = -1;
    Matrix4x4 worldToCamera, projection;
    std::vector<std::string> globalKeywords; // global shader keywords at the time
    std::vector<RendererDraw> draws;         // per drawn renderer, in cull order
    std::vector<MeshDraw> meshes;            // this frame's submissions for this camera
    EnvironmentRecord environment;
    int pixelLightCount = 0;
    bool invertCulling = false;
    // Global shader colours and vectors at the time, by property id in first-set order.
    std::vector<std::pair<int, Vector4>> globalColors, globalVectors;
};

class ImageHooks {
  public:
    // Records a copy of source to destination, through the material when one is given.
    static void Blit(const RenderImage& source, const RenderImage& destination, Material* material = nullptr);
    // The same through one pass of the material.
    static void Blit(const RenderImage& source, const RenderImage& destination, Material* material, int pass);
};

class CameraPass {
  public:
    // Installs the pass in the current world's render phase (cameras do it when enabled).
    static void Ensure();
    static void Run();
    // One camera's sequence (pre-cull, cull, will-render, pre-render, record, post-render,
    // image hooks); Camera::Render calls it.
    static void RenderCamera(Camera& camera);
    // The renderers `camera` sees now, appended to `out` in the order they woke.
    static void Cull(const Camera& camera, std::vector<Ref<Renderer>>& out);
    // What the pass recorded, oldest first: the last frame's renders (every frame's while
    // history is kept); tests clear it. The storage of a frame is reused by the next one, so
    // an unchanged frame records without allocating.
    static std::span<const CameraRender> renders();
    static void SetKeepHistory(bool keep);
    static bool keepHistory();
    // The copies since the last ClearRecords; their storage is reused after it.
    static std::span<const ImageCopy> copies();
    static void ClearRecords();
    // Flips the winding of what is drawn from now on (recorded with each draw).
    static bool invertCulling;
};

} // namespace engine
