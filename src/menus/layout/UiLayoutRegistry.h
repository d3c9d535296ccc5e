#pragma once
// Component type name -> factory and field table, for the layout builder and
// its checker. The toolkit's types are there from the start ("Canvas",
// "RectTransform", "CanvasGroup", "Image", "Text", "Button", "Toggle",
// "Slider", "InputField", "ScrollRect", "SnappingPager",
// "HorizontalLayoutGroup", "VerticalLayoutGroup"); higher layers add theirs
// before they build. src/menus puts its types in
// `MenuLayoutTypes::Register(UiLayoutRegistry&)` (menus/MenuLayoutTypes.h),
// which `brasquell content check` calls when it exists. No type may have a
// field named "type": that key names the component in a document. A Canvas
// made from a document scales with screenMatchMode "Expand" unless it says
// otherwise, so a menu laid out at 1920x1080 shows whole at 4:3 and 21:9.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "menus/layout/UiLayoutComponentType.h"

class UiLayoutRegistry {
 public:
  static UiLayoutRegistry& Instance();

  // A type of the same name is replaced, so registering twice is harmless.
  void Register(UiLayoutComponentType type);
  const UiLayoutComponentType* Find(std::string_view name) const;
  std::vector<std::string> TypeNames() const;

 private:
  UiLayoutRegistry();
  std::map<std::string, UiLayoutComponentType, std::less<>> types_;
};
