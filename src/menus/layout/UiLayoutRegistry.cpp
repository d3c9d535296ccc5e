/*
 * Builds the table that maps a component type name to a factory and a list of named, typed field
 * setters. The constructor fills it with the toolkit's types on the first call to Instance, and
 * Register adds more or replaces one later. The helpers in the unnamed namespace hold the fields
 * that several types share, so a chain started there can be extended before it is registered. A
 * user looks up a type with Find, then one of its fields with FindField. Theme values are read
 * when a component is created or a field is set, not when its type is registered.
 */
#include "menus/layout/UiLayoutRegistry.h"

#include "menus/layout/UiLayoutTheme.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SnappingPager.h"
#include "platform/ui/UiAtlas.h"

namespace {
// The order matters: an index into this list is cast straight to Text::Align, both for text and
// for the children of layout groups. Inserting or moving a name shifts the meaning of those after
// it; "MiddleCenter", for example, is index 4.
const std::vector<std::string> kAlignments{"UpperLeft",  "UpperCenter",  "UpperRight",
                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                           "LowerLeft",  "LowerCenter",  "LowerRight"};

// Appends to the type it is given and returns that same object, so the fields land after the ones
// already in its table. Callers place the call last for that reason.
template <class T>
UiLayoutType<T>& GraphicFields(UiLayoutType<T>& t) {
  return t.Field("color", &T::color).Field("raycastTarget", &T::raycastTarget);
}

// Buttons, toggles, sliders and input fields share the focus settings.
template <class T>
UiLayoutType<T> SelectableType(const char* name) {
  // The result is returned by value, so a caller can chain fields of its own, such as isOn for
  // Toggle, onto the shared ones.
  UiLayoutType<T> t(name);
  // The lambda captures nothing and runs once per creation, so it reads whichever theme is current
  // at that moment. Components made earlier keep their tints when the theme is replaced.
  t.Create([](GameObject& o) -> Component* {
    // A component already on the object is returned as it is: its colours are not reset to the
    // theme's.
    if (T* s = o.GetComponent<T>()) return s;
    T* s = o.AddComponent<T>();
    const UiLayoutButtonTints& b = UiLayoutTheme::Current().buttons;
    s->normalColor = b.normal;
    s->highlightedColor = b.highlighted;
    // The theme has no tint of its own for the selected state, so it shares the highlighted one.
    // The selectedColor field can still set it apart.
    s->selectedColor = b.highlighted;
    s->pressedColor = b.pressed;
    s->disabledColor = b.disabled;
    return s;
  });
  // T is a template parameter here, so the chained calls with explicit template arguments need the
  // "template" keyword; without it the "<" would parse as less-than. The navigation names must
  // stay in the order of Selectable::Navigation, because the index is cast to it.
  t.Field("interactable", &T::interactable)
      .Enum("navigation", {"None", "Horizontal", "Vertical", "Automatic", "Explicit"},
            [](T& s, int i) { s.navigation = static_cast<Selectable::Navigation>(i); })
      .template Ref<Selectable>("selectOnUp", &T::selectOnUp)
      .template Ref<Selectable>("selectOnDown", &T::selectOnDown)
      .template Ref<Selectable>("selectOnLeft", &T::selectOnLeft)
      .template Ref<Selectable>("selectOnRight", &T::selectOnRight)
      .template Ref<Graphic>("targetGraphic", &T::targetGraphic)
      .Field("normalColor", &T::normalColor)
      .Field("highlightedColor", &T::highlightedColor)
      .Field("pressedColor", &T::pressedColor)
      .Field("selectedColor", &T::selectedColor)
      .Field("disabledColor", &T::disabledColor);
  return t;
}

// Works for any group type with these members; the horizontal and vertical groups differ only in
// the T and the name passed in.
template <class T>
UiLayoutType<T> LayoutGroupType(const char* name) {
  UiLayoutType<T> t(name);
  t.Custom("padding", UiLayoutFieldKind::Vec4,
           [](T& g, const UiLayoutFieldValue& v) {
             // The four numbers are stored whole and in the order given, with no reordering of
             // edges.
             g.padding = v.vec4;
             return std::string();
           })
      .Field("spacing", &T::spacing)
      .Enum("childAlignment", kAlignments,
            [](T& g, int i) { g.childAlignment = static_cast<Text::Align>(i); })
      .Field("childControlWidth", &T::childControlWidth)
      .Field("childControlHeight", &T::childControlHeight)
      .Field("childForceExpandWidth", &T::childForceExpandWidth)
      .Field("childForceExpandHeight", &T::childForceExpandHeight)
      .Field("fitContent", &T::fitContent);
  return t;
}
}  // namespace

