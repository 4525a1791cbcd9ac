// The Graphics a redraw receives, as a plug-in uses it: methods loaded by
// prototype, properties by name, the glue's entries; each drawing call
// recorded with the state it used and, where cairo is, rendered into a
// PNG whose pixels the tests read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#if ZRK_HOST_RENDERS_PNG
#include <cairo.h>
#endif

#include "host/lib/emulator.h"
#include "host/lib/graphics/graphics_surface.h"
#include "host/lib/instances/instance_memory.h"

namespace zrk::host {
namespace {

template <typename Function>
Function Entry(const char *name) {
  return reinterpret_cast<Function>(HostResolver()(name));
}

template <typename Function>
Function Method(void *graphics, const char *prototype) {
  using Load = void *(*)(void *, const char *);
  return reinterpret_cast<Function>(Entry<Load>("REALLoadObjectMethod")(graphics, prototype));
}

using Rect = void (*)(void *, std::int64_t, std::int64_t, std::int64_t, std::int64_t);
using RectD = void (*)(void *, double, double, double, double);
using Measure = std::int64_t (*)(void *, void *);

void SetColor(void *g, const char *name, std::uint32_t color) {
  using Set = unsigned char (*)(void *, const char *, std::uint32_t);
  ASSERT_NE(Entry<Set>("REALSetPropValueColor")(g, name, color), 0) << name;
}

void *Text(const std::string &text) {
  using Build = void *(*)(const char *, std::int32_t);
  return Entry<Build>("REALBuildString")(text.data(), static_cast<std::int32_t>(text.size()));
}

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    g = NewGraphics(64, 48);
  }
  void TearDown() override {
    EndGraphics(g);
    EXPECT_TRUE(Faults().empty()) << Faults().front();
    Reset();
  }
  void *g = nullptr;
};

TEST_F(GraphicsTest, MethodsAreFoundByPrototypeInAnySpelling) {
  struct Case {
    const char *prototype;
    bool found;
  };
  const Case cases[] = {
      {"FillRect(x As Integer, y As Integer, width As Integer, height As Integer)", true},
      {"fillrect( a as INTEGER,b as integer, c as integer , d as integer )", true},
      {"FillRectangle(x As Double, y As Double, w As Double, h As Double)", true},
      {"FillOval(x As Double, y As Double, w As Double, h As Double)", true},
      {"FillOval(x As Integer, y As Integer, w As Integer, h As Integer)", true},
      {"DrawRoundRectangle(x As Double, y As Double, w As Double, h As Double, aw As Double, "
       "ah As Double)",
       true},
      {"DrawString(s As String, x As Integer, y As Integer, wrap As Integer)", true},
      {"DrawText(s As String, x As Double, y As Double)", true},
      {"StringWidth(s As String) As Integer", true},
      {"TextWidth(s As String) As Double", true},
      {"DrawPicture(p As Picture, x As Integer, y As Integer)", true},
      {"FillRect(x As Int32, y As Int32, w As Int32, h As Int32)", false},  // another width
      {"FillRectangle(x As Integer, y As Integer, w As Integer, h As Integer)", false},
      {"StringWidth(s As String) As Double", false},  // another result
      {"FillRect(x As Integer, y As Integer, w As Integer)", false},
      {"DrawPolygon(points() As Integer)", false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Method<void *>(g, c.prototype) != nullptr, c.found) << c.prototype;
  }
}

TEST_F(GraphicsTest, PropertiesByNameShareOneSettingAcrossGenerations) {
  using GetColor = unsigned char (*)(void *, const char *, std::uint32_t *);
  using GetInteger = unsigned char (*)(void *, const char *, std::int64_t *);
  using SetInteger = unsigned char (*)(void *, const char *, std::int64_t);
  using SetDouble = unsigned char (*)(void *, const char *, double);
  using GetDouble = long (*)(void *, const char *, double *);
  std::uint32_t color = 1;
  EXPECT_NE(Entry<GetColor>("REALGetPropValueColor")(g, "ForeColor", &color), 0);
  EXPECT_EQ(color, 0u);  // opaque black
  SetColor(g, "ForeColor", 0x00FF0000);
  EXPECT_NE(Entry<GetColor>("REALGetPropValueColor")(g, "drawingcolor", &color), 0);
  EXPECT_EQ(color, 0x00FF0000u);
  ASSERT_NE(Entry<SetDouble>("REALSetPropValueDouble")(g, "TextSize", 18.5), 0);
  double size = 0;
  EXPECT_NE(Entry<GetDouble>("REALGetPropValueDouble")(g, "FontSize", &size), 0);
  EXPECT_EQ(size, 18.5);

  std::int64_t width = 0;
  std::int64_t height = 0;
  EXPECT_NE(Entry<GetInteger>("REALGetPropValueInteger")(g, "Width", &width), 0);
  EXPECT_NE(Entry<GetInteger>("REALGetPropValueInteger")(g, "Height", &height), 0);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 48);
  EXPECT_EQ(Entry<SetInteger>("REALSetPropValueInteger")(g, "Width", 10), 0);  // read-only
  EXPECT_NE(Entry<GetInteger>("REALGetPropValueInteger")(g, "Width", &width), 0);
  EXPECT_EQ(width, 64);
}

