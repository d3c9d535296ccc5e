#pragma once
// How the layout builder makes one component type: a factory and the table
// of its fields. The checker reads the same table without building anything.
//
//   UiLayoutRegistry::Instance().Register(
//       UiLayoutType<Dialog>("Dialog")
//           .Field("dontCloseOnButtonClick", &Dialog::dontCloseOnButtonClick)
//           .Ref("labelTitle", &Dialog::labelTitle)           // a Text* on the named element
//           .Object("panelButtonLeft", &Dialog::panelButtonLeft)  // a GameObject*
//           .RefList("highlightTextObjects", &F::highlightTextObjects)
//           .Enum("mode", {"a", "b"}, [](Dialog& d, int i) { ... })
//           .Custom("caption", UiLayoutFieldKind::String,
//                   [](Dialog& d, const UiLayoutFieldValue& v) { ...; return std::string(); }));
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/GameObject.h"

class Component;
class UiLayoutTheme;
struct UiLayoutFont;
struct UiLayoutPanel;

enum class UiLayoutFieldKind {
  Number,         // a number
  Int,            // a whole number
  Bool,           // true / false
  String,         // any text
  Vec2,           // [x, y]
  Vec4,           // [a, b, c, d]
  Color,          // "#RRGGBB", "#RRGGBBAA" or "@themeColour"
  Enum,           // one of the field's choices (a string)
  Font,           // a theme font, "@name"
  Panel,          // a theme panel style, "@name"
  Sprite,         // a sprite name of the UI atlas
  Reference,      // the name of another element of the document
  ReferenceList,  // an array of such names
};

// One field's value, already checked against its kind.
struct UiLayoutFieldValue {
  float number = 0.0f;
  int integer = 0;
  bool flag = false;
  std::string text;  // String, Enum, Sprite; Font and Panel names without "@"
  glm::vec2 vec2{0.0f};
  glm::vec4 vec4{0.0f};  // also a Color
  int choice = -1;       // Enum: index into the choices
  const UiLayoutFont* font = nullptr;
  const UiLayoutPanel* panel = nullptr;
  GameObject* object = nullptr;      // Reference
  std::vector<GameObject*> objects;  // ReferenceList
};

struct UiLayoutField {
  std::string name;
  UiLayoutFieldKind kind = UiLayoutFieldKind::String;
  std::vector<std::string> choices;  // Enum
  // Sets the value on the component; a non-empty result is the fault ("needs a Text").
  std::function<std::string(Component&, const UiLayoutFieldValue&)> apply;
};

struct UiLayoutComponentType {
  std::string name;
  // Adds the component to the object (or hands back the one it has, for single ones).
  std::function<Component*(GameObject&)> create;
  std::vector<UiLayoutField> fields;
  // References are set after the whole tree exists, in document order.
  const UiLayoutField* FindField(std::string_view field) const;
};

