/*
 * Turns a text into placed glyphs in three stages: UTF-8 is decoded to code points, these are
 * broken into lines, and the lines are aligned in the rectangle and walked glyph by glyph. Best
 * fit repeats the breaking at smaller sizes until the block fits or the size limit is reached.
 * Each character carries its index in the decoded text through the breaking, and a parallel list
 * holds the start index of each line; the caret search needs both to stay in step with the lines.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace {
struct Item {
  char32_t c;
  int index;  // code point index in the text
};
using Line = std::vector<Item>;

// Scaled advances plus the kerning between neighbours; a character without a glyph adds no
// advance.
float Measure(UiFont& font, const Line& line, float k) {
  float w = 0.0f;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const UiGlyph* g = font.Glyph(line[i].c);
    w += (g ? g->advance : 0.0f) * k;
    if (i + 1 < line.size()) w += font.Kerning(line[i].c, line[i + 1].c) * k;
  }
  return w;
}

// Greedy wrapping at spaces; a word wider than the line is broken between characters.
std::vector<Line> BreakLines(UiFont& font, const std::u32string& text, float k, float width,
                             bool wrap, std::vector<int>* lineStarts) {
  std::vector<Line> out;
  Line hard;
  int start = 0;
  // Runs at each line feed and once more at the end of the text, so an empty text still gives one
  // line and a trailing line feed gives an empty last one.
  auto flushHard = [&](int nextStart) {
    if (!wrap) {
      out.push_back(hard);
      lineStarts->push_back(start);
    } else {
      auto advance = [&](char32_t c) {
        const UiGlyph* g = font.Glyph(c);
        return (g ? g->advance : 0.0f) * k;
      };
      // The line so far and its width, grown word by word (no re-measuring).
      Line cur;
      float curW = 0.0f;
      int curStart = start;
      std::size_t i = 0;
      while (i <= hard.size()) {
        // The next word, with the space before it when there is one.
        std::size_t j = i;
        while (j < hard.size() && hard[j].c != U' ') ++j;
        Line add;
        if (i > 0 && hard[i - 1].c == U' ') add.push_back(hard[i - 1]);
        add.insert(add.end(), hard.begin() + i, hard.begin() + j);
        float addW = 0.0f;
        char32_t prev = cur.empty() ? 0 : cur.back().c;
        for (const Item& it : add) {
          if (prev) addW += font.Kerning(prev, it.c) * k;
          addW += advance(it.c);
          prev = it.c;
        }
        // An empty line takes a word of any width; the splitting below cuts it if needed.
        if (cur.empty() || curW + addW <= width) {
          cur.insert(cur.end(), add.begin(), add.end());
          curW += addW;
        } else {
          // The space before the word is dropped at a wrap: when " cd" does not fit after "ab",
          // the lines become "ab" and "cd".
          out.push_back(cur);
          lineStarts->push_back(curStart);
          cur.assign(hard.begin() + i, hard.begin() + j);
          curW = Measure(font, cur, k);
          // Two spaces in a row make an empty word, so the start then comes from the next
          // character or, at the end, from the next hard line.
          curStart = cur.empty() ? (j < hard.size() ? hard[j].index : nextStart) : cur[0].index;
        }
        // Break a word that alone is too wide, in one pass over it.
        if (cur.size() > 1 && curW > width) {
          // With 10-pixel characters, no kerning and a width of 25, "abcdef" sends out "ab" and
          // "cd" and keeps "ef" in cur, where later words can still join it. Each piece takes at
          // least one character, so the loop ends even when the width is less than one glyph.
          std::size_t from = 0;
          while (cur.size() - from > 1) {
            float w = advance(cur[from].c);
            std::size_t end = from + 1;
            for (; end < cur.size(); ++end) {
              float next = w + font.Kerning(cur[end - 1].c, cur[end].c) * k + advance(cur[end].c);
              if (next > width) break;
              w = next;
            }
            if (end == cur.size()) break;  // the rest fits on this line
            out.push_back(Line(cur.begin() + from, cur.begin() + end));
            lineStarts->push_back(from == 0 ? curStart : cur[from].index);
            from = end;
          }
          cur.erase(cur.begin(), cur.begin() + from);
          if (from > 0) curStart = cur[0].index;
          curW = Measure(font, cur, k);
        }
        if (j >= hard.size()) break;
        i = j + 1;
      }
      out.push_back(cur);
      lineStarts->push_back(curStart);
    }
    hard.clear();
    start = nextStart;
  };
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    if (text[i] == U'\n') {
      flushHard(i + 1);
      continue;
    }
    // Skipped, but i still counts it, so indices keep matching the decoded text.
    if (text[i] == U'\r') continue;
    hard.push_back({text[i], i});
  }
  flushHard(static_cast<int>(text.size()));
  return out;
}
}  // namespace

std::u32string DecodeUiText(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A bad lead byte or a sequence cut off by the end gives U+FFFD and skips one byte, so
    // decoding can pick up at the next lead byte.
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask strips the length bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    i += ok ? len : 1;
  }
  return out;
}

UiTextLayout LayoutText(const Text& t, const Rect& r, float canvasScale) {
  UiTextLayout out;
  std::u32string text = DecodeUiText(t.text);
  // Every frame lays its texts out: a runaway string must not stall it.
  if (text.size() > kMaxLaidOutCharacters) text.resize(kMaxLaidOutCharacters);
  float px = std::max(1.0f, t.fontSize * canvasScale);
  std::vector<Line> lines;
  std::vector<int> starts;
  UiFont* font = nullptr;
  float k = 1.0f, lh = 0.0f;
  // Each try is 10% smaller, down to half the requested size: 40 goes to 36, 32.4 and so on until
  // 20, where next is no longer below px and the loop stops.
  for (int attempt = 0;; ++attempt) {
    font = UiFonts::Get(t.face, t.bold, px);
    if (!font) return out;
    // Makes up for a font whose own pixel size differs from px.
    k = px / font->pixelSize();
    lh = font->lineHeight() * k * t.lineSpacing;
    starts.clear();
    lines = BreakLines(*font, text, k, r.width, t.wrap, &starts);
    if (!t.bestFit || attempt >= 8) break;
    float widest = 0.0f;
    for (const Line& l : lines) widest = std::max(widest, Measure(*font, l, k));
    if (lh * lines.size() <= r.height + 0.5f && widest <= r.width + 0.5f) break;
    float next = std::max(px * 0.9f, t.fontSize * canvasScale * 0.5f);
    if (next >= px) break;
    px = next;
  }
  out.font = font;
  out.scale = k;
  out.lineHeight = lh;
  int a = static_cast<int>(t.alignment);
  int col = a % 3, row = a / 3;  // 0 upper/left .. 2 lower/right
  float total = lh * lines.size();
  // Y points up, so this is the block's upper edge: with y 0, height 100 and total 40 it is 100,
  // 70 or 40.
  float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + total) / 2 : r.y + total;
  float ascent = font->ascent() * k;
  // Centre the font's ascent-to-descent box in the line rather than its skip.
  float lead = (lh - font->lineHeight() * k) / 2;
  out.bounds = {r.x + r.width, top - total, 0, total};
  float minX = r.x + r.width, maxX = r.x;
  int textLen = static_cast<int>(text.size());
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float w = Measure(*font, line, k);
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
    x = std::round(x);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x + w);
    float lineTop = top - lh * li - lead;
    float baseline = std::round(lineTop - ascent);
    std::u32string plain;
    // A line owns the caret positions up to the next line's start, including the dropped space or
    // line feed. The extra 1 lets the last line take a caret at the very end of the text.
    int lineEnd = li + 1 < lines.size() ? starts[li + 1] : textLen + 1;
    if (t.caret >= 0 && !out.hasCaret && t.caret >= starts[li] && t.caret < lineEnd &&
        line.empty()) {
      out.caretTop = {x, lineTop};
      out.hasCaret = true;
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
      plain.push_back(line[i].c);
      if (t.caret >= 0 && !out.hasCaret && line[i].index >= t.caret) {
        out.caretTop = {x, lineTop};
        out.hasCaret = true;
      }
      const UiGlyph* g = font->Glyph(line[i].c);
      if (!g) continue;
      // Spaces and the like move the pen without placing a glyph.
      if (g->ink)
        out.glyphs.push_back({g, {x + g->offset.x * k, baseline - g->offset.y * k}, g->size * k});
      x += g->advance * k;
      if (i + 1 < line.size()) x += font->Kerning(line[i].c, line[i + 1].c) * k;
    }
    // A caret after the line's last character.
    if (t.caret >= 0 && !out.hasCaret && t.caret < lineEnd && t.caret >= starts[li]) {
      out.caretTop = {x, lineTop};
      out.hasCaret = true;
    }
    out.lines.push_back(std::move(plain));
  }
  out.bounds.x = minX;
  out.bounds.width = std::max(0.0f, maxX - minX);
  return out;
}