TEST_F(GraphicsTest, CallsAreRecordedInOrderWithTheirStateAndTheOrigin) {
  SetColor(g, "DrawingColor", 0x00336699);
  Method<Rect>(g, "FillRect(x As Integer, y As Integer, w As Integer, h As Integer)")(g, 1, 2, 3,
                                                                                      4);
  using Origin = void (*)(void *, std::int32_t, std::int32_t);
  Entry<Origin>("REALSetGraphicsOrigin")(g, 10, 20);
  SetColor(g, "ForeColor", 0x80FF0000);
  Method<RectD>(g, "DrawLine(a As Double, b As Double, c As Double, d As Double)")(g, 0, 0, 5, 5);
  using SetBool = unsigned char (*)(void *, const char *, unsigned char);
  ASSERT_NE(Entry<SetBool>("REALSetPropValueBoolean")(g, "Bold", 1), 0);
  using DrawString = void (*)(void *, void *, std::int64_t, std::int64_t, std::int64_t);
  void *text = Text("a \"b\"\n");
  Entry<DrawString>("RuntimeGraphicsDrawString")(g, text, 1, 2, 0);
  using Unlock = void (*)(void *);
  Entry<Unlock>("REALUnlockString")(text);
  const std::vector<GraphicsCall> calls = GraphicsCalls(g);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].method, "FillRect");
  EXPECT_EQ(calls[0].numbers, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(calls[0].style.color, 0x00336699u);
  EXPECT_EQ(calls[1].method, "DrawLine");
  EXPECT_EQ(calls[1].numbers, (std::vector<double>{10, 20, 15, 25}));  // both ends moved
  EXPECT_EQ(calls[1].style.color, 0x80FF0000u);

  std::vector<std::string> notes;
  for (const HostNote &n : HostNotes()) {
    if (n.mark == '|') notes.push_back(n.text);
  }
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "graphics: FillRect(1, 2, 3, 4) with &h00336699",
                       "graphics: DrawLine(10, 20, 15, 25) with &h80FF0000, pen 1x1",
                       "graphics: DrawString(\"a \\\"b\\\"\\x0A\", 11, 22) with &h80FF0000, "
                       "System 12 bold",
                   }));
}

TEST_F(GraphicsTest, TextIsMeasuredWithTheFontSize) {
  const auto width = Method<Measure>(g, "StringWidth(s As String) As Integer");
  void *hello = Text("Hello");
  void *empty = Text("");
  const std::int64_t small = width(g, hello);
  EXPECT_GT(small, 0);
  EXPECT_EQ(width(g, empty), 0);
  using SetDouble = unsigned char (*)(void *, const char *, double);
  ASSERT_NE(Entry<SetDouble>("REALSetPropValueDouble")(g, "TextSize", 24), 0);
  EXPECT_GT(width(g, hello), small);
  EXPECT_EQ(Entry<Measure>("RuntimeGraphicsStringWidth")(g, hello), width(g, hello));

  using Metric = std::int64_t (*)(void *);
  const std::int64_t ascent = Entry<Metric>("RuntimeGraphicsTextAscent")(g);
  const std::int64_t line = Entry<Metric>("RuntimeGraphicsTextHeight")(g);
  EXPECT_GT(ascent, 0);
  EXPECT_GT(line, ascent);
  using Height = std::int64_t (*)(void *, void *, std::int64_t);
  void *words = Text("one two three four\nfive");
  const auto height = Entry<Height>("RuntimeGraphicsStringHeight");
  // Lines times a line's height, each rounded up once: within a pixel a line.
  EXPECT_NEAR(height(g, words, 0), 2 * line, 2);  // the line break only
  EXPECT_NEAR(height(g, words, 1), 5 * line, 5);  // a word a line
  using Unlock = void (*)(void *);
  for (void *s : {hello, empty, words}) Entry<Unlock>("REALUnlockString")(s);
}

TEST_F(GraphicsTest, AnObjectThatIsNoGraphicsIsAFault) {
  void *folder = NewInstance(FindInstanceClass("FolderItem"));
  ASSERT_NE(folder, nullptr);
  Entry<Rect>("RuntimeGraphicsDrawLine")(folder, 0, 0, 1, 1);
  ASSERT_EQ(Faults().size(), 1u);
  EXPECT_NE(Faults()[0].find("which is no Graphics"), std::string::npos) << Faults()[0];
  Reset();  // the fault is the expected one
  g = NewGraphics(1, 1);
}

#if ZRK_HOST_RENDERS_PNG

