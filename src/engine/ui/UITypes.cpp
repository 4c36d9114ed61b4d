// The UI and camera component types with their serialized fields, so that templates and
// scenes can hold them and Instantiate copies them.
#include "engine/ui/UITypes.h"
#include "engine/data/Type.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElementComponent.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Add binds a field to a data member, Property to a getter and setter pair, so writing a Property
// field runs the setter's code. The camera's fields are all bound with Add: no setter runs when
// one is written, and code that depends on them has to read the current values.
void CameraFields(FieldList<Camera>& f) {
    // The compiler checks the member pointers but not the quoted names. The strings name the
    // serialized fields, so renaming a C++ member does not call for changing its string.
    f.Add("fieldOfView", &Camera::fieldOfView)
        .Add("nearClipPlane", &Camera::nearClipPlane)
        .Add("farClipPlane", &Camera::farClipPlane)
        .Add("orthographic", &Camera::orthographic)
        .Add("orthographicSize", &Camera::orthographicSize)
        .Add("depth", &Camera::depth)
        .Add("backgroundColor", &Camera::backgroundColor)
        .Add("clearFlags", &Camera::clearFlags)
        .Add("cullingMask", &Camera::cullingMask)
        .Add("rect", &Camera::rect)
        .Add("targetTexture", &Camera::targetTexture);
}
// The camera goes through the Ref getter and setter, as Toggle's graphic and group do, not through
// a raw pointer. referencePixelsPerUnit is the one canvas field without a setter.
void CanvasFields(FieldList<Canvas>& f) {
    f.Property("renderMode", &Canvas::renderMode, &Canvas::SetRenderMode)
        .Property("worldCamera", &Canvas::worldCameraRef, &Canvas::SetWorldCameraRef)
        .Property("planeDistance", &Canvas::planeDistance, &Canvas::SetPlaneDistance)
        .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder)
        .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting)
        .Add("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
}
// The scaler has a referencePixelsPerUnit of its own, a separate member from the canvas field of
// the same name.
void ScalerFields(FieldList<CanvasScaler>& f) {
    f.Property("uiScaleMode", &CanvasScaler::uiScaleMode, &CanvasScaler::SetUiScaleMode)
        .Property("scaleFactor", &CanvasScaler::scaleFactor, &CanvasScaler::SetScaleFactor)
        .Property("referenceResolution", &CanvasScaler::referenceResolution,
                  &CanvasScaler::SetReferenceResolution)
        .Property("screenMatchMode", &CanvasScaler::screenMatchMode, &CanvasScaler::SetScreenMatchMode)
        .Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight,
                  &CanvasScaler::SetMatchWidthOrHeight)
        .Add("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}
// Only alpha has a setter to react to a change; the three flags take effect when they are next
// read.
void GroupFields(FieldList<CanvasGroup>& f) {
    f.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .Add("interactable", &CanvasGroup::interactable)
        .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
// These fields belong to every graphic type registered below, so their own lists leave them out.
// The getter for material is materialAsset, while the field keeps the shorter name.
void GraphicFields(FieldList<Graphic>& f) {
    f.Property("color", &Graphic::color, &Graphic::SetColor)
        .Add("raycastTarget", &Graphic::raycastTarget)
        .Property("material", &Graphic::materialAsset, &Graphic::SetMaterial);
}
void MaskableFields(FieldList<MaskableGraphic>& f) {
    f.Add("maskable", &MaskableGraphic::maskable);
}
// As with material, the field name and the getter differ: sprite is read through spriteAsset.
void ImageFields(FieldList<Image>& f) {
    f.Property("sprite", &Image::spriteAsset, &Image::SetSprite)
        .Property("type", &Image::type, &Image::SetType)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
}
void RawImageFields(FieldList<RawImage>& f) {
    f.Property("texture", &RawImage::textureAsset, &RawImage::SetTexture)
        .Property("uvRect", &RawImage::uvRect, &RawImage::SetUvRect);
}
// Outline is registered on top of Shadow without a list of its own, so a field added here concerns
// both.
void ShadowFields(FieldList<Shadow>& f) {
    f.Property("effectColor", &Shadow::effectColor, &Shadow::SetEffectColor)
        .Property("effectDistance", &Shadow::effectDistance, &Shadow::SetEffectDistance)
        .Property("useGraphicAlpha", &Shadow::useGraphicAlpha, &Shadow::SetUseGraphicAlpha);
}
void TextFields(FieldList<Text>& f) {
    // SetText is overloaded, so its bare address would be ambiguous; the cast picks the version
    // taking a const std::string&.
    f.Property("text", &Text::text, static_cast<void (Text::*)(const std::string&)>(&Text::SetText))
        .Property("font", &Text::fontAsset, &Text::SetFont)
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Property("fontStyle", &Text::fontStyle, &Text::SetFontStyle)
        .Property("alignment", &Text::alignment, &Text::SetAlignment)
        .Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText)
        .Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow)
        .Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow)
        .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing);
}
void LayoutGroupFields(FieldList<LayoutGroup>& f) {
    f.Property("padding", &LayoutGroup::padding, &LayoutGroup::SetPadding)
        .Property("childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::SetChildAlignment);
}
// Declared once on the shared base, since the horizontal and vertical groups are registered
// without fields of their own. The alias G only shortens the member pointers.
void StackFields(FieldList<HorizontalOrVerticalLayoutGroup>& f) {
    using G = HorizontalOrVerticalLayoutGroup;
    f.Property("spacing", &G::spacing, &G::SetSpacing)
        .Property("childForceExpandWidth", &G::childForceExpandWidth, &G::SetChildForceExpandWidth)
        .Property("childForceExpandHeight", &G::childForceExpandHeight, &G::SetChildForceExpandHeight)
        .Property("childControlWidth", &G::childControlWidth, &G::SetChildControlWidth)
        .Property("childControlHeight", &G::childControlHeight, &G::SetChildControlHeight);
}
// Each value has its own setter, so writing several fields runs several setters, one after
// another.
void LayoutElementFields(FieldList<LayoutElement>& f) {
    using E = LayoutElement;
    f.Property("ignoreLayout", &E::ignoreLayout, &E::SetIgnoreLayout)
        .Property("minWidth", &E::minWidth, &E::SetMinWidth)
        .Property("minHeight", &E::minHeight, &E::SetMinHeight)
        .Property("preferredWidth", &E::preferredWidth, &E::SetPreferredWidth)
        .Property("preferredHeight", &E::preferredHeight, &E::SetPreferredHeight)
        .Property("flexibleWidth", &E::flexibleWidth, &E::SetFlexibleWidth)
        .Property("flexibleHeight", &E::flexibleHeight, &E::SetFlexibleHeight)
        .Property("layoutPriority", &E::layoutPriority, &E::SetLayoutPriority);
}
void FitterFields(FieldList<ContentSizeFitter>& f) {
    f.Property("horizontalFit", &ContentSizeFitter::horizontalFit, &ContentSizeFitter::SetHorizontalFit)
        .Property("verticalFit", &ContentSizeFitter::verticalFit, &ContentSizeFitter::SetVerticalFit);
}
void AspectFields(FieldList<AspectRatioFitter>& f) {
    f.Property("aspectMode", &AspectRatioFitter::aspectMode, &AspectRatioFitter::SetAspectMode)
        .Property("aspectRatio", &AspectRatioFitter::aspectRatio, &AspectRatioFitter::SetAspectRatio);
}
// The two scrollbars go through setters; the other nine fields are written straight into the
// members.
void ScrollRectFields(FieldList<ScrollRect>& f) {
    f.Add("content", &ScrollRect::content)
        .Add("viewport", &ScrollRect::viewport)
        .Add("horizontal", &ScrollRect::horizontal)
        .Add("vertical", &ScrollRect::vertical)
        .Add("movementType", &ScrollRect::movementType)
        .Add("elasticity", &ScrollRect::elasticity)
        .Add("inertia", &ScrollRect::inertia)
        .Add("decelerationRate", &ScrollRect::decelerationRate)
        .Add("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Property("horizontalScrollbar", &ScrollRect::horizontalScrollbar,
                  &ScrollRect::SetHorizontalScrollbar)
        .Property("verticalScrollbar", &ScrollRect::verticalScrollbar, &ScrollRect::SetVerticalScrollbar);
}
// value uses the setter without notification, like isOn of Toggle, since restoring saved state is
// not a user's change.
void ScrollbarFields(FieldList<Scrollbar>& f) {
    f.Property("value", &Scrollbar::value, &Scrollbar::SetValueWithoutNotify)
        .Property("size", &Scrollbar::size, &Scrollbar::SetSize)
        .Property("direction", &Scrollbar::direction, &Scrollbar::SetDirection)
        .Property("handleRect", &Scrollbar::handleRect, &Scrollbar::SetHandleRect);
}
} // namespace

