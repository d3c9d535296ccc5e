#include "UiRenderFixture.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SnappingPager.h"

TEST_F(UiRenderTest, GalleryDrawsInFewBatches) {
  ASSERT_TRUE(Open(1280, 720));
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* root = BuildFixture("Gallery.plist");
  ASSERT_TRUE(root);
  for (int i = 0; i < 30; ++i) app->Step();
  Frame("gallery");
  EXPECT_LE(raw->drawCalls(), 3);
}
