/*
 * Follows a service through lookup, creation, scene changes and quitting. Instance may adopt an
 * object already in the world, copy a registered template or make a plain object named after the
 * type. The small structs each vary one thing, mostly through a static constant that the singleton
 * base reads in place of its default. Instance and quitting state belong to the type and not to a
 * test, so SetUp resets every one of them.
 */
#include "engine/base/GameEngineSingleton.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"

namespace {
struct Counting : GameEngineSingleton<Counting> {
  // Counts over all instances of the type, so SetUp sets it back to zero by hand.
  static inline int initialized = 0;
  // Read through the pointer that Instance returns, it shows that Initialize ran before the caller
  // got the service.
  bool readyBeforeReturn = false;
  void Initialize() override {
    ++initialized;
    readyBeforeReturn = true;
  }
};

struct SceneBound : GameEngineSingleton<SceneBound> {
  // Without this constant a service outlives a scene load, as Counting shows.
  static constexpr bool kSceneLoadShouldDestroyInstance = true;
};

struct Templated : GameEngineSingleton<Templated> {
  static constexpr const char* kServiceTemplate = "TemplatedService";
  // Stays 0 on a freshly added component. The registered template sets another value, which tells
  // a copy from a new service.
  int fromTemplate = 0;
};

struct OwnTemplateName : GameEngineSingleton<OwnTemplateName> {
  // The template for this type is registered under the type's own name.
  static constexpr const char* kServiceTemplate = "";
  int fromTemplate = 0;
};

struct Untemplated : GameEngineSingleton<Untemplated> {
  static constexpr const char* kServiceTemplate = "NoSuchTemplate";
};

struct Nested : GameEngineSingleton<Nested> {
  // The instance has to be known before Initialize runs. Otherwise this nested lookup would begin
  // a second creation, which would call Initialize again.
  Nested* seenFromInitialize = nullptr;
  void Initialize() override { seenFromInitialize = Nested::Instance(); }
};

struct Placed : GameEngineSingleton<Placed> {};

class SingletonTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Counting::ResetForTests();
    Counting::initialized = 0;
    SceneBound::ResetForTests();
    Templated::ResetForTests();
    OwnTemplateName::ResetForTests();
    Untemplated::ResetForTests();
    Nested::ResetForTests();
    Placed::ResetForTests();
    World::RegisterScene("SingletonTestScene", [](World& w) { w.CreateObject("Scenery"); });
  }
};

TEST_F(SingletonTest, FirstReadCreatesOnceAndLaterReadsAndSceneLoadsKeepIt) {
  EXPECT_FALSE(Counting::Instantiated());
  Counting* first = Counting::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->readyBeforeReturn);
  EXPECT_TRUE(Counting::IsAwake());
  EXPECT_EQ(first->gameObject()->name(), TypeName<Counting>());
  EXPECT_EQ(Counting::Instance(), first);

  ASSERT_TRUE(SceneManager::LoadScene("SingletonTestScene"));
  app->Step();
  // Finding this object proves that the new scene is in place; without it the checks below could
  // pass on a load that never happened.
  ASSERT_NE(GameObject::Find("Scenery"), nullptr);
  EXPECT_EQ(Counting::Instance(), first);
  EXPECT_EQ(app->world().FindObjectsOfType<Counting>(true).size(), 1u);
  EXPECT_EQ(Counting::initialized, 1);
}

TEST_F(SingletonTest, MarkedTypeGoesWithItsSceneAndIsMadeAgain) {
  SceneBound* first = SceneBound::Instance();
  ASSERT_NE(first, nullptr);
  SceneManager::LoadScene("SingletonTestScene");
  app->Step();
  // Asked before Instance, because that call would make a new service and hide the loss of the old
  // one.
  EXPECT_FALSE(SceneBound::Instantiated());
  SceneBound* second = SceneBound::Instance();
  ASSERT_NE(second, nullptr);
  // The two pointers are not compared, since the second object may be given the address of the
  // freed first one.
  EXPECT_EQ(app->world().FindObjectsOfType<SceneBound>(true).size(), 1u);
}