// Can be called any number of times: the first call registers the types and later ones do nothing.
// A component type missing from this list or from RegisterWidgetTypes has no registration here, so
// add new ones with their base.
void RegisterUITypes() {
    // The language runs a local static's initializer once, even when threads race to it. Nothing
    // called from inside may call RegisterUITypes again, because re-entering the initialization is
    // undefined behaviour.
    static const bool done = [] {
        constexpr const char* ns = "engine";
        // The first template argument is the type, the second its base. Within this list a base is
        // registered before the types that name it; keep that order when adding a type.
        Type::Register<Camera, Behaviour>("Camera", ns, &CameraFields);
        Type::Register<Canvas, Behaviour>("Canvas", ns, &CanvasFields);
        Type::Register<CanvasGroup, Behaviour>("CanvasGroup", ns, &GroupFields);
        // Types passed without a field function add no fields of their own.
        Type::Register<UIBehaviour, Behaviour>("UIBehaviour", ns);
        Type::Register<CanvasScaler, UIBehaviour>("CanvasScaler", ns, &ScalerFields);
        Type::Register<RectMask, UIBehaviour>("RectMask", ns);
        Type::Register<Graphic, UIBehaviour>("Graphic", ns, &GraphicFields);
        Type::Register<MaskableGraphic, Graphic>("MaskableGraphic", ns, &MaskableFields);
        // Counting up the bases to UIBehaviour, an Image has seven declared fields: three of its
        // own, maskable from MaskableGraphic and three from Graphic.
        Type::Register<Image, MaskableGraphic>("Image", ns, &ImageFields);
        Type::Register<RawImage, MaskableGraphic>("RawImage", ns, &RawImageFields);
        Type::Register<Text, MaskableGraphic>("Text", ns, &TextFields);
        Type::Register<BaseMeshEffect, UIBehaviour>("BaseMeshEffect", ns);
        Type::Register<Shadow, BaseMeshEffect>("Shadow", ns, &ShadowFields);
        Type::Register<Outline, Shadow>("Outline", ns);
        Type::Register<LayoutController, UIBehaviour>("LayoutController", ns);
        Type::Register<LayoutGroup, LayoutController>("LayoutGroup", ns, &LayoutGroupFields);
        // The base comes first again: a horizontal or vertical group has the five fields listed
        // here plus the two of LayoutGroup.
        Type::Register<HorizontalOrVerticalLayoutGroup, LayoutGroup>("HorizontalOrVerticalLayoutGroup", ns,
                                                                     &StackFields);
        Type::Register<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup>("HorizontalLayoutGroup", ns);
        Type::Register<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup>("VerticalLayoutGroup", ns);
        Type::Register<LayoutElement, UIBehaviour>("LayoutElement", ns, &LayoutElementFields);
        Type::Register<ContentSizeFitter, LayoutController>("ContentSizeFitter", ns, &FitterFields);
        Type::Register<AspectRatioFitter, LayoutController>("AspectRatioFitter", ns, &AspectFields);
        // Called after UIBehaviour and the graphic types are in place, so the types it adds can
        // build on them.
        RegisterWidgetTypes();
        Type::Register<Scrollbar, UIBehaviour>("Scrollbar", ns, &ScrollbarFields);
        Type::Register<ScrollRect, UIBehaviour>("ScrollRect", ns, &ScrollRectFields);
        // The value carries no meaning; it only gives the static something to be initialized with.
        return true;
    }();
    (void)done;
}

namespace {
// Registered when the program links the UI (any of its components references this file).
[[maybe_unused]] const bool registeredAtStart = (RegisterUITypes(), true);
} // namespace

} // namespace engine