// The rendered image's pixels, as cairo reads the PNG back: premultiplied
// 0xAARRGGBB.
class Image {
 public:
  explicit Image(const std::string &path)
      : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Image() { cairo_surface_destroy(surface_); }
  Image(const Image &) = delete;
  Image &operator=(const Image &) = delete;
  int Width() const { return cairo_image_surface_get_width(surface_); }
  int Height() const { return cairo_image_surface_get_height(surface_); }
  std::uint32_t At(int x, int y) const {
    const unsigned char *row =
        cairo_image_surface_get_data(surface_) +
        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(4) * x, sizeof pixel);
    return pixel;
  }

 private:
  cairo_surface_t *surface_;
};

std::string Rendered(void *g) {
  std::string path = ::testing::TempDir() + "graphics_test.png";
  const Result<void> rendered = RenderGraphicsPng(g, path);
  EXPECT_TRUE(rendered) << rendered.Error();
  return path;
}

constexpr std::uint32_t kClear = 0;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

TEST_F(GraphicsTest, ShapesCoverExactlyTheirPixels) {
  SetColor(g, "ForeColor", 0x00FF0000);
  Method<Rect>(g, "FillRect(x As Integer, y As Integer, w As Integer, h As Integer)")(g, 10, 10, 20,
                                                                                      20);
  Method<RectD>(g, "ClearRectangle(x As Double, y As Double, w As Double, h As Double)")(g, 18, 18,
                                                                                         4, 4);
  SetColor(g, "DrawingColor", 0x000000FF);
  Entry<Rect>("RuntimeGraphicsDrawLine")(g, 0, 40, 9, 40);
  using SetInteger = unsigned char (*)(void *, const char *, std::int64_t);
  ASSERT_NE(Entry<SetInteger>("REALSetPropValueInteger")(g, "PenWidth", 2), 0);
  ASSERT_NE(Entry<SetInteger>("REALSetPropValueInteger")(g, "PenHeight", 2), 0);
  Method<Rect>(g, "DrawRect(x As Integer, y As Integer, w As Integer, h As Integer)")(g, 40, 10, 10,
                                                                                      10);
  const Image image(Rendered(g));
  ASSERT_EQ(image.Width(), 64);
  ASSERT_EQ(image.Height(), 48);
  struct Pixel {
    int x, y;
    std::uint32_t expected;
    const char *what;
  };
  const Pixel pixels[] = {
      {10, 10, kRed, "the fill's first pixel"},
      {29, 29, kRed, "the fill's last pixel"},
      {30, 30, kClear, "past the fill"},
      {9, 10, kClear, "before the fill"},
      {15, 25, kRed, "inside the fill"},
      {19, 19, kClear, "the cleared hole"},
      {0, 40, kBlue, "the line's first end"},
      {9, 40, kBlue, "the line's last end"},
      {10, 40, kClear, "past the line"},
      {5, 41, kClear, "below a one-pixel pen"},
      {41, 11, kBlue, "the frame, two pixels wide"},
      {42, 12, kClear, "inside the frame"},
      {49, 19, kBlue, "the frame's far corner"},
      {50, 10, kClear, "past the frame"},
      {60, 2, kClear, "the background"},
  };
  for (const Pixel &p : pixels) {
    EXPECT_EQ(image.At(p.x, p.y), p.expected) << p.what << " at " << p.x << "," << p.y;
  }
}

TEST_F(GraphicsTest, OvalsAndTextFillTheirMiddle) {
  SetColor(g, "ForeColor", 0x00FF0000);
  Method<Rect>(g, "FillOval(x As Integer, y As Integer, w As Integer, h As Integer)")(g, 0, 0, 20,
                                                                                      20);
  using Draw = void (*)(void *, void *, double, double);
  void *text = Text("MMMM");
  Method<Draw>(g, "DrawText(s As String, x As Double, y As Double)")(g, text, 24, 30);
  const Image image(Rendered(g));
  EXPECT_EQ(image.At(10, 10), kRed);
  EXPECT_EQ(image.At(0, 0), kClear);  // outside the oval's curve
  int inked = 0;
  for (int y = 18; y <= 30; ++y) {
    for (int x = 24; x < 64; ++x) inked += image.At(x, y) == kRed ? 1 : 0;
  }
  EXPECT_GT(inked, 20);  // text above its baseline
  EXPECT_EQ(image.At(40, 40), kClear);
  using Unlock = void (*)(void *);
  Entry<Unlock>("REALUnlockString")(text);
}

#else

TEST_F(GraphicsTest, ThisBuildRecordsAndDoesNotRender) {
  const Result<void> rendered = RenderGraphicsPng(g, "unused.png");
  EXPECT_FALSE(rendered);
  EXPECT_NE(rendered.Error().find("does not render"), std::string::npos);
}

#endif

}  // namespace
}  // namespace zrk::host