// Three ways to be adopted: a component on an object of any name, an object named exactly like the
// type, and one with "(Clone)" after the type name. In the last two the service is added to the
// object that was found.
TEST_F(SingletonTest, PlacedOrNamedObjectBecomesTheInstance) {
  struct Case {
    const char* objectName;
    bool withComponent;
  };
  const std::string type = TypeName<Placed>();
  for (const Case& c : {Case{"Anything", true}, Case{"", false}, Case{"(Clone)", false}}) {
    SCOPED_TRACE(c.objectName);
    Placed::ResetForTests();
    // A new Application gives each case its own world, so an object from the previous case cannot
    // be adopted.
    auto local = std::make_unique<Application>();
    std::string name = c.withComponent ? c.objectName : type + c.objectName;
    GameObject* placed = GameObject::Create(name);
    if (c.withComponent) placed->AddComponent<Placed>();
    std::size_t objects = local->world().objects().size();

    Placed* p = Placed::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameObject(), placed);
    // An unchanged object count shows that no second object was made beside the placed one.
    EXPECT_EQ(local->world().objects().size(), objects);
    EXPECT_EQ(local->world().FindObjectsOfType<Placed>(true).size(), 1u);
  }
}

// The lookup that discovers the duplicates returns null, so a caller may get nothing once although
// later calls succeed.
TEST_F(SingletonTest, TwoPlacedObjectsFailTheFirstLookupNamingCountAndType) {
  GameObject* a = GameObject::Create("A");
  a->AddComponent<Placed>();
  GameObject::Create("B")->AddComponent<Placed>();
  LogCapture cap;
  EXPECT_EQ(Placed::Instance(), nullptr);
  EXPECT_TRUE(cap.Contains("Singleton: there are 2 of " + TypeName<Placed>()));
  // Later lookups keep the first object.
  EXPECT_EQ(Placed::Instance()->gameObject(), a);
}

TEST_F(SingletonTest, RequestWhileQuittingGivesNothingAndWarns) {
  Placed* p = Placed::Instance();
  ASSERT_NE(p, nullptr);
  app->Quit();
  app->Run(true);
  EXPECT_TRUE(Placed::quitting());
  // With the old object gone, Instance would have to create a new one, which is what must not
  // happen while quitting.
  GameObject::Destroy(p->gameObject());
  app->Step();
  LogCapture cap;
  EXPECT_EQ(Placed::Instance(), nullptr);
  EXPECT_TRUE(cap.Contains("GameEngineSingleton: requested Instance while terminating " +
                           TypeName<Placed>()));
  EXPECT_EQ(app->world().FindObjectsOfType<Placed>(true).size(), 0u);
}

TEST_F(SingletonTest, TemplateIsCopiedAtTheOrigin) {
  auto build = [](const char* name) {
    return [name]() -> GameObject* {
      GameObject* o = GameObject::Create(name);
      // Position and rotation are deliberately away from the defaults, so a copy that kept them
      // would show in the checks below.
      o->transform().setPosition({5.0f, 6.0f, 7.0f});
      o->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
      return o;
    };
  };
  Templates::Register("TemplatedService", [b = build("TemplatedService")] {
    GameObject* o = b();
    o->AddComponent<Templated>()->fromTemplate = 1;
    return o;
  });
  Templates::Register(TypeName<OwnTemplateName>(), [b = build("Own")] {
    GameObject* o = b();
    o->AddComponent<OwnTemplateName>()->fromTemplate = 2;
    return o;
  });

  Templated* t = Templated::Instance();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->fromTemplate, 1);
  EXPECT_EQ(t->transform().position(), glm::vec3(0.0f));
  // A rotation's w is the cosine of half its angle. The template's 90 degrees would give about
  // 0.71, so 1 means that no rotation is left.
  EXPECT_FLOAT_EQ(t->transform().rotation().w, 1.0f);
  OwnTemplateName* own = OwnTemplateName::Instance();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->fromTemplate, 2);

  // A missing template: a plain object with a fresh service.
  Untemplated* u = Untemplated::Instance();
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->gameObject()->name(), TypeName<Untemplated>());
}

TEST_F(SingletonTest, LookupFromTheCreationStepFindsTheServiceBeingMade) {
  Nested* n = Nested::Instance();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->seenFromInitialize, n);
  EXPECT_EQ(app->world().FindObjectsOfType<Nested>(true).size(), 1u);
}
}  // namespace
