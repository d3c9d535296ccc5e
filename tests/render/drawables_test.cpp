/*
 * Checks that the per-world lists of drawable components agree with a full search of the world
 * while objects are switched, copied and destroyed. One test runs a chain of steps on a single
 * scene and compares after each step, both at once and after the next frame. The others cover
 * which camera counts as the main one and that two living Applications keep separate lists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/app/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawables.h"
#include "platform/render/Effects.h"
#include "platform/render/MeshRenderer.h"

namespace {
// What the renderer draws from the lists: the active and enabled ones, in order.
template <class T>
std::vector<T*> Listed(const DrawList<T>& list) {
  std::vector<T*> out;
  // The lists also hold components that are switched off, so they have to be filtered before they
  // can equal a search, which finds the active ones.
  for (T* c : list.items())
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

// The lists must always say what a search of every component would find.
void ExpectListsMatchASearch(World& w, const std::string& step) {
  // Whole vectors are compared, so a component in the wrong place fails just like a missing one.
  Drawables& d = Drawables::Of(w);
  EXPECT_EQ(Listed(d.meshes), w.FindObjectsOfType<MeshRenderer>()) << step;
  EXPECT_EQ(Listed(d.sprites), w.FindObjectsOfType<SpriteRenderer>()) << step;
  EXPECT_EQ(Listed(d.particles), w.FindObjectsOfType<ParticleSystem>()) << step;
  EXPECT_EQ(Listed(d.trails), w.FindObjectsOfType<TrailRenderer>()) << step;
  EXPECT_EQ(Listed(d.cameras), w.FindObjectsOfType<Camera>()) << step;
  EXPECT_EQ(Listed(d.lights), w.FindObjectsOfType<Light>()) << step;
}

// Carries one component of each of four drawable kinds, so a single change to the object or its
// parent is tested on four lists at once.
GameObject* Figure(const std::string& name, GameObject* parent = nullptr) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<MeshRenderer>();
  o->AddComponent<SpriteRenderer>();
  o->AddComponent<ParticleSystem>();
  o->AddComponent<TrailRenderer>();
  return o;
}
}  // namespace

TEST(Drawables, FollowComponentsAsTheyComeAndGo) {
  Application app;
  World& w = app.world();
  GameObject* team = GameObject::Create("Team");
  GameObject* a = Figure("A", team);
  GameObject* b = Figure("B", team);
  GameObject* c = Figure("C");
  GameObject* cam = GameObject::Create("Cam");
  cam->AddComponent<Camera>();
  cam->AddComponent<Light>();
  GameObject* hidden = GameObject::Create("Hidden");
  // Switched off before the child is made, so the child's components are created inactive. They
  // still have to turn up in the right place once the parent is shown.
  hidden->SetActive(false);
  Figure("UnderHidden", hidden);
  // Filled in by the step "copy made" and used by later ones. The steps capture by reference and
  // build on each other, so their order matters.
  GameObject* clone = nullptr;
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"built", [] {}},
      {"first disabled", [&] { a->GetComponent<MeshRenderer>()->setEnabled(false); }},
      // Back in its creation place, ahead of later ones, not at the end.
      {"first enabled again", [&] { a->GetComponent<MeshRenderer>()->setEnabled(true); }},
      {"parent deactivated", [&] { team->SetActive(false); }},
      {"parent active again", [&] { team->SetActive(true); }},
      {"inactive parent shown", [&] { hidden->SetActive(true); }},
      {"component destroyed", [&] { GameObject::Destroy(b->GetComponent<SpriteRenderer>()); }},
      {"object destroyed", [&] { GameObject::Destroy(c); }},
      {"copy made", [&] { clone = GameObject::Instantiate(a); }},
      {"copy's particles off", [&] { clone->GetComponent<ParticleSystem>()->setEnabled(false); }},
      {"camera object off", [&] { cam->SetActive(false); }},
      {"copy destroyed", [&] { GameObject::Destroy(clone); }},
  };
  for (const auto& [name, step] : steps) {
    step();
    // Compared before the frame runs too, as a destroyed object may still be present until the
    // frame ends. The lists and the search must agree in that state as well.
    ExpectListsMatchASearch(w, name + ", same frame");
    app.Step();
    ExpectListsMatchASearch(w, name + ", next frame");
  }
  // Destroyed ones have left the lists, not only dropped out of view.
  EXPECT_EQ(Drawables::Of(w).meshes.items().size(), 3u) << "A, B and the one under Hidden";
}

TEST(Drawables, MainCameraIsTheNamedOneElseTheFirstEnabled) {
  Application app;
  GameObject* other = GameObject::Create("Preview Camera");
  Camera* first = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), first);
  GameObject* mainObj = GameObject::Create("Main Camera");
  Camera* named = mainObj->AddComponent<Camera>();
  // The camera named "Main Camera" wins although the other was created first. Once disabled it no
  // longer counts, and the first enabled one takes over.
  EXPECT_EQ(Camera::main(), named);
  named->setEnabled(false);
  EXPECT_EQ(Camera::main(), first);
  first->setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* tagged = GameObject::Create("Broadcast");
  tagged->tag = "MainCamera";
  Camera* byTag = tagged->AddComponent<Camera>();
  // With the older camera enabled again, the tagged one is still chosen: the tag works like the
  // name and goes before creation order.
  first->setEnabled(true);
  EXPECT_EQ(Camera::main(), byTag);
}

TEST(Drawables, EachWorldHasItsOwn) {
  Application outer;
  GameObject::Create("Outer")->AddComponent<MeshRenderer>();
  {
    // While this Application lives, GameObject::Create puts new objects into its world. When it
    // ends, the outer list must have neither gained nor lost an entry.
    Application inner;
    GameObject::Create("Inner")->AddComponent<MeshRenderer>();
    ASSERT_EQ(Drawables::Of(inner.world()).meshes.items().size(), 1u);
    EXPECT_EQ(Drawables::Of(inner.world()).meshes.items()[0]->name(), "Inner");
  }
  ASSERT_EQ(Drawables::Of(outer.world()).meshes.items().size(), 1u);
  EXPECT_EQ(Drawables::Of(outer.world()).meshes.items()[0]->name(), "Outer");
}