// Builds a type's table for component class T.
template <class T>
class UiLayoutType {
 public:
  explicit UiLayoutType(std::string name) {
    type_.name = std::move(name);
    type_.create = [](GameObject& o) -> Component* {
      if (T* t = o.GetComponent<T>()) return t;  // one of each per object
      return o.AddComponent<T>();
    };
  }
  UiLayoutType& Field(std::string name, float T::*m) {
    return Add(std::move(name), UiLayoutFieldKind::Number,
               [m](T& t, const UiLayoutFieldValue& v) { t.*m = v.number; });
  }
  UiLayoutType& Field(std::string name, int T::*m) {
    return Add(std::move(name), UiLayoutFieldKind::Int,
               [m](T& t, const UiLayoutFieldValue& v) { t.*m = v.integer; });
  }
  UiLayoutType& Field(std::string name, bool T::*m) {
    return Add(std::move(name), UiLayoutFieldKind::Bool,
               [m](T& t, const UiLayoutFieldValue& v) { t.*m = v.flag; });
  }
  UiLayoutType& Field(std::string name, std::string T::*m) {
    return Add(std::move(name), UiLayoutFieldKind::String,
               [m](T& t, const UiLayoutFieldValue& v) { t.*m = v.text; });
  }
  UiLayoutType& Field(std::string name, glm::vec2 T::*m) {
    return Add(std::move(name), UiLayoutFieldKind::Vec2,
               [m](T& t, const UiLayoutFieldValue& v) { t.*m = v.vec2; });
  }
  // glm::vec4 members are colours.
  UiLayoutType& Field(std::string name, glm::vec4 T::*m) {
    return Add(std::move(name), UiLayoutFieldKind::Color,
               [m](T& t, const UiLayoutFieldValue& v) { t.*m = v.vec4; });
  }
  UiLayoutType& Enum(std::string name, std::vector<std::string> choices,
                     std::function<void(T&, int)> set) {
    Add(std::move(name), UiLayoutFieldKind::Enum,
        [set](T& t, const UiLayoutFieldValue& v) { set(t, v.choice); });
    type_.fields.back().choices = std::move(choices);
    return *this;
  }
  UiLayoutType& Object(std::string name, GameObject* T::*m) {
    return Add(std::move(name), UiLayoutFieldKind::Reference,
               [m](T& t, const UiLayoutFieldValue& v) { t.*m = v.object; });
  }
  // A component C on the named element.
  template <class C>
  UiLayoutType& Ref(std::string name, C* T::*m) {
    return AddChecked(std::move(name), UiLayoutFieldKind::Reference,
                      [m](T& t, const UiLayoutFieldValue& v) -> std::string {
                        C* c = v.object ? v.object->GetComponent<C>() : nullptr;
                        if (v.object && !c) return "'" + v.object->name() + "' lacks the component";
                        t.*m = c;
                        return {};
                      });
  }
  template <class C>
  UiLayoutType& RefList(std::string name, std::vector<C*> T::*m) {
    return AddChecked(std::move(name), UiLayoutFieldKind::ReferenceList,
                      [m](T& t, const UiLayoutFieldValue& v) -> std::string {
                        std::vector<C*> out;
                        for (GameObject* o : v.objects) {
                          C* c = o->GetComponent<C>();
                          if (!c) return "'" + o->name() + "' lacks the component";
                          out.push_back(c);
                        }
                        t.*m = std::move(out);
                        return {};
                      });
  }
  UiLayoutType& ObjectList(std::string name, std::vector<GameObject*> T::*m) {
    return Add(std::move(name), UiLayoutFieldKind::ReferenceList,
               [m](T& t, const UiLayoutFieldValue& v) { t.*m = v.objects; });
  }
  // Anything else: return a fault text, or empty when the value was taken.
  UiLayoutType& Custom(std::string name, UiLayoutFieldKind kind,
                       std::function<std::string(T&, const UiLayoutFieldValue&)> set) {
    return AddChecked(std::move(name), kind, std::move(set));
  }
  // The factory, when the component needs more than AddComponent<T>().
  UiLayoutType& Create(std::function<Component*(GameObject&)> create) {
    type_.create = std::move(create);
    return *this;
  }

  operator UiLayoutComponentType() const { return type_; }
  const UiLayoutComponentType& type() const { return type_; }

 private:
  UiLayoutType& Add(std::string name, UiLayoutFieldKind kind,
                    std::function<void(T&, const UiLayoutFieldValue&)> set) {
    return AddChecked(std::move(name), kind,
                      [set](T& t, const UiLayoutFieldValue& v) -> std::string {
                        set(t, v);
                        return {};
                      });
  }
  UiLayoutType& AddChecked(std::string name, UiLayoutFieldKind kind,
                           std::function<std::string(T&, const UiLayoutFieldValue&)> set) {
    type_.fields.push_back(
        {std::move(name), kind, {}, [set](Component& c, const UiLayoutFieldValue& v) {
           T* t = dynamic_cast<T*>(&c);
           return t ? set(*t, v) : std::string("wrong component");
         }});
    return *this;
  }
  UiLayoutComponentType type_;
};