// A linear scan in which the first match wins, so a second field of the same name would never be
// found. The pointer leads into the fields vector and holds only until that vector is changed or
// replaced.
const UiLayoutField* UiLayoutComponentType::FindField(std::string_view field) const {
  for (const UiLayoutField& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

UiLayoutRegistry& UiLayoutRegistry::Instance() {
  // Built on the first call, so other code may register types during its own start-up without
  // depending on the order in which globals are initialised. The constructor must not call
  // Instance itself, since the static is still being built at that point.
  static UiLayoutRegistry registry;
  return registry;
}

void UiLayoutRegistry::Register(UiLayoutComponentType type) {
  // The key is a copy of the type's own name, so the two agree at the time of registration.
  std::string name = type.name;
  types_[name] = std::move(type);
}

const UiLayoutComponentType* UiLayoutRegistry::Find(std::string_view name) const {
  // The map's transparent comparator accepts a string_view directly, with no temporary string. Map
  // nodes do not move, so the pointer survives later registrations; registering the same name
  // again assigns into the same node, and the holder then sees the new contents.
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

std::vector<std::string> UiLayoutRegistry::TypeNames() const {
  std::vector<std::string> out;
  // Iterating over the map gives the names in sorted order, not in order of registration.
  for (const auto& [name, type] : types_) out.push_back(name);
  return out;
}

UiLayoutRegistry::UiLayoutRegistry() {
  Register(UiLayoutType<Canvas>("Canvas")
               .Create([](GameObject& o) -> Component* {
                 // An existing Canvas keeps its scale mode; only one added here gets Expand.
                 if (Canvas* c = o.GetComponent<Canvas>()) return c;
                 // Menus are laid out on the reference frame: it always shows whole.
                 Canvas* c = o.AddComponent<Canvas>();
                 c->scaleMode = Canvas::ScaleMode::Expand;
                 return c;
               })
               .Field("referenceResolution", &Canvas::referenceResolution)
               .Enum("screenMatchMode", {"MatchWidthOrHeight", "Expand", "Shrink"},
                     [](Canvas& c, int i) { c.scaleMode = static_cast<Canvas::ScaleMode>(i); })
               .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
               .Field("scaleMultiplier", &Canvas::scaleMultiplier)
               .Field("sortingOrder", &Canvas::sortingOrder));
  Register(UiLayoutType<RectTransform>("RectTransform")
               // First: stretches over the parent; the fields given after it
               // (a negative sizeDelta for a margin) refine that.
               .Custom("fill", UiLayoutFieldKind::Bool,
                       [](RectTransform& r, const UiLayoutFieldValue& v) {
                         // False does nothing rather than undoing an earlier stretch, so it equals
                         // leaving the field out.
                         if (v.flag) r.Fill();
                         return std::string();
                       })
               .Field("anchorMin", &RectTransform::anchorMin)
               .Field("anchorMax", &RectTransform::anchorMax)
               .Field("pivot", &RectTransform::pivot)
               .Field("anchoredPosition", &RectTransform::anchoredPosition)
               .Field("sizeDelta", &RectTransform::sizeDelta));
  Register(UiLayoutType<CanvasGroup>("CanvasGroup")
               .Field("alpha", &CanvasGroup::alpha)
               .Field("interactable", &CanvasGroup::interactable)
               .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts));

  // A named variable rather than one chained expression, because GraphicFields takes a non-const
  // reference and has to run after the panel field is in the table.
  UiLayoutType<Image> image("Image");
  image
      .Custom("panel", UiLayoutFieldKind::Panel,
              [](Image& i, const UiLayoutFieldValue& v) {
                // A theme panel: sprite, colour and slicing at once; later fields may override.
                i.SetSprite(v.panel->sprite);
                // Reads atlasSprite, so SetSprite has to come first. Slicing is chosen only when
                // the sprite has a border: a border of 8 on a single side is enough, while four
                // zeros, or no atlas sprite, give Simple.
                i.type = i.atlasSprite && i.atlasSprite->border != glm::vec4(0.0f)
                             ? Image::Type::Sliced
                             : Image::Type::Simple;
                i.color = v.panel->color;
                i.borderScale = v.panel->borderScale;
                return std::string();
              })
      .Custom("sprite", UiLayoutFieldKind::Sprite,
              [](Image& i, const UiLayoutFieldValue& v) {
                // Sets only the sprite and leaves the image type alone, unlike the panel field; a
                // bordered sprite named here needs imageType as well if it is to be sliced.
                i.SetSprite(v.text);
                return std::string();
              })
      .Enum("imageType", {"Simple", "Sliced", "Filled"},
            [](Image& i, int t) { i.type = static_cast<Image::Type>(t); })
      .Field("fillAmount", &Image::fillAmount)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("borderScale", &Image::borderScale);
  GraphicFields(image);  // after the panel, so a colour given wins
  Register(image);

  UiLayoutType<Text> text("Text");
  text.Custom("font", UiLayoutFieldKind::Font,
              [](Text& t, const UiLayoutFieldValue& v) {
                // Anything but "display" falls to the text face. The theme reader accepts no other
                // names than those two, so the fallback stands for "text". Size and weight are set
                // too, which is why the separate fontSize, face and bold fields come later in the
                // table.
                t.face = v.font->face == "display" ? Text::Face::Display : Text::Face::Text;
                t.fontSize = v.font->size;
                t.bold = v.font->bold;
                return std::string();
              })
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Enum("face", {"Text", "Display"},
            [](Text& t, int i) { t.face = static_cast<Text::Face>(i); })
      .Enum("alignment", kAlignments,
            [](Text& t, int i) { t.alignment = static_cast<Text::Align>(i); })
      .Field("bold", &Text::bold)
      .Field("wrap", &Text::wrap)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("bestFit", &Text::bestFit)
      .Field("outlineWidth", &Text::outlineWidth)
      .Field("outlineColor", &Text::outlineColor)
      .Field("shadowOffset", &Text::shadowOffset)
      .Field("shadowColor", &Text::shadowColor);
  GraphicFields(text);
  Register(text);

  Register(SelectableType<Button>("Button"));
  Register(SelectableType<Toggle>("Toggle")
               .Field("isOn", &Toggle::isOn)
               .Ref<Graphic>("graphic", &Toggle::graphic));
  Register(SelectableType<Slider>("Slider")
               .Field("minValue", &Slider::minValue)
               .Field("maxValue", &Slider::maxValue)
               .Field("wholeNumbers", &Slider::wholeNumbers)
               .Field("step", &Slider::step)
               .Custom("value", UiLayoutFieldKind::Number,
                       [](Slider& s, const UiLayoutFieldValue& v) {
                         // Goes through the setter instead of writing a member, so filling in a
                         // layout does not count as a change made by the player.
                         s.SetValueWithoutNotify(v.number);
                         return std::string();
                       })
               .Ref<RectTransform>("fillRect", &Slider::fillRect)
               .Ref<RectTransform>("handleRect", &Slider::handleRect));
  Register(SelectableType<InputField>("InputField")
               .Field("characterLimit", &InputField::characterLimit)
               .Custom("text", UiLayoutFieldKind::String,
                       [](InputField& f, const UiLayoutFieldValue& v) {
                         f.SetTextWithoutNotify(v.text);
                         return std::string();
                       })
               .Field("caretBlinkRate", &InputField::caretBlinkRate)
               .Ref<Text>("textComponent", &InputField::textComponent)
               .Ref<Graphic>("placeholder", &InputField::placeholder));
  Register(UiLayoutType<ScrollRect>("ScrollRect")
               .Ref<RectTransform>("content", &ScrollRect::content)
               .Field("horizontal", &ScrollRect::horizontal)
               .Field("vertical", &ScrollRect::vertical)
               .Field("clipContent", &ScrollRect::clipContent)
               .Field("wheelSpeed", &ScrollRect::wheelSpeed));
  Register(UiLayoutType<SnappingPager>("SnappingPager")
               .Ref<ScrollRect>("scroll", &SnappingPager::scroll)
               .Field("snapSpeed", &SnappingPager::snapSpeed)
               .Field("respondToScrollCommands", &SnappingPager::respondToScrollCommands));
  Register(LayoutGroupType<HorizontalLayoutGroup>("HorizontalLayoutGroup"));
  Register(LayoutGroupType<VerticalLayoutGroup>("VerticalLayoutGroup"));
  Register(UiLayoutType<LayoutElement>("LayoutElement")
               .Field("ignoreLayout", &LayoutElement::ignoreLayout));
  // Has no fields to set; the entry is there so that the name resolves to a type.
  Register(UiLayoutType<EventSystem>("EventSystem"));
}
