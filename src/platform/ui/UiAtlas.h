#pragma once
// The one texture every canvas draws from: the UI's sprites (painted by code
// when the atlas is made) and the glyphs the fonts add as texts need them,
// so a canvas is drawn in one batch.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

struct UiSprite {
  std::string name;
  glm::ivec2 origin{0}, size{0};   // pixels in the atlas, origin at the top left
  glm::vec4 border{0.0f};          // nine-slice borders left, bottom, right, top, in pixels
  glm::vec2 uv0{0.0f}, uv1{0.0f};  // uv of the top-left and bottom-right corners
};

class UiAtlas {
 public:
  static constexpr int kSize = 2048;
  static UiAtlas& Shared();

  const TexturePtr& texture() const { return texture_; }
  const UiSprite* Find(std::string_view name) const;
  // The plain white sprite plain rectangles are drawn with.
  const UiSprite& white() const { return *white_; }
  // Room for a w x h picture (a glyph); nothing when the atlas is full.
  std::optional<glm::ivec2> Allocate(int w, int h);
  // Says that rows y0..y1-1 were painted (with texture()->MarkChanged()).
  void MarkRows(int y0, int y1);
  // The rows painted since `texture()->version()` was `since`, so a renderer
  // uploads only those; nothing when it cannot tell (upload the whole atlas).
  std::optional<std::pair<int, int>> RowsChangedSince(std::uint64_t since) const;
  // Adds a named sprite painted by `paint` into its room; nullptr when full.
  const UiSprite* AddSprite(const std::string& name, int w, int h, glm::vec4 border,
                            const std::function<void(Texture&, glm::ivec2 origin)>& paint);
  // A picture made by code (a team's logo) copied in, so it draws in the canvas's batch.
  // A sprite of that name is replaced only by a new room; nullptr when full.
  const UiSprite* AddPicture(const std::string& name, const Texture& picture,
                             glm::vec4 border = glm::vec4(0.0f));

 private:
  UiAtlas();
  void PaintBuiltIns();
  TexturePtr texture_;
  // The built-in sprites' painters, run when the atlas's pixels are first
  // used: a headless run never needs its 16 MB.
  std::vector<std::function<void(Texture&)>> deferred_;
  bool deferring_ = false;
  std::map<std::string, std::unique_ptr<UiSprite>, std::less<>> sprites_;
  const UiSprite* white_ = nullptr;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  struct Change {
    std::uint64_t version;  // the texture's version after the change
    int y0, y1;
  };
  std::vector<Change> changes_;  // the recent ones, oldest first
};
