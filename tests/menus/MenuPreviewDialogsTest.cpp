// The shipped dialog layouts open in the layout preview, those whose class
// the game adds in code (the lesson dialog) too, with a plain dialog.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "menus/MenuPreview.h"

namespace {
const char* const kDialogs[] = {"Dialog", "DialogImageAndText", "DialogTutor"};

struct PreviewFixture : MenuFixture, ::testing::WithParamInterface<const char*> {
  void SetUp() override {
    buildScene_ = false;
    MenuFixture::SetUp();
  }
};

TEST_P(PreviewFixture, OpensOverTheDemoMenu) {
  std::string why;
  ASSERT_TRUE(MenuPreview::Open(GetParam(), &why)) << why;
  MenuManager* manager = MenuManager::Get();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->CurrentMenu, nullptr);
  EXPECT_EQ(manager->CurrentMenu->gameObject()->name(), GetParam());
  EXPECT_TRUE(UntilOpened(manager->CurrentMenu));
}
INSTANTIATE_TEST_SUITE_P(Shipped, PreviewFixture, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
