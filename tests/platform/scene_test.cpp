/*
 * Runs small worlds frame by frame and compares what happens to their objects with an exact
 * expected record. Life writes each callback it receives into the list behind gEvents, which
 * SceneTest points at its own vector for the length of one test, and the assertions read that list
 * between steps. Other checks ask the world directly, by name, by component type or through
 * transforms. Activation and cloning take effect at once, while sweeping destroyed objects and
 * loading a scene wait for the end of a frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/app/Application.h"
#include "platform/util/MathUtil.h"

namespace {
std::vector<std::string>* gEvents = nullptr;

// Every callback dereferences gEvents, so Life may only be used in SceneTest cases. The tag is
// read when the callback runs: Awake inside AddComponent still logs "x", even if the caller
// renames the component straight afterwards.
struct Life : CloneableComponent<Life> {
  std::string tagName = "x";
  void Awake() override { gEvents->push_back(tagName + ":Awake"); }
  void OnEnable() override { gEvents->push_back(tagName + ":OnEnable"); }
  void Start() override { gEvents->push_back(tagName + ":Start"); }
  void Update() override { gEvents->push_back(tagName + ":Update"); }
  void OnDisable() override { gEvents->push_back(tagName + ":OnDisable"); }
  void OnDestroy() override { gEvents->push_back(tagName + ":OnDestroy"); }
};

struct Spawner : Component {
  bool spawned = false;
  void Update() override {
    if (spawned) return;
    spawned = true;
    auto* l = GameObject::Create("child")->AddComponent<Life>();
    (void)l;
  }
};

class SceneTest : public ::testing::Test {
 protected:
  // The Application is a local of each test body, so it is destroyed before TearDown clears the
  // pointer, and callbacks during its destruction still find the list.
  void SetUp() override { gEvents = &events; }
  void TearDown() override { gEvents = nullptr; }
  std::vector<std::string> events;
};
}  // namespace

TEST_F(SceneTest, LifecycleOrderAndDestructionAtEndOfFrame) {
  Application app;
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Life>();
  EXPECT_EQ(events, (std::vector<std::string>{"x:Awake", "x:OnEnable"}));
  app.Step();
  EXPECT_EQ(events.back(), "x:Update");
  EXPECT_EQ(events[2], "x:Start");
  events.clear();
  GameObject::Destroy(go);
  EXPECT_TRUE(go->isDestroyed());
  EXPECT_EQ(GameObject::Find("a"), nullptr) << "a dying object is no longer found";
  app.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"x:Update", "x:OnDisable", "x:OnDestroy"}))
      << "a destroyed object still runs the rest of its frame";
  EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(SceneTest, ObjectsCreatedDuringAFrameStartInTheNext) {
  Application app;
  GameObject::Create("s")->AddComponent<Spawner>();
  app.Step();
  // The child was made inside Update, so its Awake and OnEnable have run within AddComponent, but
  // Start and Update are held back until the next step.
  EXPECT_EQ(events, (std::vector<std::string>{"x:Awake", "x:OnEnable"}));
  app.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"x:Awake", "x:OnEnable", "x:Start", "x:Update"}));
}

TEST_F(SceneTest, FindByNameIncludesInactiveObjects) {
  Application app;
  GameObject* parent = GameObject::Create("Hud");
  GameObject* child = GameObject::Create("Panel", parent);
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(GameObject::Find("Panel"), child);
  EXPECT_EQ(parent->FindChild("Panel"), child);
  EXPECT_EQ(parent->FindChild("Nope"), nullptr);
}

TEST_F(SceneTest, ActivationDrivesEnableDisableAndDefersAwake) {
  Application app;
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("c", parent);
  child->AddComponent<Life>();
  // With an inactive parent even Awake is held back; activating the parent then runs Awake and
  // OnEnable together, before SetActive returns.
  EXPECT_TRUE(events.empty());
  parent->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"x:Awake", "x:OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(events.back(), "x:OnDisable");
  app.Step();
  EXPECT_EQ(events.back(), "x:OnDisable") << "inactive objects do not update";
}

TEST_F(SceneTest, InstantiateCopiesComponentsAndChildren) {
  Application app;
  GameObject* original = GameObject::Create("Player");
  original->AddComponent<Life>()->tagName = "copy";
  GameObject* head = GameObject::Create("Head", original);
  head->transform().setLocalPosition({0, 2, 0});
  head->AddComponent<Life>()->tagName = "head";
  // Drops the callbacks logged while the original was built, so that the list below holds those of
  // the clone alone.
  events.clear();
  GameObject* clone = GameObject::Instantiate(original);
  EXPECT_EQ(clone->name(), "Player(Clone)");
  ASSERT_NE(clone->GetComponent<Life>(), nullptr);
  EXPECT_EQ(clone->GetComponent<Life>()->tagName, "copy");
  GameObject* cloneHead = clone->FindChild("Head");
  ASSERT_NE(cloneHead, nullptr);
  EXPECT_NE(cloneHead, head);
  EXPECT_FLOAT_EQ(cloneHead->transform().position().y, 2.0f);
  // Awake runs once the whole copy exists.
  EXPECT_EQ(events, (std::vector<std::string>{"copy:Awake", "copy:OnEnable", "head:Awake",
                                              "head:OnEnable"}));
}

TEST_F(SceneTest, SceneLoadKeepsSurvivorsAndDropsTheRest) {
  Application app;
  World::RegisterScene("TestMenu", [](World& w) { w.CreateObject("MenuManager"); });
  World::RegisterScene("TestGame", [](World& w) { w.CreateObject("Game"); });
  std::vector<std::string> loaded;
  app.world().AddSceneLoadedListener([&](const std::string& n) { loaded.push_back(n); });
  GameObject* service = GameObject::Create("GameEngineStorage");
  GameObject::Create("child", service);
  GameObject::DontDestroyOnLoad(service);
  ASSERT_TRUE(SceneManager::LoadScene("TestMenu"));
  // LoadScene has already returned true here, which means only that the scene is known and the
  // load is queued.
  EXPECT_EQ(GameObject::Find("MenuManager"), nullptr) << "loads at the end of the frame";
  app.Step();
  EXPECT_NE(GameObject::Find("MenuManager"), nullptr);
  SceneManager::LoadScene("TestGame");
  app.Step();
  EXPECT_EQ(GameObject::Find("MenuManager"), nullptr);
  EXPECT_NE(GameObject::Find("Game"), nullptr);
  EXPECT_EQ(GameObject::Find("GameEngineStorage"), service);
  // The child was never marked itself; it survives because its parent was.
  EXPECT_NE(GameObject::Find("child"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"TestMenu", "TestGame"}));
  EXPECT_EQ(SceneManager::activeSceneName(), "TestGame");
  EXPECT_FALSE(SceneManager::LoadScene("NoSuchScene"));
}

// Searches by type are answered from a list kept per type: it must follow
// components added, disabled, deactivated, destroyed and swept between searches.
TEST_F(SceneTest, SearchesByTypeFollowComponentsAsTheyComeAndGo) {
  Application app;
  auto names = [](const std::vector<Life*>& found) {
    std::vector<std::string> out;
    for (Life* l : found) out.push_back(l->tagName);
    return out;
  };
  // Components are tagged after their object so that results can be compared as names. The order
  // of the add calls matters, since the searches are expected to answer in that order.
  auto add = [](const char* name) {
    Life* l = GameObject::Create(name)->AddComponent<Life>();
    l->tagName = name;
    return l;
  };
  Life* a = add("a");
  EXPECT_EQ(names(app.world().FindObjectsOfType<Life>()), (std::vector<std::string>{"a"}));
  EXPECT_EQ(app.world().FindObjectOfType<Spawner>(), nullptr);
  Life* b = add("b");
  Life* c = add("c");
  // The flag is set beforehand because the "swept" case steps the world, and a Spawner that had
  // not yet spawned would add a Life tagged "x" to the results.
  GameObject::Create("s")->AddComponent<Spawner>()->spawned = true;
  // The steps build on each other, each starting from the world the one before left, so they
  // cannot be reordered. `active` is what a plain search returns, `all` what it returns when
  // inactive and disabled components are included.
  struct Case {
    const char* step;
    std::function<void()> change;
    std::vector<std::string> active, all;
  };
  const Case cases[] = {
      {"added", [] {}, {"a", "b", "c"}, {"a", "b", "c"}},
      {"disabled", [&] { b->setEnabled(false); }, {"a", "c"}, {"a", "b", "c"}},
      {"deactivated", [&] { c->gameObject()->SetActive(false); }, {"a"}, {"a", "b", "c"}},
      // Destroyed objects are swept at the end of the frame.
      {"destroyed", [&] { GameObject::Destroy(a->gameObject()); }, {"a"}, {"a", "b", "c"}},
      {"swept", [&] { app.Step(); }, {}, {"b", "c"}},
      {"added after the sweep", [&] { add("d"); }, {"d"}, {"b", "c", "d"}},
  };
  for (const Case& k : cases) {
    k.change();
    EXPECT_EQ(names(app.world().FindObjectsOfType<Life>()), k.active) << k.step;
    EXPECT_EQ(names(app.world().FindObjectsOfType<Life>(true)), k.all) << k.step;
    Life* first = app.world().FindObjectOfType<Life>();
    // The single search must agree with the first entry of the list, and give null when the list
    // is empty, as after the sweep, when b is disabled and c inactive.
    EXPECT_EQ(first ? first->tagName : "", k.active.empty() ? "" : k.active.front()) << k.step;
    // A search for another type in between keeps its own list.
    EXPECT_NE(app.world().FindObjectOfType<Spawner>(), nullptr) << k.step;
  }
}

TEST(Transform, HierarchyAndRotations) {
  Application app;
  GameObject* parent = GameObject::Create("p");
  parent->transform().setPosition({10, 0, 0});
  parent->transform().setRotation(Quat::Euler(0, 90, 0));
  GameObject* child = GameObject::Create("c", parent);
  // The parent's turn of 90 degrees about y carries local z onto world x, so the child ends at 10
  // + 1 = 11 on x and 0 on z.
  child->transform().setLocalPosition({0, 0, 1});  // one unit forward of the parent
  glm::vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 11.0f, 1e-5);
  EXPECT_NEAR(p.z, 0.0f, 1e-5);
  child->SetParent(nullptr);  // world position stays
  EXPECT_NEAR(child->transform().position().x, 11.0f, 1e-5);
  glm::vec3 e = Quat::ToEuler(Quat::Euler(30, 45, 10));
  EXPECT_NEAR(e.x, 30, 1e-3);
  EXPECT_NEAR(e.y, 45, 1e-3);
  EXPECT_NEAR(e.z, 10, 1e-3);
}

namespace {
// A component whose interface part sits behind other data: casts to it move the pointer.
struct Named {
  virtual ~Named() = default;
  virtual std::string label() const = 0;
};
struct Padding {
  virtual ~Padding() = default;
  double pad[3] = {};
};
// Named comes after Component and Padding, so a Named pointer to a Badge holds a different address
// from the Badge pointer. Returning the component's address unadjusted would make label() go
// through the wrong part of the object.
struct Badge : Component, Padding, Named {
  std::string label() const override { return "badge"; }
};
// Here Named comes first, so the step from Component to Named differs from Badge's. An offset
// learnt for one component type must not be applied to the other.
struct Plate : Named, Component {
  std::string label() const override { return "plate"; }
};
// Adds nothing; it is there so that a search for Life has to find a derived type.
struct BigLife : Life {};
}  // namespace

TEST_F(SceneTest, ComponentSearchesByBaseTypeHoldWhenAskedAgain) {
  Application app;
  GameObject* o = GameObject::Create("o");
  Badge* badge = o->AddComponent<Badge>();
  BigLife* life = o->AddComponent<BigLife>();
  GameObject* p = GameObject::Create("p");
  Plate* plate = p->AddComponent<Plate>();
  // Twice each: the second answer comes from what the first cast learnt.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    ASSERT_NE(o->GetComponent<Named>(), nullptr);
    EXPECT_EQ(o->GetComponent<Named>(), static_cast<Named*>(badge));
    EXPECT_EQ(o->GetComponent<Named>()->label(), "badge");
    EXPECT_EQ(p->GetComponent<Named>(), static_cast<Named*>(plate));
    EXPECT_EQ(p->GetComponent<Named>()->label(), "plate");
    EXPECT_EQ(o->GetComponent<Life>(), life);
    // Misses are asked for twice as well, so a remembered "no" is tested along with a remembered
    // offset.
    EXPECT_EQ(o->GetComponent<Plate>(), nullptr);
    EXPECT_EQ(p->GetComponent<Badge>(), nullptr);
    EXPECT_EQ(o->GetComponents<Component>().size(), 2u);
  }
}
