#pragma once
// The engine's immediate-mode GUI, headless. Components derived from GuiBehaviour get OnGUI
// once per GUI event of a frame, in the render phase after the camera pass: a layout pass,
// then one pass per input event of the frame (mouse down, drag, up, the GUI key event), then a
// repaint pass (docs/frame-order.md). Controls answer by pass: a button, toolbar cell or
// toggle acts in the pass of a release over the control that was pressed; a slider follows a
// press or drag on it; a text field takes typed keys while it has the keyboard focus.
//
// Coordinates are GUI pixels, origin top left, y down, under GUI::matrix; the mouse is read
// from engine::Input (pixels from the bottom left). Each repaint pass is recorded (GuiRecord)
// for tests and dumps; nothing is drawn.
//
// Layout calls (GUILayout) are measured in the layout pass and placed when each area ends;
// later passes of the frame replay the same calls and read the placed rectangles. A pass that
// makes different calls than its layout pass gets empty rectangles for the extra ones.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

enum class ImagePosition { ImageLeft = 0, ImageAbove = 1, ImageOnly = 2, TextOnly = 3 };

struct GUIStyleState {
    std::shared_ptr<Texture2D> background;
    Color textColor = Color::black;
};

// The six states, in this order, name a record's state.
enum class GuiState { Normal = 0, Hover = 1, Active = 2, OnNormal = 3, OnHover = 4, OnActive = 5 };
const char* GuiStateName(GuiState state);

class GUIStyle {
  public:
    GUIStyle() = default;
    GUIStyle(const GUIStyle&) = default; // a copy: the states share the textures
    GUIStyle& operator=(const GUIStyle&) = default;

    std::string name;
    GUIStyleState normal, hover, active, onNormal, onHover, onActive;
    RectOffset border, margin, padding;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 0; // 0: the default size
    float fixedWidth = 0, fixedHeight = 0;
    bool stretchWidth = false, stretchHeight = false;
    bool wordWrap = false, richText = true;
    ImagePosition imagePosition = ImagePosition::ImageLeft;
    Vector2 contentOffset;

    const GUIStyleState& State(GuiState state) const;
    // Size of the content with padding, as a label of it would take (no fixed size applied).
    Vector2 CalcSize(std::string_view text, const Texture* image = nullptr) const;

    static const GUIStyle& none(); // an empty style
};

struct GUISkin {
    GUIStyle window, box, label, button, horizontalSlider, horizontalSliderThumb, textArea, textField, toggle;
    static std::shared_ptr<GUISkin> CreateDefault();
};

enum class GuiEventKind {
    Layout = 0,
    MouseDown = 1,
    MouseDrag = 2,
    MouseUp = 3,
    KeyDown = 4,
    KeyUp = 5,
    Repaint = 6
};
const char* GuiEventKindName(GuiEventKind type);

struct GuiEvent {
    GuiEventKind type = GuiEventKind::Layout;
    Vector2 mousePosition; // GUI pixels of the screen (before the matrix)
    Vector2 delta;         // drags: movement since the last pointer event
    int keyCode = 0;       // key events: the engine KeyCode value
    bool used = false;
    void Use() { used = true; }
    // The event of the running pass; null outside GUI passes.
    static const GuiEvent* current();
};

// One drawn element of a repaint pass.
enum class GuiRecordKind {
    Label,
    Box,
    Button,
    Toggle,
    ToolbarCell,
    Slider,
    SliderThumb,
    TextField,
    Texture,
    Window
};
const char* GuiRecordKindName(GuiRecordKind kind);
struct GuiRecord {
    GuiRecordKind kind = GuiRecordKind::Label;
    Rect rect; // screen pixels after the matrix
    std::string style;
    GuiState state = GuiState::Normal;
    std::string text;
    const Texture* texture = nullptr; // the image, or the state's background
    Color tint = Color::white;
    int controlId = 0; // 0 for passive elements
    int ownerId = 0;   // instance id of the component whose pass drew it
};

// A component with an OnGUI hook.
class GuiBehaviour : public Behaviour {
  public:
    GuiBehaviour();
    ~GuiBehaviour() override;
    virtual void OnGUI() {}
};

class GUI {
  public:
    static Color color; // tint of everything drawn
    static Matrix4x4 matrix;
    static std::shared_ptr<GUISkin> skin();
    static void SetSkin(std::shared_ptr<GUISkin> skin); // null: the default skin

