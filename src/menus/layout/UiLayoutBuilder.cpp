/*
 * Checks a layout document in full, then turns it into scene objects. A Walker goes through the
 * document once, recording faults and a flat list of nodes with parents ahead of their children;
 * names and references are compared after the walk. Build stops if that check found faults.
 * Otherwise it creates the objects from the list, then the components, then sets plain fields,
 * then references, and activates the root last. The file and folder functions load documents and
 * pass them to the same check, so both routes report the same rules.
 */
#include "menus/layout/UiLayoutBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "menus/layout/UiLayoutRegistry.h"
#include "menus/layout/UiLayoutTheme.h"
#include "platform/io/Paths.h"
#include "platform/scene/World.h"
#include "platform/ui/UiAtlas.h"
#include "storage/GameEnginePropertyList.h"
#include "storage/PropertyListReader.h"

namespace {
// A key outside these sets is reported as unknown, so a newly supported key has to be listed here
// as well as read below.
const std::set<std::string, std::less<>> kDocumentKeys{"name", "kind", "root"};
const std::set<std::string, std::less<>> kObjectKeys{"name", "active", "components", "children"};
const std::set<std::string, std::less<>> kKinds{"menu", "dialog", "overlay", "theme"};

// Also the base of the Int and vector kinds, so its limits hold there too. The 1e9 bound is below
// the 32-bit int maximum of about 2.1e9, which lets the Int case cast the result.
std::optional<float> Number(const PropertyListValue& v) {
  if (!v.isNumber()) return std::nullopt;
  auto d = v.ToDouble();
  if (!d || !std::isfinite(*d) || std::fabs(*d) > 1e9) return std::nullopt;
  return static_cast<float>(*d);
}

bool SameText(std::string_view a, std::string_view b) {
  // The four-iterator form of equal also compares lengths, so a prefix does not match. The casts
  // matter because tolower is undefined for negative char values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Completes the sentence "bad value (expected ...)" in Parse, so each text is a noun phrase.
const char* Expected(UiLayoutFieldKind k) {
  switch (k) {
    case UiLayoutFieldKind::Number:
      return "a number";
    case UiLayoutFieldKind::Int:
      return "a whole number";
    case UiLayoutFieldKind::Bool:
      return "true or false";
    case UiLayoutFieldKind::String:
      return "a string";
    case UiLayoutFieldKind::Vec2:
      return "an array of 2 numbers";
    case UiLayoutFieldKind::Vec4:
      return "an array of 4 numbers";
    case UiLayoutFieldKind::Color:
      return "\"#RRGGBB\", \"#RRGGBBAA\" or a theme colour \"@name\"";
    case UiLayoutFieldKind::Enum:
      return "one of the choices";
    case UiLayoutFieldKind::Font:
      return "a theme font \"@name\"";
    case UiLayoutFieldKind::Panel:
      return "a theme panel \"@name\"";
    case UiLayoutFieldKind::Sprite:
      return "a sprite name";
    case UiLayoutFieldKind::Reference:
      return "an element's name";
    case UiLayoutFieldKind::ReferenceList:
      return "an array of element names";
  }
  return "a value";
}

// One object of the document, as found by the walk.
struct Node {
  // Points into the caller's document, which must outlive the walk and the build.
  const GameEnginePropertyList* dict = nullptr;
  std::string name;  // its name, or its place when it has none
  // An index rather than a pointer, because the list may reallocate while it grows. The root has
  // -1.
  int parent = -1;   // index in the walk's list
  // Null during the check; Build fills it in.
  GameObject* object = nullptr;
};

// Gathers faults instead of stopping at the first, so one run reports as many as it can. Build
// reuses the same walker for its node list and for parsing, so a value is read by the same rules
// when checked and when applied.
class Walker {
 public:
  Walker(std::string_view file, const UiLayoutTheme& theme) : file_(file), theme_(theme) {}

  void Fault(const std::string& element, const std::string& rule) {
    errors.push_back(file_ + ": " + element + ": " + rule);
  }

  // Pass one: shape, names and plain values. References are only collected.
  void Check(const GameEnginePropertyList& doc) {
    for (const auto& e : doc)
      if (!kDocumentKeys.count(e.key)) Fault("(document)", "unknown key '" + e.key + "'");
    const PropertyListValue* name = doc.Find("name");
    if (!name || !name->get<std::string>() || name->get<std::string>()->empty()) {
      // The comparison below is skipped when no file name is expected, as with Build's default
      // "layout".
      Fault("(document)", "missing 'name'");
    } else if (!expectedName_.empty() && *name->get<std::string>() != expectedName_) {
      Fault("(document)", "name '" + *name->get<std::string>() + "' is not the file's name '" +
                              expectedName_ + "'");
    }
    const PropertyListValue* kind = doc.Find("kind");
    const std::string* k = kind ? kind->get<std::string>() : nullptr;
    // "theme" is a known kind but is refused here; CheckFile sends theme documents elsewhere
    // before this check.
    if (!k || !kKinds.count(*k) || *k == "theme")
      Fault("(document)", "kind must be \"menu\", \"dialog\" or \"overlay\"");
    const PropertyListValue* root = doc.Find("root");
    if (!root || !root->dict()) {
      Fault("(document)", "missing 'root' (a dict)");
      // The node list stays empty here, but the fault just recorded keeps Build from reading its
      // first entry.
      return;
    }
    Walk(*root->dict(), "root", 0, -1);
    // Pass two: every reference names an element of this document.
    for (const auto& [where, target] : references_)
      if (!names_.count(target))
        Fault(where.first, where.second + ": missing reference '" + target + "'");
  }

  // Parses a plain value; references are resolved later.
  bool Parse(const UiLayoutField& f, const PropertyListValue& v, UiLayoutFieldValue& out,
             std::string* why) {
    // On success only the members of `out` that belong to the kind are filled. A break leads to
    // the general message at the end, while cases that know more write their own. `why` must not
    // be null.
    switch (f.kind) {
      case UiLayoutFieldKind::Number:
        if (auto n = Number(v)) return out.number = *n, true;
        break;
      case UiLayoutFieldKind::Int:
        // 3.0 passes as 3, while 3.5 fails because its floor is 3.
        if (auto n = Number(v); n && std::floor(*n) == *n)
          return out.integer = static_cast<int>(*n), true;
        break;
      case UiLayoutFieldKind::Bool:
        if (auto* b = v.get<bool>()) return out.flag = *b, true;
        break;
      case UiLayoutFieldKind::String:
        if (auto* s = v.get<std::string>()) return out.text = *s, true;
        break;
      case UiLayoutFieldKind::Vec2:
      case UiLayoutFieldKind::Vec4: {
        std::size_t n = f.kind == UiLayoutFieldKind::Vec2 ? 2 : 4;
        const PropertyListArray* a = v.array();
        // The length must match exactly; a longer array is refused, not cut.
        if (!a || a->size() != n) break;
        glm::vec4 x{0.0f};
        bool ok = true;
        for (std::size_t i = 0; i < n; ++i) {
          auto c = Number((*a)[i]);
          if (!c)
            ok = false;
          else
            x[static_cast<int>(i)] = *c;
        }
        if (!ok) break;
        out.vec4 = x;
        // Both members are filled for either kind: [10, 20] gives vec2 (10, 20) and vec4 (10, 20,
        // 0, 0).
        out.vec2 = {x.x, x.y};
        return true;
      }
      case UiLayoutFieldKind::Color: {
        const std::string* s = v.get<std::string>();
        if (!s) break;
        if (auto c = theme_.Color(*s)) return out.vec4 = *c, true;
        // Only text starting with "@" was meant as a theme name. Other bad text, such as "red",
        // gets the general message listing the accepted forms.
        if (!s->empty() && (*s)[0] == '@') return *why = "unknown theme colour '" + *s + "'", false;
        break;
      }
      case UiLayoutFieldKind::Enum: {
        const std::string* s = v.get<std::string>();
        if (!s) break;
        for (std::size_t i = 0; i < f.choices.size(); ++i)
          if (SameText(f.choices[i], *s)) {
            out.choice = static_cast<int>(i);
            // Takes the spelling from the field's table, so with a choice "Left" the document may
            // say "left" and the setter still sees "Left".
            out.text = f.choices[i];
            return true;
          }
        std::string list;
        for (const std::string& c : f.choices) list += (list.empty() ? "" : ", ") + c;
        *why = "bad value '" + *s + "' (expected one of " + list + ")";
        return false;
      }
      case UiLayoutFieldKind::Font:
      case UiLayoutFieldKind::Panel: {
        const std::string* s = v.get<std::string>();
        if (!s || s->empty() || (*s)[0] != '@') break;
        bool font = f.kind == UiLayoutFieldKind::Font;
        // The lookups below get the whole text with its "@"; only the stored name loses it.
        out.text = s->substr(1);
        if (font && (out.font = theme_.Font(*s))) return true;
        if (!font && (out.panel = theme_.Panel(*s))) return true;
        *why = std::string("unknown theme ") + (font ? "font" : "panel") + " '" + *s + "'";
        return false;
      }
      case UiLayoutFieldKind::Sprite: {
        const std::string* s = v.get<std::string>();
        if (!s) break;
        // An empty name is accepted without a look in the atlas.
        if (s->empty() || UiAtlas::Shared().Find(*s)) return out.text = *s, true;
        *why = "unknown sprite '" + *s + "'";
        return false;
      }
      case UiLayoutFieldKind::Reference:
        // Yields only the name. Whether the element exists is settled after the walk, and Build
        // looks up the object.
        if (auto* s = v.get<std::string>()) return out.text = *s, true;
        break;
      case UiLayoutFieldKind::ReferenceList: {
        const PropertyListArray* a = v.array();
        if (!a) break;
        // Entries must be non-empty strings, though the array itself may be empty. Later loops
        // dereference each entry on the strength of this test.
        for (const PropertyListValue& x : *a)
          if (!x.get<std::string>() || x.get<std::string>()->empty())
            return *why = "bad value (expected an array of element names)", false;
        return true;
      }
    }
    *why = std::string("bad value (expected ") + Expected(f.kind) + ")";
    return false;
  }

  std::vector<std::string> errors;
  // In walk order, with each parent ahead of its children; Build depends on this.
  std::vector<Node> nodes;
  // Must be set before Check; empty turns the file name comparison off.
  std::string expectedName_;

 private:
  void Walk(const GameEnginePropertyList& obj, const std::string& place, int depth, int parent) {
    // Bounds the recursion. The root is depth 0, so depth 64 is the last one accepted.
    if (depth > 64) {
      Fault(place, "nested too deep");
      return;
    }
    const PropertyListValue* n = obj.Find("name");
    const std::string* name = n ? n->get<std::string>() : nullptr;
    // Faults use the name when there is one, else the place. The third child of "panel" without a
    // name shows as "panel/children[2]".
    std::string element = name && !name->empty() ? *name : place;
    if (!name || name->empty())
      Fault(place, "missing 'name'");
    else if (!names_.insert(*name).second)
      Fault(element, "duplicate name '" + *name + "'");
    // Taken before the push, so it is this node's own index. A root with children A and B, where A
    // has a child C, is listed as root, A, C, B with parents -1, 0, 1, 0.
    int self = static_cast<int>(nodes.size());
    nodes.push_back({&obj, element, parent, nullptr});
    for (const auto& e : obj)
      if (!kObjectKeys.count(e.key)) Fault(element, "unknown key '" + e.key + "'");
    if (const PropertyListValue* a = obj.Find("active"); a && !a->get<bool>())
      Fault(element, "active: bad value (expected true or false)");
    if (const PropertyListValue* comps = obj.Find("components")) {
      if (!comps->array())
        Fault(element, "components: bad value (expected an array)");
      else {
        // Fresh for each element: a type may appear once per element, but on many elements.
        std::set<std::string> seen;
        for (const PropertyListValue& c : *comps->array()) CheckComponent(c, element, seen);
      }
    }
    if (const PropertyListValue* kids = obj.Find("children")) {
      if (!kids->array()) {
        Fault(element, "children: bad value (expected an array)");
        return;
      }
      int i = 0;
      for (const PropertyListValue& c : *kids->array()) {
        // The index counts bad entries too, so it matches the position in the array.
        std::string childPlace = element + "/children[" + std::to_string(i++) + "]";
        if (!c.dict())
          Fault(childPlace, "bad value (expected a dict)");
        else
          Walk(*c.dict(), childPlace, depth + 1, self);
      }
    }
  }

  void CheckComponent(const PropertyListValue& c, const std::string& element,
                      std::set<std::string>& seen) {
    const GameEnginePropertyList* d = c.dict();
    if (!d) {
      Fault(element, "components: bad value (expected a dict)");
      return;
    }
    std::string type = d->getString("type");
    if (type.empty()) {
      Fault(element, "component without a 'type'");
      return;
    }
    const UiLayoutComponentType* t = UiLayoutRegistry::Instance().Find(type);
    if (!t) {
      Fault(element, "unknown component '" + type + "'");
      return;
    }
    // The default factory hands back a component the object already has, so a second entry would
    // write over the first. The fields are still checked after this fault.
    if (!seen.insert(type).second) Fault(element, "duplicate component '" + type + "'");
    for (const auto& e : *d) {
      if (e.key == "type") continue;
      const UiLayoutField* f = t->FindField(e.key);
      if (!f) {
        Fault(element, type + ": unknown field '" + e.key + "'");
        continue;
      }
      UiLayoutFieldValue v;
      std::string why;
      if (!Parse(*f, e.value, v, &why)) {
        Fault(element, type + "." + e.key + ": " + why);
        continue;
      }
      // An empty single reference means no element, so there is nothing to look up.
      if (f->kind == UiLayoutFieldKind::Reference && !v.text.empty())
        references_.emplace_back(std::make_pair(element, type + "." + e.key), v.text);
      // Parse has accepted the value, so it is an array of non-empty strings and can be
      // dereferenced directly.
      if (f->kind == UiLayoutFieldKind::ReferenceList)
        for (const PropertyListValue& x : *e.value.array())
          references_.emplace_back(std::make_pair(element, type + "." + e.key),
                                   *x.get<std::string>());
    }
  }

  std::string file_;
  // Held by reference, so the theme must outlive the walker.
  const UiLayoutTheme& theme_;
  std::set<std::string, std::less<>> names_;
  // Each entry is ((element, "Type.field"), target name). Keeping them until the walk ends lets an
  // element refer to one that comes later.
  std::vector<std::pair<std::pair<std::string, std::string>, std::string>> references_;
};

// "MenuDemo.plist" gives "MenuDemo"; a name without that extension gives an empty string, which
// switches the name comparison off.
std::string BaseName(std::string_view file) {
  std::filesystem::path p{std::string(file)};
  return p.extension() == ".plist" ? p.stem().string() : std::string();
}
}  // namespace

std::vector<std::string> UiLayoutBuilder::Check(const GameEnginePropertyList& document,
                                                std::string_view file, const UiLayoutTheme* theme) {
  Walker w(file, theme ? *theme : UiLayoutTheme::Current());
  w.expectedName_ = BaseName(file);
  w.Check(document);
  return w.errors;
}

UiLayoutBuild UiLayoutBuilder::Build(const GameEnginePropertyList& document, World& scene,
                                     GameObject* parent, std::string_view file,
                                     const UiLayoutTheme* theme) {
  UiLayoutBuild out;
  const UiLayoutTheme& th = theme ? *theme : UiLayoutTheme::Current();
  Walker w(file, th);
  w.expectedName_ = BaseName(file);
  w.Check(document);
  // From here on the document's shape is known to be right. The unguarded dereferences below, of
  // component arrays, types and reference names, rely on this return.
  if (!w.errors.empty()) {
    out.errors = std::move(w.errors);
    return out;
  }
  // Objects first, under a root kept inactive until everything is set.
  std::map<std::string, GameObject*, std::less<>> byName;
  GameObject* root = nullptr;
  for (Node& n : w.nodes) {
    // Parents come first in the list, so the parent's object has already been created. Only the
    // document's root goes under the caller's parent.
    GameObject* p = n.parent >= 0 ? w.nodes[n.parent].object : parent;
    GameObject* o = scene.CreateObject(n.name, p);
    if (!root) {
      root = o;
      // Done before any child or component is added, so that everything joins a tree that is
      // already inactive.
      root->SetActive(false);
    }
    n.object = o;
    // The check refused missing and duplicate names, so each name maps to one object.
    byName[n.name] = o;
  }
  std::vector<std::string> faults;
  // Components and plain fields, in each type's field order (a dict has no order).
  struct Pending {
    Component* component;
    const UiLayoutComponentType* type;
    const GameEnginePropertyList* fields;
    std::string element;
  };
  std::vector<Pending> pending;
  for (const Node& n : w.nodes) {
    if (const PropertyListValue* comps = n.dict->Find("components"))
      for (const PropertyListValue& c : *comps->array()) {
        const GameEnginePropertyList* d = c.dict();
        const UiLayoutComponentType* t = UiLayoutRegistry::Instance().Find(d->getString("type"));
        Component* comp = t->create(*n.object);
        if (!comp) {
          faults.push_back(std::string(file) + ": " + n.name + ": " + t->name + ": cannot be made");
          // Goes on to collect further faults; the tree is given up below.
          continue;
        }
        pending.push_back({comp, t, d, n.name});
      }
  }
  auto apply = [&](bool references) {
    // Goes by the type's field table, not the document, so the order of registration decides the
    // order in which setters run.
    for (const Pending& p : pending)
      for (const UiLayoutField& f : p.type->fields) {
        if (f.name == "type") continue;  // the component's type, not a field
        bool isRef =
            f.kind == UiLayoutFieldKind::Reference || f.kind == UiLayoutFieldKind::ReferenceList;
        if (isRef != references) continue;
        const PropertyListValue* raw = p.fields->Find(f.name);
        if (!raw) continue;
        UiLayoutFieldValue v;
        std::string why;
        if (!w.Parse(f, *raw, v, &why)) continue;  // the check has told
        // The check proved that the name exists, so operator[] finds an entry and does not insert
        // a null one. An empty name leaves the object null, which clears the target field.
        if (f.kind == UiLayoutFieldKind::Reference && !v.text.empty()) v.object = byName[v.text];
        if (f.kind == UiLayoutFieldKind::ReferenceList)
          for (const PropertyListValue& x : *raw->array())
            v.objects.push_back(byName[*x.get<std::string>()]);
        // Catches what the check cannot see, such as a named element that lacks the component a
        // Ref field needs.
        std::string fault = f.apply(*p.component, v);
        if (!fault.empty())
          faults.push_back(std::string(file) + ": " + p.element + ": " + p.type->name + "." +
                           f.name + ": " + fault);
      }
  };
  apply(false);
  // Runs after the plain fields, so a reference setter sees its component with those already set.
  // The referenced components exist by now, even those listed later in the document.
  apply(true);
  if (!faults.empty()) {
    // One fault gives up the whole build, so the caller gets either a complete tree or no root.
    scene.Destroy(root);
    out.errors = std::move(faults);
    return out;
  }
  // Inactive elements are switched off while the root is still inactive, so they are not briefly
  // active when it is switched on.
  for (const Node& n : w.nodes)
    if (n.object != root)
      if (const PropertyListValue* a = n.dict->Find("active"); a && !*a->get<bool>())
        n.object->SetActive(false);
  const PropertyListValue* rootActive = w.nodes.front().dict->Find("active");
  // Without an "active" key the root is switched on. This comes last because it brings the tree to
  // life.
  root->SetActive(!rootActive || *rootActive->get<bool>());
  out.root = root;
  return out;
}

UiLayoutBuild UiLayoutBuilder::BuildFile(const std::filesystem::path& file, World& scene,
                                         GameObject* parent) {
  UiLayoutBuild out;
  std::string why;
  auto doc = PropertyListReader::LoadFile(file, &why);
  if (!doc) {
    out.errors.push_back(file.filename().string() + ": (document): " + why);
    return out;
  }
  // Passes no theme, so the current one is used. Passing the file name also makes the document's
  // name have to match it.
  return Build(*doc, scene, parent, file.filename().string());
}

std::vector<std::string> UiLayoutBuilder::CheckFile(const std::filesystem::path& file) {
  std::string why;
  std::string shown = file.filename().string();
  auto doc = PropertyListReader::LoadFile(file, &why);
  if (!doc) return {shown + ": (document): " + why};
  // Themes follow other rules, so they are parsed as a theme and only the faults are kept.
  if (doc->getString("kind") == "theme") {
    std::vector<std::string> errors;
    UiLayoutTheme::FromDocument(*doc, shown, &errors);
    return errors;
  }
  return Check(*doc, shown);
}

std::vector<std::string> UiLayoutBuilder::CheckFolder(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    return {folder.string() + ": (folder): not found"};
  std::vector<std::filesystem::path> files;
  // Looks at the folder's direct entries only, not at subfolders.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.path().extension() == ".plist") files.push_back(e.path());
  // Directory order is unspecified, so sorting keeps the report stable. A.plist, Theme.plist and
  // Z.plist are handled as Theme, A, Z, which has the theme ready before the first layout.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    bool ta = a.filename() == "Theme.plist", tb = b.filename() == "Theme.plist";
    return ta != tb ? ta : a < b;
  });
  // Layouts are checked against the folder's own theme.
  std::optional<UiLayoutTheme> theme;
  for (const auto& f : files) {
    if (f.filename() == "Theme.plist") {
      std::vector<std::string> errors;
      theme = UiLayoutTheme::LoadFile(f, &errors);
      out.insert(out.end(), errors.begin(), errors.end());
      continue;
    }
    std::string why;
    auto doc = PropertyListReader::LoadFile(f, &why);
    if (!doc) {
      out.push_back(f.filename().string() + ": (document): " + why);
      continue;
    }
    // With no theme loaded the null pointer makes Check use the current one.
    auto errors = Check(*doc, f.filename().string(), theme ? &*theme : nullptr);
    out.insert(out.end(), errors.begin(), errors.end());
  }
  return out;
}

std::filesystem::path UiLayoutBuilder::Folder() {
  return Paths::AssetDir() / "ui";
}

std::optional<GameEnginePropertyList> UiLayoutBuilder::LoadDocument(
    std::string_view name, std::vector<std::string>* errors) {
  std::string file = std::string(name) + ".plist";
  // Names only: a layout cannot be read from elsewhere through its name.
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name[0] == '.') {
    if (errors) errors->push_back(file + ": (document): not a layout name");
    return std::nullopt;
  }
  std::string why;
  auto doc = PropertyListReader::LoadFile(Folder() / file, &why);
  // `errors` may be null; the caller then learns of a failure only from the empty result.
  if (!doc && errors) errors->push_back(file + ": (document): " + why);
  return doc;
}
