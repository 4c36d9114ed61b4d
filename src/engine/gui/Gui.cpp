/*
 * Runs an immediate-mode GUI. A render-phase step calls RunFrame, which runs the OnGUI of the
 * active GUI behaviours once per pass: a Layout pass, passes for the frame's mouse and key input,
 * then Repaint. GUILayout calls build a tree of entries in the Layout pass, and EndArea sizes it.
 * Later passes walk the same entries in call order, so OnGUI must make the same layout calls in
 * each pass of a frame. Controls share one state object holding the event, the hot and keyboard
 * controls and the recorded draws, which GuiDriver searches to simulate clicks.
 */
#include "engine/gui/Gui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "engine/assets/Font.h"
#include "engine/input/Input.h"
#include "engine/render/RenderPhase.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/KindCache.h"
#include "engine/support/Console.h"

namespace engine {

namespace {

constexpr int kDefaultFontSize = 14;
constexpr int kGuiStepOrder = 300; // after the camera pass

// Area, Horizontal, Vertical and Scroll can hold children. Measure and Place return early for the
// other three, which end a branch.
enum class EntryKind : uint8_t { Area, Horizontal, Vertical, Scroll, Leaf, Space, Flexible };

// A node of the layout tree. Links are indices into the owner's entry list, with -1 for none,
// because the list may move in memory as it grows. Entries lie in call order, which is what lets a
// replay pass find them with a simple cursor.
struct Entry {
    EntryKind kind = EntryKind::Leaf;
    int parent = -1, firstChild = -1, lastChild = -1, next = -1;
    float minW = 0, minH = 0;
    bool stretchW = false, stretchH = false;
    RectOffset margin, padding;
    Rect rect;
    float contentH = 0; // scroll views: height of their content
};

// Kept per behaviour from its Layout pass to the later passes, and emptied when the next Layout
// pass begins.
struct OwnerLayout {
    std::vector<Entry> entries;
};

// Names a control by its behaviour's instance id and its call number within OnGUI. NextId counts
// from 1, so the default {0, 0} never equals a real control and stands for none.
struct ControlKey {
    int owner = 0, id = 0;
    bool operator==(const ControlKey&) const = default;
};

struct MeasureKey {
    uint64_t hash;
    bool operator==(const MeasureKey&) const = default;
};
// The key already is a hash, so it is passed through unchanged.
struct MeasureHash {
    size_t operator()(const MeasureKey& k) const { return size_t(k.hash); }
};

struct GuiStateData {
    std::shared_ptr<GUISkin> skin, defaultSkin;
    GuiEvent event;
    bool inPass = false;
    int owner = 0;
    int nextControl = 0;
    // The hot control owns the mouse from press to release. The keyboard control receives key
    // presses until a press lands elsewhere.
    ControlKey hot, keyboard;
    Vector2 lastMouse;
    bool pressInView = false;
    // layout of the running owner
    std::unordered_map<int, OwnerLayout> layouts;
    // Points into layouts while a behaviour runs, and is null again once a pass ends.
    OwnerLayout* layout = nullptr;
    // Indices of the open groups, innermost last. A group that found no entry in a replay pass is
    // held as -1, so begin and end calls still pair up.
    std::vector<int> stack;
    int cursor = 0;
    bool mismatch = false;
    // BeginScrollView pushes one offset and one clip, and EndScrollView pops both. Areas push a
    // clip alone.
    std::vector<Vector2> scrollOffsets; // replay passes: offsets of the open scroll views
    std::vector<Rect> clips;
    // recording
    std::vector<GuiRecord> records;
    // records keeps its spare elements between frames, and this count marks the part in use.
    // publishedCount does the same for published.
    size_t recordCount = 0;
    std::vector<GuiRecord> published;
    size_t publishedCount = 0;
    std::vector<class GuiBehaviour*> behaviours;
    KindCache<class GuiBehaviour> kinds;
    int stepId = 0;
    TextGenerator generator;
    std::unordered_map<MeasureKey, Vector2, MeasureHash> measured;
};

// One state for the whole process, built at first use, so it exists no matter which static object
// asks for it first.
GuiStateData& S() {
    static GuiStateData s;
    return s;
}

// FNV-1a order: xor the byte in, then multiply. Reading the text as unsigned char keeps bytes from
// 0x80 up from being sign-extended into the upper bits.
uint64_t Fnv(std::string_view text, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// The right and bottom edges are excluded, so of two cells spanning 0 to 50 and 50 to 100, x = 50
// hits just the second. An empty rectangle contains no point, which is why controls given Rect()
// in the Layout pass can't be hit.
bool Contains(const Rect& r, Vector2 p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// Maps two opposite corners and sorts them, so a mirroring matrix still gives a positive size.
// With x scaled by -1, x = 10 and width 20 map to -10 and -30, giving x = -30 and width 20.
Rect ToScreen(const Rect& r) {
    Vector3 a = GUI::matrix.MultiplyPoint3x4(Vector3(r.x, r.y, 0));
    Vector3 b = GUI::matrix.MultiplyPoint3x4(Vector3(r.x + r.width, r.y + r.height, 0));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// Takes the pointer back through GUI::matrix into the space in which controls state their
// rectangles. At a scale of 2, a pointer at x = 100 is compared as x = 50.
Vector2 GuiMouse() {
    Vector3 p = GUI::matrix.inverse().MultiplyPoint3x4(
        Vector3(S().event.mousePosition.x, S().event.mousePosition.y, 0));
    return Vector2(p.x, p.y);
}

// Tests the innermost clip. Clips affect hit tests alone; Record stores rectangles uncut.
bool Clipped(Vector2 p) {
    auto& s = S();
    return !s.clips.empty() && !Contains(s.clips.back(), p);
}

bool MouseOver(const Rect& r) {
    Vector2 p = GuiMouse();
    return Contains(r, p) && !Clipped(p);
}

// Does nothing outside a Repaint pass, so controls can call it in every pass without adding
// duplicates.
void Record(GuiRecordKind kind, const Rect& r, const GUIStyle& style, GuiState state, std::string_view text,
            const Texture* texture, int controlId) {
    auto& s = S();
    if (!s.inPass || s.event.type != GuiEventKind::Repaint) return;
    // Grows the list just when no spare record is left. An old record is overwritten field by
    // field, so each field has to be set here or it would keep a value from an earlier frame.
    if (s.recordCount == s.records.size()) s.records.emplace_back();
    GuiRecord& rec = s.records[s.recordCount++];
    rec.kind = kind;
    rec.rect = ToScreen(r);
    rec.style.assign(style.name);
    rec.state = state;
    rec.text.assign(text);
    // An explicit texture wins over the background of the style's state. The record holds a bare
    // pointer, so the texture has to stay alive as long as the record is read.
    rec.texture = texture ? texture : style.State(state).background.get();
    rec.tint = GUI::color;
    rec.controlId = controlId;
    rec.ownerId = s.owner;
}

// Hot outranks hover, and a control that is on picks from the On variants.
GuiState StateOf(bool hot, bool hover, bool on) {
    if (hot) return on ? GuiState::OnActive : GuiState::Active;
    if (hover) return on ? GuiState::OnHover : GuiState::Hover;
    return on ? GuiState::OnNormal : GuiState::Normal;
}

// Numbers follow call order and restart at 0 for each behaviour in each pass. A control keeps its
// identity between passes only if the same number of controls is called before it.
int NextId() {
    return ++S().nextControl;
}

// A press-and-release control: true in the pass of a release over it after a press on it.
bool Clickable(int id, const Rect& r, GuiState& state, bool on) {
    auto& s = S();
    ControlKey me{s.owner, id};
    bool clicked = false;
    switch (s.event.type) {
    case GuiEventKind::MouseDown:
        // Marking the event used stops a later control under the same point from taking the press
        // as well.
        if (!s.event.used && MouseOver(r)) {
            s.hot = me;
            s.event.Use();
        }
        break;
    case GuiEventKind::MouseUp:
        if (s.hot == me) {
            // The control lets go wherever the release happens, but it counts as a click only over
            // the control. Dragging off a button before releasing therefore cancels it.
            s.hot = {};
            s.event.Use();
            clicked = MouseOver(r);
        }
        break;
    default:
        break;
    }
    // Worked out after the switch, so a press or release shows in the state at once. Hover needs
    // no control to be hot, so dragging from one button across another doesn't light up the
    // second.
    state = StateOf(s.hot == me, s.hot == ControlKey{} && MouseOver(r), on);
    return clicked;
}

// --- layout -------------------------------------------------------------------------------

bool LayoutPass() {
    return S().event.type == GuiEventKind::Layout;
}

// Later steps override earlier ones: style defaults, then fixed sizes, then options in the order
// given. With fixedWidth 100 and Width(60), the minimum becomes 60; a following ExpandWidth(true)
// lets it grow from there.
void ApplyOptions(Entry& e, const GUIStyle& style, GuiOptions options) {
    e.margin = style.margin;
    e.stretchW = style.stretchWidth;
    e.stretchH = style.stretchHeight;
    if (style.fixedWidth > 0) {
        e.minW = style.fixedWidth;
        e.stretchW = false;
    }
    if (style.fixedHeight > 0) {
        e.minH = style.fixedHeight;
        e.stretchH = false;
    }
    for (const GUILayoutOption& o : options) {
        switch (o.kind) {
        case GUILayoutOption::Width:
            e.minW = o.value;
            e.stretchW = false;
            break;
        case GUILayoutOption::Height:
            e.minH = o.value;
            e.stretchH = false;
            break;
        case GUILayoutOption::ExpandWidth:
            e.stretchW = o.value != 0;
            break;
        case GUILayoutOption::ExpandHeight:
            e.stretchH = o.value != 0;
            break;
        }
    }
}

// Appends the entry and links it under the innermost open group. With an empty stack it becomes a
// root, so one behaviour can open several areas in turn.
int AddEntry(const Entry& e) {
    auto& s = S();
    auto& list = s.layout->entries;
    int index = int(list.size());
    list.push_back(e);
    // References are taken after push_back, since growing the list could move the entries.
    Entry& added = list.back();
    added.parent = s.stack.empty() ? -1 : s.stack.back();
    if (added.parent >= 0) {
        Entry& p = list[size_t(added.parent)];
        // lastChild makes appending constant-time: the former last child gets the new index as
        // next, and the parent then remembers the new one.
        if (p.lastChild >= 0)
            list[size_t(p.lastChild)].next = index;
        else
            p.firstChild = index;
        p.lastChild = index;
    }
    return index;
}

// Replay passes: the next entry, or null when the calls differ from the layout pass.
Entry* NextEntry(EntryKind kind) {
    // The pointer stays valid during a replay pass because entries are added in the Layout pass
    // alone. On a mismatch the cursor stays put, so the next call is compared with the same entry.
    auto& s = S();
    if (!s.layout || s.cursor >= int(s.layout->entries.size()) ||
        s.layout->entries[size_t(s.cursor)].kind != kind) {
        // Logged once per behaviour and pass, as one wrong call can make many later ones fail too.
        if (!s.mismatch)
            Console::LogError("GUI layout mismatch: a pass made other calls than its layout pass");
        s.mismatch = true;
        return nullptr;
    }
    return &s.layout->entries[size_t(s.cursor++)];
}

// Shifts a placed rectangle by the sum of the open scroll views' offsets, so nested views add up:
// offsets of 30 and 10 move it up by 40.
Rect Offset(Rect r) {
    for (const Vector2& o : S().scrollOffsets) {
        r.x -= o.x;
        r.y -= o.y;
    }
    return r;
}

// Works bottom-up: children are measured first, then a group adds their sizes along its direction
// and takes the largest across it. Needs to run before Place, which reads the minimum sizes and
// contentH set here.
void Measure(std::vector<Entry>& list, int index) {
    Entry& e = list[size_t(index)];
    if (e.kind == EntryKind::Leaf || e.kind == EntryKind::Space || e.kind == EntryKind::Flexible) return;
    bool horizontal = e.kind == EntryKind::Horizontal;
    float w = 0, h = 0;
    for (int c = e.firstChild; c >= 0; c = list[size_t(c)].next) {
        Measure(list, c);
        Entry& ch = list[size_t(c)];
        float cw = ch.minW + float(ch.margin.horizontal()), chh = ch.minH + float(ch.margin.vertical());
        // A space counts along its group's direction only and ignores margins, so it doesn't widen
        // a vertical group or heighten a horizontal one.
        if (ch.kind == EntryKind::Space) {
            cw = horizontal ? ch.minW : 0;
            chh = horizontal ? 0 : ch.minH;
        }
        if (horizontal) {
            w += cw;
            h = std::max(h, chh);
        } else {
            w = std::max(w, cw);
            h += chh;
        }
    }
    if (e.kind == EntryKind::Scroll) {
        // The content height is kept apart and doesn't feed into the view's own minimum, otherwise
        // the view would grow with its content and have nothing to scroll.
        e.contentH = h;
        // A scroll view takes what it is given.
        e.minW = std::max(e.minW, 0.0f);
        e.minH = std::max(e.minH, 0.0f);
        return;
    }
    // A set width that may not stretch is kept even when the children need more: Width(100) around
    // 140 of content stays 100. Without a set width, the group becomes 140 plus its padding.
    if (e.minW <= 0 || e.stretchW) e.minW = std::max(e.minW, w + float(e.padding.horizontal()));
    if (e.minH <= 0 || e.stretchH) e.minH = std::max(e.minH, h + float(e.padding.vertical()));
}

// Works top-down: stores the rectangle given by the parent, then divides its inside among the
// children. Say a row is 200 wide with children of minimum 50 and 30 and margins of 4 per side.
// They use 58 + 38 = 96, so 104 is left. If only the first stretches it becomes 154 wide, and the
// second starts at 166 and ends at 196, before its right margin.
void Place(std::vector<Entry>& list, int index, Rect r) {
    Entry& e = list[size_t(index)];
    e.rect = r;
    if (e.kind == EntryKind::Leaf || e.kind == EntryKind::Space || e.kind == EntryKind::Flexible) return;
    bool horizontal = e.kind == EntryKind::Horizontal;
    Rect inner(r.x + float(e.padding.left), r.y + float(e.padding.top),
               r.width - float(e.padding.horizontal()), r.height - float(e.padding.vertical()));
    if (e.kind == EntryKind::Scroll) {
        // Children are laid out over the full content height, which may reach beyond the view.
        // Content shorter than the view gets the view's height, so stretching children can still
        // fill it. Padding isn't applied, matching contentH, which leaves it out.
        inner = Rect(r.x, r.y, r.width, std::max(r.height, e.contentH));
        horizontal = false;
    }
    // Extra room goes in equal shares to the children that stretch along the group.
    float used = 0;
    int stretchers = 0;
    for (int c = e.firstChild; c >= 0; c = list[size_t(c)].next) {
        Entry& ch = list[size_t(c)];
        bool space = ch.kind == EntryKind::Space;
        used += horizontal ? ch.minW + (space ? 0 : float(ch.margin.horizontal()))
                           : ch.minH + (space ? 0 : float(ch.margin.vertical()));
        if (ch.kind == EntryKind::Flexible || (horizontal ? ch.stretchW : ch.stretchH)) ++stretchers;
    }
    // Never negative: when the children need more than there is, they keep their minimum sizes and
    // run past the edge.
    float extra = std::max(0.0f, (horizontal ? inner.width : inner.height) - used);
    float share = stretchers > 0 ? extra / float(stretchers) : 0;
    float pen = horizontal ? inner.x : inner.y;
    for (int c = e.firstChild; c >= 0; c = list[size_t(c)].next) {
        Entry& ch = list[size_t(c)];
        bool stretch = ch.kind == EntryKind::Flexible || (horizontal ? ch.stretchW : ch.stretchH);
        const RectOffset m = ch.kind == EntryKind::Space ? RectOffset{} : ch.margin;
        Rect cr;
        if (horizontal) {
            float w = ch.minW + (stretch ? share : 0);
            // Across the group's direction, a stretching child fills the inside less its margins,
            // whatever the other children take.
            float h = ch.stretchH ? inner.height - float(m.vertical()) : ch.minH;
            cr = Rect(pen + float(m.left), inner.y + float(m.top), w, h);
            pen += w + float(m.horizontal());
        } else {
            float h = ch.minH + (stretch ? share : 0);
            float w = ch.stretchW ? inner.width - float(m.horizontal()) : ch.minW;
            cr = Rect(inner.x + float(m.left), pen + float(m.top), w, h);
            pen += h + float(m.vertical());
        }
        Place(list, c, cr);
    }
}

// Gives a control its place. In the Layout pass it stores the wanted size and returns an empty
// rectangle, since positions aren't known before EndArea. In the other passes it ignores content
// and options and returns the placed rectangle, shifted by scrolling.
Rect LeafRect(const GUIStyle& style, Vector2 content, GuiOptions options, EntryKind kind = EntryKind::Leaf) {
    auto& s = S();
    if (!s.layout || s.stack.empty()) {
        // Reported in the Layout pass alone, so a stray call logs once per frame instead of once
        // per pass.
        if (LayoutPass()) Console::LogError("GUILayout call outside a layout area");
        return Rect();
    }
    if (LayoutPass()) {
        Entry e;
        e.kind = kind;
        e.minW = content.x;
        e.minH = content.y;
        ApplyOptions(e, style, options);
        AddEntry(e);
        return Rect();
    }
    Entry* e = NextEntry(kind);
    return e ? Offset(e->rect) : Rect();
}

// Opens a group and pushes exactly one stack element in either kind of pass, even after a
// mismatch, so that the matching end call pops the right one.
void BeginGroup(EntryKind kind, const GUIStyle& style, GuiOptions options, const Rect* areaRect) {
    auto& s = S();
    if (LayoutPass()) {
        Entry e;
        e.kind = kind;
        ApplyOptions(e, style, options);
        e.padding = style.padding;
        // Rows and columns fill the available width by default, whatever their style says. A Width
        // option, ExpandWidth(false) or a fixed style width turns that off again below.
        if (kind == EntryKind::Horizontal || kind == EntryKind::Vertical) e.stretchW = true;
        for (const GUILayoutOption& o : options)
            if (o.kind == GUILayoutOption::Width || (o.kind == GUILayoutOption::ExpandWidth && o.value == 0))
                e.stretchW = false;
        if (style.fixedWidth > 0) e.stretchW = false;
        if (kind == EntryKind::Scroll) e.stretchW = e.stretchH = true;
        // Parked here until EndArea reads it back as the space to lay the children out in.
        if (areaRect) e.rect = *areaRect;
        s.stack.push_back(AddEntry(e));
        return;
    }
    Entry* e = NextEntry(kind);
    // The pointer's distance from the start of the list is the entry's index, the same number the
    // Layout pass pushed.
    s.stack.push_back(e ? int(e - s.layout->entries.data()) : -1);
    if (e && kind != EntryKind::Area && kind != EntryKind::Scroll) {
        Rect r = Offset(e->rect);
        // A style with neither a background nor a name draws no box for its group.
        if (style.normal.background || !style.name.empty())
            if (kind != EntryKind::Scroll)
                Record(GuiRecordKind::Box, r, style, GuiState::Normal, {}, nullptr, 0);
    }
}

void EndGroup() {
    auto& s = S();
    if (!s.stack.empty()) s.stack.pop_back();
}

} // namespace

// --- styles and skin ------------------------------------------------------------------------

const char* GuiStateName(GuiState state) {
    static const char* names[] = {"normal", "hover", "active", "onNormal", "onHover", "onActive"};
    return names[int(state)];
}
const char* GuiEventKindName(GuiEventKind type) {
    static const char* names[] = {"Layout",  "MouseDown", "MouseDrag", "MouseUp",
                                  "KeyDown", "KeyUp",     "Repaint"};
    return names[int(type)];
}
const char* GuiRecordKindName(GuiRecordKind kind) {
    static const char* names[] = {"Label",  "Box",         "Button",    "Toggle",  "ToolbarCell",
                                  "Slider", "SliderThumb", "TextField", "Texture", "Window"};
    return names[int(kind)];
}

const GUIStyleState& GUIStyle::State(GuiState state) const {
    switch (state) {
    case GuiState::Normal:
        return normal;
    case GuiState::Hover:
        return hover;
    case GuiState::Active:
        return active;
    case GuiState::OnNormal:
        return onNormal;
    case GuiState::OnHover:
        return onHover;
    case GuiState::OnActive:
        return onActive;
    }
    return normal;
}

// Image and text stand side by side: widths add up and the larger height counts. A 16x16 image
// with 30x18 text gives 46x18, plus padding. Fixed sizes aren't considered here; ApplyOptions puts
// them in place later.
Vector2 GUIStyle::CalcSize(std::string_view text, const Texture* image) const {
    Vector2 content;
    if (image && imagePosition != ImagePosition::TextOnly)
        content = Vector2(float(image->width()), float(image->height()));
    if (imagePosition != ImagePosition::ImageOnly && !text.empty()) {
        Vector2 t = GUI::MeasureText(text, fontSize > 0 ? fontSize : kDefaultFontSize, fontStyle, richText);
        content.x += t.x;
        content.y = std::max(content.y, t.y);
    }
    return Vector2(content.x + float(padding.horizontal()), content.y + float(padding.vertical()));
}

// One shared object, so callers may keep the reference.
const GUIStyle& GUIStyle::none() {
    static const GUIStyle style;
    return style;
}

// Sets names, spacing, a few sizes and alignments, and one text colour for all six states.
// GUI::skin() builds it once and then reuses it.
std::shared_ptr<GUISkin> GUISkin::CreateDefault() {
    auto skin = std::make_shared<GUISkin>();
    auto init = [](GUIStyle& st, const char* name, RectOffset pad, RectOffset margin, bool stretch) {
        st.name = name;
        st.padding = pad;
        st.margin = margin;
        st.stretchWidth = stretch;
        st.normal.textColor = st.hover.textColor = st.active.textColor = Color(0.9f, 0.9f, 0.9f, 1);
        st.onNormal.textColor = st.onHover.textColor = st.onActive.textColor = Color(0.9f, 0.9f, 0.9f, 1);
    };
    init(skin->window, "window", {8, 8, 18, 8}, {0, 0, 0, 0}, false);
    init(skin->box, "box", {4, 4, 4, 4}, {4, 4, 4, 4}, false);
    init(skin->label, "label", {3, 3, 3, 3}, {4, 4, 4, 4}, true);
    init(skin->button, "button", {6, 6, 3, 3}, {4, 4, 4, 4}, true);
    init(skin->horizontalSlider, "horizontalslider", {3, 3, 0, 0}, {4, 4, 4, 4}, true);
    skin->horizontalSlider.fixedHeight = 12;
    init(skin->horizontalSliderThumb, "horizontalsliderthumb", {7, 7, 0, 0}, {0, 0, 0, 0}, false);
    skin->horizontalSliderThumb.fixedWidth = 12;
    skin->horizontalSliderThumb.fixedHeight = 12;
    init(skin->textArea, "textarea", {3, 3, 3, 3}, {4, 4, 4, 4}, true);
    skin->textArea.wordWrap = true;
    init(skin->textField, "textfield", {3, 3, 3, 3}, {4, 4, 4, 4}, true);
    init(skin->toggle, "toggle", {15, 0, 3, 0}, {4, 4, 4, 4}, false);
    skin->button.alignment = TextAnchor::MiddleCenter;
    skin->box.alignment = TextAnchor::UpperCenter;
    return skin;
}

// --- events ---------------------------------------------------------------------------------

const GuiEvent* GuiEvent::current() {
    // Null outside OnGUI. The pointer leads to the one shared event, which the next pass
    // overwrites, so it shouldn't be kept.
    return S().inPass ? &S().event : nullptr;
}

// --- GuiBehaviour ---------------------------------------------------------------------------

GuiBehaviour::GuiBehaviour() {
    // One step serves all GUI behaviours. It is added when the render phase doesn't hold the
    // remembered id, so further instances don't add a second one, and a phase that has lost the
    // step gets it back.
    auto& s = S();
    if (World::TryCurrent() && !RenderPhase::Contains(s.stepId))
        s.stepId = RenderPhase::AddStep(kGuiStepOrder, [] { GUI::RunFrame(); });
}
// Drops the stored layout, which would otherwise stay in the map under an id that no longer runs.
GuiBehaviour::~GuiBehaviour() {
    S().layouts.erase(GetInstanceID());
}

// --- GUI ------------------------------------------------------------------------------------

Color GUI::color = Color::white;
Matrix4x4 GUI::matrix = Matrix4x4::identity;

// A skin set by SetSkin wins; setting null brings the default back.
std::shared_ptr<GUISkin> GUI::skin() {
    auto& s = S();
    if (s.skin) return s.skin;
    if (!s.defaultSkin) s.defaultSkin = GUISkin::CreateDefault();
    return s.defaultSkin;
}
void GUI::SetSkin(std::shared_ptr<GUISkin> skin) {
    S().skin = std::move(skin);
}

// Measuring is cached, because layout asks for the same texts frame after frame.
Vector2 GUI::MeasureText(std::string_view text, int fontSize, FontStyle style, bool richText) {
    auto& s = S();
    // Size, style and the rich-text flag are mixed into the upper bits, so the same text at sizes
    // 14 and 20 gets two entries.
    uint64_t h =
        Fnv(text) ^ (uint64_t(fontSize) << 40) ^ (uint64_t(style) << 56) ^ (richText ? 1ull << 60 : 0);
    auto it = s.measured.find(MeasureKey{h});
    if (it != s.measured.end()) return it->second;
    auto font = Font::GetDefault();
    TextGenerationSettings settings;
    settings.font = font.get();
    settings.fontSize = fontSize;
    settings.fontStyle = style;
    settings.richText = richText;
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    Vector2 size(s.generator.GetPreferredWidth(text, settings),
                 s.generator.GetPreferredHeight(text, settings));
    if (s.measured.size() > 4096) s.measured.clear(); // bounded: texts that change every frame
    s.measured.emplace(MeasureKey{h}, size);
    return size;
}

void GUI::Label(const Rect& r, std::string_view text, const GUIStyle& style) {
    Record(GuiRecordKind::Label, r, style, GuiState::Normal, text, nullptr, 0);
}
void GUI::Label(const Rect& r, std::string_view text) {
    Label(r, text, skin()->label);
}
void GUI::Box(const Rect& r, std::string_view text, const GUIStyle& style) {
    Record(GuiRecordKind::Box, r, style, GuiState::Normal, text, nullptr, 0);
}
// Returns true in the MouseUp pass of a click and false in the others, so the caller's action runs
// once although OnGUI runs several times per frame.
bool GUI::Button(const Rect& r, std::string_view text, const GUIStyle& style) {
    int id = NextId();
    GuiState state;
    bool clicked = Clickable(id, r, state, false);
    Record(GuiRecordKind::Button, r, style, state, text, nullptr, id);
    return clicked;
}
bool GUI::Button(const Rect& r, std::string_view text) {
    return Button(r, text, skin()->button);
}

// Returns the value passed in unless a press or drag changes it, so the caller has to store the
// result. Once pressed, the slider follows the pointer even outside its rectangle, because drags
// test the hot control and not the position.
float GUI::HorizontalSlider(const Rect& r, float value, float min, float max, const GUIStyle& slider,
                            const GUIStyle& thumb) {
    auto& s = S();
    int id = NextId();
    ControlKey me{s.owner, id};
    float thumbW = thumb.fixedWidth > 0 ? thumb.fixedWidth : 12.0f;
    // Puts the thumb's centre under the pointer. With x = 10, width 112 and a thumb of 12, the
    // span is 100; a pointer at 66 gives (66 - 10 - 6) / 100 = 0.5, the middle of the range. A
    // slider no wider than its thumb yields min.
    auto fromPointer = [&] {
        float span = r.width - thumbW;
        float t = span > 0 ? std::clamp((GuiMouse().x - r.x - thumbW * 0.5f) / span, 0.0f, 1.0f) : 0.0f;
        return min + t * (max - min);
    };
    switch (s.event.type) {
    case GuiEventKind::MouseDown:
        if (!s.event.used && MouseOver(r)) {
            s.hot = me;
            s.event.Use();
            value = fromPointer();
        }
        break;
    case GuiEventKind::MouseDrag:
        if (s.hot == me) {
            s.event.Use();
            value = fromPointer();
        }
        break;
    case GuiEventKind::MouseUp:
        if (s.hot == me) {
            s.hot = {};
            s.event.Use();
        }
        break;
    default:
        break;
    }
    if (s.event.type == GuiEventKind::Repaint) {
        GuiState state = StateOf(s.hot == me, s.hot == ControlKey{} && MouseOver(r), false);
        Record(GuiRecordKind::Slider, r, slider, GuiState::Normal, {}, nullptr, id);
        // Clamped for drawing only: a value outside the range shows the thumb at an end but is
        // returned as it came. Equal limits would divide by zero, so the thumb then stays at the
        // left.
        float t = max != min ? std::clamp((value - min) / (max - min), 0.0f, 1.0f) : 0.0f;
        float thumbH = thumb.fixedHeight > 0 ? thumb.fixedHeight : r.height;
        Rect tr(r.x + t * (r.width - thumbW), r.y + (r.height - thumbH) * 0.5f, thumbW, thumbH);
        Record(GuiRecordKind::SliderThumb, tr, thumb, state, {}, nullptr, id);
    }
    return value;
}

void GUI::DrawTexture(const Rect& r, const Texture* texture) {
    Record(GuiRecordKind::Texture, r, GUIStyle::none(), GuiState::Normal, {}, texture, 0);
}

// Runs two to five passes per frame. Layout comes first because the others read its entries, and
// Repaint last so that it shows what the input passes changed.
void GUI::RunFrame() {
    auto& s = S();
    World* world = World::TryCurrent();
    if (!world) return;
    // Collected once per frame, so the passes visit the same behaviours in the same order.
    s.behaviours.clear();
    world->ForEachLiveBehaviour([&s](Behaviour* b) {
        if (GuiBehaviour* g = s.kinds.Cast(b)) s.behaviours.push_back(g);
    });
    Vector2 mouse;
    if (Input::mousePresent()) {
        Vector3 m = Input::mousePosition();
        // Input counts y up from the bottom and the GUI down from the top. On a screen 600 high,
        // an input y of 590 becomes 10.
        mouse = Vector2(m.x, float(Screen::height()) - m.y);
    }
    auto runPass = [&](GuiEventKind type, int keyCode) {
        s.event = GuiEvent{};
        s.event.type = type;
        s.event.mousePosition = mouse;
        s.event.delta = mouse - s.lastMouse;
        s.event.keyCode = keyCode;
        if (type == GuiEventKind::Repaint) s.recordCount = 0;
        for (GuiBehaviour* b : s.behaviours) {
            // Checked again in each pass, since an earlier OnGUI may have switched the behaviour
            // off.
            if (!b->isActiveAndEnabled()) continue;
            s.inPass = true;
            s.owner = b->GetInstanceID();
            s.nextControl = 0;
            // Creates an empty layout the first time a behaviour runs. References to unordered_map
            // values survive rehashing, so the pointer holds even if the map grows.
            s.layout = &s.layouts[s.owner];
            if (type == GuiEventKind::Layout) s.layout->entries.clear();
            s.cursor = 0;
            s.mismatch = false;
            s.stack.clear();
            s.scrollOffsets.clear();
            s.clips.clear();
            // Reset per behaviour, so a tint or matrix left behind by one OnGUI doesn't reach the
            // next.
            GUI::color = Color::white;
            GUI::matrix = Matrix4x4::identity;
            // An exception ends that behaviour's turn but not the pass. Groups it left open do no
            // harm, because the stacks are cleared before the next one starts.
            try {
                b->OnGUI();
            } catch (const std::exception& e) {
                Console::LogException(e, b);
            }
            s.inPass = false;
        }
        if (type == GuiEventKind::Repaint) {
            // Published by swapping, so a record's strings keep their capacity.
            s.published.swap(s.records);
            // The counts are swapped along with the lists, so each count keeps describing its own
            // list.
            std::swap(s.publishedCount, s.recordCount);
            s.recordCount = 0;
        }
        s.layout = nullptr;
    };
    runPass(GuiEventKind::Layout, 0);
    // A frame with a press sends no drag. If the release is reported in the same frame, its pass
    // still follows the press, so a quick click completes.
    if (Input::GetMouseButtonDown(0)) {
        // Makes the delta zero for the press, so a jump of the pointer before it isn't taken for
        // movement.
        s.lastMouse = mouse;
        runPass(GuiEventKind::MouseDown, 0);
    } else if (Input::GetMouseButton(0) && (mouse.x != s.lastMouse.x || mouse.y != s.lastMouse.y)) {
        runPass(GuiEventKind::MouseDrag, 0);
    }
    if (Input::GetMouseButtonUp(0)) runPass(GuiEventKind::MouseUp, 0);
    if (const GuiKeyEvent* key = Input::currentGuiKeyEvent())
        runPass(key->type == engine::GuiEventType::KeyDown ? GuiEventKind::KeyDown : GuiEventKind::KeyUp,
                int(key->keyCode));
    // Updated after the input passes, which need the old position for their delta. Repaint
    // therefore sees a delta of zero.
    s.lastMouse = mouse;
    runPass(GuiEventKind::Repaint, 0);
    GUI::color = Color::white;
    GUI::matrix = Matrix4x4::identity;
}

// Returns the last finished Repaint. The reference leads to one shared copy that the next call
// refills.
const std::vector<GuiRecord>& GUI::recording() {
    auto& s = S();
    // The published list keeps spare records (reused); tests see the used part.
    static std::vector<GuiRecord> view;
    view.assign(s.published.begin(), s.published.begin() + std::ptrdiff_t(s.publishedCount));
    return view;
}

std::string GUI::DumpRecording() {
    std::string out;
    char buf[160];
    // The buffer cuts a line's first part at 159 characters. The text is appended to the string
    // directly and is not cut.
    for (const GuiRecord& r : recording()) {
        std::snprintf(buf, sizeof buf, "%s #%d [%g %g %g %g] style=%s state=%s tint=(%g %g %g %g)",
                      GuiRecordKindName(r.kind), r.controlId, r.rect.x, r.rect.y, r.rect.width, r.rect.height,
                      r.style.c_str(), GuiStateName(r.state), r.tint.r, r.tint.g, r.tint.b, r.tint.a);
        out += buf;
        if (r.texture) {
            std::snprintf(buf, sizeof buf, " texture=%dx%d", r.texture->width(), r.texture->height());
            out += buf;
        }
        if (!r.text.empty()) out += " \"" + r.text + "\"";
        out += '\n';
    }
    return out;
}

// Clears focus, skin, layouts and published records. The default skin and the cached text sizes
// stay.
void GUI::ResetState() {
    auto& s = S();
    s.hot = s.keyboard = {};
    s.skin.reset();
    s.layouts.clear();
    s.published.clear();
    s.publishedCount = 0;
    GUI::color = Color::white;
    GUI::matrix = Matrix4x4::identity;
}

// --- GUILayout ------------------------------------------------------------------------------

void GUILayout::BeginArea(const Rect& r, const GUIStyle& style) {
    // The clip is pushed in every pass, matching the pop in EndArea. In replay passes the
    // rectangle passed in is used for drawing and clipping, while the children sit where the
    // Layout pass put them.
    auto& s = S();
    if (!s.inPass) return;
    BeginGroup(EntryKind::Area, style, {}, &r);
    if (!LayoutPass()) Record(GuiRecordKind::Box, r, style, GuiState::Normal, {}, nullptr, 0);
    // Areas are vertical groups over their rectangle.
    s.clips.push_back(r);
}
// Closing the area is what triggers the layout, as its tree is complete only now. The top of the
// stack is taken as the area, so groups opened inside must be closed first.
void GUILayout::EndArea() {
    auto& s = S();
    if (s.stack.empty()) return;
    int index = s.stack.back();
    if (LayoutPass() && index >= 0) {
        auto& list = s.layout->entries;
        Entry& area = list[size_t(index)];
        area.kind = EntryKind::Vertical;
        Rect r = area.rect;
        Measure(list, index);
        Place(list, index, r);
        // Has to be Area again, because BeginArea looks for that kind in the replay passes.
        list[size_t(index)].kind = EntryKind::Area;
    }
    s.stack.pop_back();
    if (!s.clips.empty()) s.clips.pop_back();
}
void GUILayout::BeginHorizontal(const GUIStyle& style, GuiOptions options) {
    BeginGroup(EntryKind::Horizontal, style, options, nullptr);
}
void GUILayout::BeginHorizontal(GuiOptions options) {
    BeginGroup(EntryKind::Horizontal, GUIStyle::none(), options, nullptr);
}
void GUILayout::EndHorizontal() {
    EndGroup();
}
void GUILayout::BeginVertical(const GUIStyle& style, GuiOptions options) {
    BeginGroup(EntryKind::Vertical, style, options, nullptr);
}
void GUILayout::BeginVertical(GuiOptions options) {
    BeginGroup(EntryKind::Vertical, GUIStyle::none(), options, nullptr);
}
void GUILayout::EndVertical() {
    EndGroup();
}

// Returns the new scroll position, which the caller stores and passes in next time. The view's
// rectangle is worked out before its own offset is pushed, so the content moves but the view
// itself doesn't.
Vector2 GUILayout::BeginScrollView(Vector2 scroll, const GUIStyle& style) {
    auto& s = S();
    BeginGroup(EntryKind::Scroll, style, {}, nullptr);
    if (LayoutPass() || s.stack.back() < 0) {
        // Placeholders, so EndScrollView has something to pop. The empty clip also keeps controls
        // inside from being hit.
        s.scrollOffsets.push_back(Vector2());
        s.clips.push_back(Rect());
        return scroll;
    }
    const Entry& e = s.layout->entries[size_t(s.stack.back())];
    Rect view = Offset(e.rect);
    // Content of 500 in a view of 200 can scroll by 300. Shorter content gives 0, which also keeps
    // the upper limit of the clamp from falling below the lower.
    float maxY = std::max(0.0f, e.contentH - view.height);
    if (s.event.type == GuiEventKind::MouseDown) s.pressInView = MouseOver(view);
    if (s.event.type == GuiEventKind::MouseDrag && s.pressInView && s.hot == ControlKey{} && !s.event.used) {
        // The content follows the pointer: moving up by 20 gives a delta of -20 and raises
        // scroll.y by 20. A hot control blocks this, so dragging a slider inside the view moves
        // the slider and not the view.
        scroll.y -= s.event.delta.y;
        s.event.Use();
    }
    scroll.x = 0;
    scroll.y = std::clamp(scroll.y, 0.0f, maxY);
    Record(GuiRecordKind::Box, view, style, GuiState::Normal, {}, nullptr, 0);
    s.scrollOffsets.push_back(scroll);
    s.clips.push_back(view);
    return scroll;
}
void GUILayout::EndScrollView() {
    auto& s = S();
    if (!s.scrollOffsets.empty()) s.scrollOffsets.pop_back();
    if (!s.clips.empty()) s.clips.pop_back();
    EndGroup();
}

// The direction comes from the innermost open group: width in a row, height anywhere else.
void GUILayout::Space(float pixels) {
    auto& s = S();
    bool horizontal = !s.stack.empty() && s.stack.back() >= 0 && s.layout &&
                      s.layout->entries[size_t(s.stack.back())].kind == EntryKind::Horizontal;
    LeafRect(GUIStyle::none(), horizontal ? Vector2(pixels, 0) : Vector2(0, pixels),
             {GUILayoutOptions::ExpandWidth(false)}, EntryKind::Space);
}
// Has no size of its own; Place gives it a full share of the spare room along the group. One on
// either side of a control centres it.
void GUILayout::FlexibleSpace() {
    LeafRect(GUIStyle::none(), Vector2(), {GUILayoutOptions::ExpandWidth(false)}, EntryKind::Flexible);
}

// The text is measured in the Layout pass only, since LeafRect ignores the size afterwards. The
// other controls below follow the same pattern.
void GUILayout::Label(std::string_view text, const GUIStyle& style, GuiOptions options) {
    Vector2 size = LayoutPass() ? style.CalcSize(text) : Vector2();
    Rect r = LeafRect(style, size, options);
    GUI::Label(r, text, style);
}
void GUILayout::Label(std::string_view text, GuiOptions options) {
    Label(text, GUI::skin()->label, options);
}
void GUILayout::Label(const Texture* image, const GUIStyle& style, GuiOptions options) {
    Vector2 size = LayoutPass() ? style.CalcSize({}, image) : Vector2();
    Rect r = LeafRect(style, size, options);
    Record(GuiRecordKind::Label, r, style, GuiState::Normal, {}, image, 0);
}
bool GUILayout::Button(std::string_view text, const GUIStyle& style, GuiOptions options) {
    Vector2 size = LayoutPass() ? style.CalcSize(text) : Vector2();
    Rect r = LeafRect(style, size, options);
    return GUI::Button(r, text, style);
}
bool GUILayout::Button(const Texture* image, const GUIStyle& style, GuiOptions options) {
    Vector2 size = LayoutPass() ? style.CalcSize({}, image) : Vector2();
    Rect r = LeafRect(style, size, options);
    int id = NextId();
    GuiState state;
    bool clicked = Clickable(id, r, state, false);
    Record(GuiRecordKind::Button, r, style, state, {}, image, id);
    return clicked;
}

namespace {
// Shared by the text and image toolbars. Callers name Cell explicitly, because a lambda converts
// to these function pointers only when the type needn't be deduced.
template <class Cell>
int ToolbarImpl(int selected, const std::vector<Cell>& cells, const GUIStyle& style, GuiOptions options,
                Vector2 (*measure)(const GUIStyle&, const Cell&), std::string_view (*text)(const Cell&),
                const Texture* (*image)(const Cell&)) {
    size_t n = cells.size();
    Vector2 size;
    if (LayoutPass()) {
        for (const Cell& c : cells) {
            Vector2 m = measure(style, c);
            if (style.fixedWidth > 0) m.x = style.fixedWidth;
            if (style.fixedHeight > 0) m.y = style.fixedHeight;
            size.x = std::max(size.x, m.x);
            size.y = std::max(size.y, m.y);
        }
        // The cells are equally wide, so the bar asks for the widest one times the count: cells of
        // 30, 50 and 40 give 150.
        size.x *= float(n);
    }
    // The whole bar is a single layout entry. A fixed width applies to one cell and is already
    // counted in size, so it isn't copied: it would shrink the bar to the width of one cell.
    GUIStyle outer;
    outer.margin = style.margin;
    outer.stretchWidth = style.fixedWidth <= 0 && style.stretchWidth;
    if (style.fixedHeight > 0) outer.fixedHeight = style.fixedHeight;
    Rect r = LeafRect(outer, size, options);
    float cellW = n > 0 ? r.width / float(n) : 0;
    int result = selected;
    for (size_t i = 0; i < n; ++i) {
        Rect cr(r.x + cellW * float(i), r.y, cellW, r.height);
        // Each cell is a control of its own. The loop goes on after a click, so the controls that
        // follow keep their numbers.
        int id = NextId();
        GuiState state;
        if (Clickable(id, cr, state, int(i) == selected)) result = int(i);
        Record(GuiRecordKind::ToolbarCell, cr, style, state, text(cells[i]), image(cells[i]), id);
    }
    return result;
}
} // namespace

int GUILayout::Toolbar(int selected, const std::vector<std::string>& texts, const GUIStyle& style,
                       GuiOptions options) {
    return ToolbarImpl<std::string>(
        selected, texts, style, options,
        [](const GUIStyle& st, const std::string& t) { return st.CalcSize(t); },
        [](const std::string& t) { return std::string_view(t); },
        [](const std::string&) -> const Texture* { return nullptr; });
}
int GUILayout::Toolbar(int selected, const std::vector<const Texture*>& images, const GUIStyle& style,
                       GuiOptions options) {
    return ToolbarImpl<const Texture*>(
        selected, images, style, options,
        [](const GUIStyle& st, const Texture* const& t) { return st.CalcSize({}, t); },
        [](const Texture* const&) { return std::string_view(); }, [](const Texture* const& t) { return t; });
}

float GUILayout::HorizontalSlider(float value, float min, float max, const GUIStyle& slider,
                                  const GUIStyle& thumb, GuiOptions options) {
    Vector2 size(float(slider.padding.horizontal()) + 12,
                 slider.fixedHeight > 0 ? slider.fixedHeight : 12 + float(slider.padding.vertical()));
    Rect r = LeafRect(slider, size, options);
    return GUI::HorizontalSlider(r, value, min, max, slider, thumb);
}

// Returns the edited text, which the caller must store and pass in again. Typing happens in the
// KeyDown pass, so Repaint shows it once the caller hands it back.
std::string GUILayout::TextField(const std::string& text, const GUIStyle& style, GuiOptions options) {
    auto& s = S();
    Vector2 size = LayoutPass()
                       ? style.CalcSize(text.empty() ? std::string_view(" ") : std::string_view(text))
                       : Vector2();
    Rect r = LeafRect(style, size, options);
    int id = NextId();
    ControlKey me{s.owner, id};
    std::string result = text;
    switch (s.event.type) {
    case GuiEventKind::MouseDown:
        if (!s.event.used && MouseOver(r)) {
            s.keyboard = me;
            s.event.Use();
        } else if (s.keyboard == me) {
            // A press elsewhere, or one already taken by another control, ends typing here.
            s.keyboard = {};
        }
        break;
    case GuiEventKind::KeyDown:
        if (s.keyboard == me && !s.event.used) {
            int k = s.event.keyCode;
            if (k == int(KeyCode::Backspace)) {
                // Removes one whole UTF-8 character: the continuation bytes (binary 10xxxxxx)
                // first, then the lead byte. For C3 A9, A9 goes in the loop and C3 after it. An
                // empty text stays empty.
                while (!result.empty() && (static_cast<unsigned char>(result.back()) & 0xC0) == 0x80)
                    result.pop_back();
                if (!result.empty()) result.pop_back();
            } else if (k >= 32 && k < 127) {
                result.push_back(char(k));
            }
            // The focused field takes the key even when it has no use for it, so a later control
            // sees the event as used.
            s.event.Use();
        }
        break;
    default:
        break;
    }
    Record(GuiRecordKind::TextField, r, style, s.keyboard == me ? GuiState::OnNormal : GuiState::Normal,
           result, nullptr, id);
    return result;
}

// Returns the flipped value in the pass of a click and the given one otherwise, so the caller has
// to store the result.
bool GUILayout::Toggle(bool value, std::string_view text, const GUIStyle& style, GuiOptions options) {
    Vector2 size = LayoutPass() ? style.CalcSize(text) : Vector2();
    Rect r = LeafRect(style, size, options);
    int id = NextId();
    GuiState state;
    bool clicked = Clickable(id, r, state, value);
    Record(GuiRecordKind::Toggle, r, style, state, text, nullptr, id);
    return clicked ? !value : value;
}

// --- driver ---------------------------------------------------------------------------------

Vector2 GuiDriver::ToScreen(Vector2 gui) {
    // Undoes the flip RunFrame applies to the pointer, so callers can use the coordinates found in
    // the recording.
    return Vector2(gui.x, float(Screen::height()) - gui.y);
}
void GuiDriver::Frame() {
    World::Current().Step(dt_);
}
// Each injected event gets a frame of its own. The move comes first, so the pointer already rests
// on the target when the press arrives.
void GuiDriver::Click(Vector2 p) {
    Input::InjectPointerMove(ToScreen(p));
    Frame();
    Input::InjectPointerDown(ToScreen(p));
    Frame();
    Input::InjectPointerUp(ToScreen(p));
    Frame();
}
void GuiDriver::Drag(Vector2 from, Vector2 to) {
    Input::InjectPointerMove(ToScreen(from));
    Frame();
    Input::InjectPointerDown(ToScreen(from));
    Frame();
    // Needs its own frame while the button is held: RunFrame sends a drag only when no press came
    // in that frame and the pointer has moved since the last one.
    Input::InjectPointerMove(ToScreen(to));
    Frame();
    Input::InjectPointerUp(ToScreen(to));
    Frame();
}
// Looks for an exact text match in the last repaint, so a frame must have run first. Returns false
// when nothing matches.
bool GuiDriver::ClickText(std::string_view text, GuiRecordKind kind) {
    for (const GuiRecord& r : GUI::recording()) {
        if (r.kind == kind && r.text == text) {
            // Clicks the centre of the first match and returns at once, since the frames it runs
            // make the list being searched out of date.
            Click(Vector2(r.rect.x + r.rect.width * 0.5f, r.rect.y + r.rect.height * 0.5f));
            return true;
        }
    }
    return false;
}

} // namespace engine