    static void Label(const Rect& r, std::string_view text, const GUIStyle& style);
    static void Label(const Rect& r, std::string_view text);
    static void Box(const Rect& r, std::string_view text, const GUIStyle& style);
    static bool Button(const Rect& r, std::string_view text, const GUIStyle& style);
    static bool Button(const Rect& r, std::string_view text);
    static float HorizontalSlider(const Rect& r, float value, float min, float max, const GUIStyle& slider,
                                  const GUIStyle& thumb);
    // Stretched over the rectangle, tinted by GUI::color, alpha-blended.
    static void DrawTexture(const Rect& r, const Texture* texture);

    // --- the frame's passes (the GUI service runs them; tests may too) ---
    static void RunFrame();
    // The records of the last repaint pass.
    static const std::vector<GuiRecord>& recording();
    static std::string DumpRecording();
    // Measures with the default font (rich-text tags count as their content).
    static Vector2 MeasureText(std::string_view text, int fontSize, FontStyle style, bool richText);
    static void ResetState(); // focus, pressed control, skin (tests)
};

using GUILayoutOptionKind = int;
struct GUILayoutOption {
    enum Kind : int { Width, Height, ExpandWidth, ExpandHeight } kind;
    float value;
};
namespace GUILayoutOptions {
inline GUILayoutOption Width(float w) {
    return {GUILayoutOption::Width, w};
}
inline GUILayoutOption Height(float h) {
    return {GUILayoutOption::Height, h};
}
inline GUILayoutOption ExpandWidth(bool e) {
    return {GUILayoutOption::ExpandWidth, e ? 1.0f : 0.0f};
}
} // namespace GUILayoutOptions
using GuiOptions = std::initializer_list<GUILayoutOption>;

class GUILayout {
  public:
    static void BeginArea(const Rect& r, const GUIStyle& style);
    static void EndArea();
    static void BeginHorizontal(const GUIStyle& style, GuiOptions options = {});
    static void BeginHorizontal(GuiOptions options = {});
    static void EndHorizontal();
    static void BeginVertical(const GUIStyle& style, GuiOptions options = {});
    static void BeginVertical(GuiOptions options = {});
    static void EndVertical();
    static Vector2 BeginScrollView(Vector2 scroll, const GUIStyle& style);
    static void EndScrollView();
    static void Space(float pixels);
    static void FlexibleSpace();

    static void Label(std::string_view text, const GUIStyle& style, GuiOptions options = {});
    static void Label(std::string_view text, GuiOptions options = {});
    static void Label(const Texture* image, const GUIStyle& style, GuiOptions options = {});
    static bool Button(std::string_view text, const GUIStyle& style, GuiOptions options = {});
    static bool Button(const Texture* image, const GUIStyle& style, GuiOptions options = {});
    // Cells are the texts, or the images when texts is empty; returns the selected cell.
    static int Toolbar(int selected, const std::vector<std::string>& texts, const GUIStyle& style,
                       GuiOptions options = {});
    static int Toolbar(int selected, const std::vector<const Texture*>& images, const GUIStyle& style,
                       GuiOptions options = {});
    static float HorizontalSlider(float value, float min, float max, const GUIStyle& slider,
                                  const GUIStyle& thumb, GuiOptions options = {});
    static std::string TextField(const std::string& text, const GUIStyle& style, GuiOptions options = {});
    static bool Toggle(bool value, std::string_view text, const GUIStyle& style, GuiOptions options = {});
};

// Drives pointer input through engine::Input's injection: each call steps the world frames
// with the given frame time so that the press and the release land in separate frames.
class GuiDriver {
  public:
    explicit GuiDriver(float frameTime = 1.0f / 60.0f) : dt_(frameTime) {}
    // Press at a GUI point (top-left origin, screen pixels), then release there.
    void Click(Vector2 guiPoint);
    // Press at from, move to to, release there.
    void Drag(Vector2 from, Vector2 to);
    // Clicks the centre of the first record of that kind whose text is `text` (false if none).
    bool ClickText(std::string_view text, GuiRecordKind kind = GuiRecordKind::Button);
    void Frame();

  private:
    static Vector2 ToScreen(Vector2 gui);
    float dt_;
};

} // namespace engine
