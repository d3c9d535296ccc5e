/*
 * Holds RGBA pixels, draws simple shapes into them and writes pixel arrays out as PNG files. A
 * lazily made texture keeps its size, fill colour and painter but no pixels; drawing calls and
 * pixel reads go through Paint(), which runs the painter at the first need. WritePng is separate
 * from that: it checks the array, has EncodePng build the whole file in a PngOut in memory, then
 * hands the bytes to ReplaceFile. A failure at any of these steps comes back as false with a
 * reason, which WritePng logs.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <png.h>
#include <zlib.h>

#include "platform/io/FileOps.h"
#include "platform/io/Log.h"

// Sizes below 1 become 1, so there is at least one pixel. The vector's length uses the members
// width_ and height_, which the class declares, and so initialises, before pixels_.
Texture::Texture(int width, int height, glm::u8vec4 fill)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

std::shared_ptr<Texture> Texture::Lazy(int width, int height, std::function<void(Texture&)> paint,
                                       glm::u8vec4 fill) {
  // Built as 1 x 1 and given its real size afterwards, so the full pixel array is not allocated
  // until PaintNow. Until then width() and height() already answer correctly while pixels_ is
  // empty.
  auto t = std::make_shared<Texture>(1, 1);
  t->width_ = std::max(1, width);
  t->height_ = std::max(1, height);
  t->pixels_.clear();
  t->paint_ = std::move(paint);
  t->lazyFill_ = fill;
  return t;
}

void Texture::PaintNow() const {
  // The painter is taken out and paint_ emptied before it runs: its own SetPixel or Fill calls
  // then find nothing pending in Paint(). The explicit nullptr matters because a moved-from
  // std::function may still hold something. The pixels must have their full size before the
  // painter starts.
  auto paint = std::move(paint_);
  paint_ = nullptr;
  pixels_.assign(static_cast<std::size_t>(width_) * height_, lazyFill_);
  // Painting goes through the public drawing calls, which must not recurse here.
  paint(const_cast<Texture&>(*this));
}

glm::u8vec4 Texture::GetPixel(int x, int y) const {
  Paint();
  // Reads outside the picture return the nearest border pixel, whereas SetPixel ignores writes
  // there.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, glm::u8vec4 c) {
  // Tested before Paint(), so a write that misses the picture does not set off a pending painter.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Paint();
  pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Texture::Fill(glm::u8vec4 c) {
  // A pending painter has to run even though its result is overwritten: pixels_ would still be
  // empty here, and the painter would later replace this fill.
  Paint();
  std::fill(pixels_.begin(), pixels_.end(), c);
}

void Texture::FillRect(int x, int y, int w, int h, glm::u8vec4 c) {
  // Clips to the picture with x1 and y1 excluded: x = -3 and w = 5 give x0 = 0 and x1 = 2, so
  // columns 0 and 1 are filled.
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
  Paint();
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) pixels_[static_cast<std::size_t>(yy) * width_ + xx] = c;
}

void Texture::FillCircle(float cx, float cy, float r, glm::u8vec4 c) {
  // Unlike FillRect, these bounds are inclusive, hence the width_ - 1 and height_ - 1.
  int x0 = std::max(0, int(std::floor(cx - r))), x1 = std::min(width_ - 1, int(std::ceil(cx + r)));
  int y0 = std::max(0, int(std::floor(cy - r))), y1 = std::min(height_ - 1, int(std::ceil(cy + r)));
  Paint();
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Distance is measured from the pixel's centre. With cx = cy = 1 and r = 1, pixels 0 and 1
      // lie 0.5 away on each axis, giving 0.5 <= 1, so a 2 x 2 block is filled.
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      if (dx * dx + dy * dy <= r * r) pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
    }
}

glm::u8vec4 Texture::FromColor(const glm::vec4& c) {
  // Rounded to nearest; called per pixel by the picture painters, so no lround.
  auto b = [](float v) {
    // The cast truncates, so adding 0.5 rounds: 0.5 becomes 128.0 and gives 128, while 1.0 becomes
    // 255.5 and gives 255.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

namespace {
// Owned by WritePng, outside the frames that a longjmp skips, so the string is still destroyed
// normally.
struct PngOut {
  std::string bytes;
  char error[160] = "";
};

// Must not return to libpng. The message is copied first, cut to 159 characters if longer, and the
// jump lands at the setjmp in EncodePng.
void PngError(png_structp png, png_const_charp message) {
  auto* out = static_cast<PngOut*>(png_get_error_ptr(png));
  std::snprintf(out->error, sizeof out->error, "%s", message);
  png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}
void PngAppend(png_structp png, png_bytep data, png_size_t size) {
  static_cast<PngOut*>(png_get_io_ptr(png))
      ->bytes.append(reinterpret_cast<const char*>(data), size);
}
void PngFlush(png_structp) {}

// Written to a temporary file and renamed over `path`: an older picture of
// that name is never left half overwritten. Not synced to disk, unlike saved
// games: a picture lost to a power cut costs nothing, a sync costs a frame.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* why) {
  FileOps& ops = FileOps::Current();
  const std::string tmp = path + ".part";
  int fd = ops.Open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    long n = ops.Write(fd, p, left);
    // Interrupted before anything was written: the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *why = n < 0 ? std::strerror(errno) : "no progress";
      ops.Close(fd);
      ops.Unlink(tmp.c_str());
      return false;
    }
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Close can report a write error that came late; the rename is then skipped and the older file
  // stays.
  if (ops.Close(fd) != 0 || ops.Rename(tmp.c_str(), path.c_str()) != 0) {
    *why = std::strerror(errno);
    ops.Unlink(tmp.c_str());
    return false;
  }
  return true;
}

// libpng leaves by longjmp on an error: nothing here may need a destructor.
bool EncodePng(int width, int height, const glm::u8vec4* rgba, bool opaque, PngOut& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // Returns 0 when first passed; a later libpng error comes back here with a nonzero value, and
  // the structs are freed in this one place.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, &out, PngAppend, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Each row less its left neighbour, then runs: a tenth of the time of the
  // thorough settings, and smaller than them for rendered frames.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_strategy(png, Z_RLE);
  png_set_compression_level(png, 2);
  png_write_info(png, info);
  if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);  // the alpha bytes are left out
  for (int y = 0; y < height; ++y)
    png_write_row(png,
                  reinterpret_cast<png_const_bytep>(rgba + static_cast<std::size_t>(y) * width));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}
}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<glm::u8vec4>& rgba,
              std::string* why) {
  auto fail = [&](std::string reason) {
    Log::Error("Texture: cannot write " + path + ": " + reason);
    if (why) *why = std::move(reason);
    return false;
  };
  // EncodePng reads width * height pixels through a bare pointer, so a shorter array is refused
  // here. A longer one is accepted and its surplus ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height)
    return fail("no picture");
  const std::size_t n = static_cast<std::size_t>(width) * height;
  // One pixel with alpha below 255 is enough to keep the alpha channel in the file.
  const bool opaque = std::all_of(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(n),
                                  [](const glm::u8vec4& p) { return p.a == 255; });
  PngOut out;
  out.bytes.reserve(n * 2);
  if (!EncodePng(width, height, rgba.data(), opaque, out))
    return fail(std::string("the picture could not be encoded: ") + out.error);
  std::string reason;
  if (!ReplaceFile(path, out.bytes, &reason)) return fail(reason);
  return true;
}
