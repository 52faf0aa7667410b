// The window on a real X server (Xvfb) of a given desktop size: its default
// size and place read back from the server's own framebuffer, an XWD file
// that Xvfb keeps up to date in a folder (-fbdir).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/frame_pixels.h"
#include "platform/render/picture_shape.h"
#include "window/run_program.h"

namespace yrk {
namespace {

using testing::CommandExists;
using testing::ScratchDir;

std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
         b[at + 3];
}

// The screen in an XWD file of 32-bit pixels (what Xvfb keeps at depth 24);
// false while the file is not (yet) readable as one.
bool ReadXwd(const std::string& path, PixelImage* image) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(in), {}};
  if (b.size() < 100) return false;
  const std::uint32_t header = Be32(b, 0), width = Be32(b, 16), height = Be32(b, 20);
  const std::uint32_t byte_order = Be32(b, 28), bits = Be32(b, 44), line = Be32(b, 48);
  const std::uint32_t colours = Be32(b, 76);
  if (bits != 32 || width == 0 || height == 0 || width > 8192 || height > 8192 || line < width * 4)
    return false;
  const std::uint64_t start = std::uint64_t{header} + std::uint64_t{colours} * 12;
  if (start + std::uint64_t{line} * height > b.size()) return false;
  image->Width = static_cast<int>(width);
  image->Height = static_cast<int>(height);
  image->Pixels.assign(std::size_t{width} * height, 0);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t at = start + std::size_t{y} * line + std::size_t{x} * 4;
      const std::uint32_t v = byte_order == 0 ? (b[at] | b[at + 1] << 8 | b[at + 2] << 16)
                                              : (b[at + 3] | b[at + 2] << 8 | b[at + 1] << 16);
      image->Pixels[std::size_t{y} * width + x] = v & 0xFFFFFFu;
    }
  }
  return true;
}

// A started program, ended with SIGTERM when the object goes.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    pid_ = fork();
    if (pid_ == 0) {
      for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Child() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
};

// Xvfb with a white root window, so the window is the box of other pixels.
class Desktop {
 public:
  Desktop(int width, int height, const std::string& fb_dir) : fb_(fb_dir + "/Xvfb_screen0") {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    server_ = std::make_unique<Child>(
        std::vector<std::string>{"Xvfb", "-displayfd", fd, "-screen", "0",
                                 std::to_string(width) + "x" + std::to_string(height) + "x24", "-fbdir",
                                 fb_dir, "-wr", "-nolisten", "tcp"},
        std::vector<std::string>{});
    close(fds[1]);
    char text[16] = {};
    const ssize_t n = read(fds[0], text, sizeof text - 1);  // written once the server is ready
    close(fds[0]);
    if (n > 0)
      display_ = ":" + std::string(text, static_cast<std::size_t>(n) - (text[n - 1] == '\n' ? 1 : 0));
  }
  const std::string& Display() const { return display_; }
  bool Read(PixelImage* image) const { return ReadXwd(fb_, image); }

 private:
  std::string fb_;
  std::string display_;
  std::unique_ptr<Child> server_;
};

PictureRect BoxNotWhite(const PixelImage& image) {
  int x0 = image.Width, y0 = image.Height, x1 = -1, y1 = -1;
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      if (image.At(x, y) == 0xFFFFFFu) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  return x1 < 0 ? PictureRect{} : PictureRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The default window is the largest picture of the chosen shape within 90%
// of the desktop, centred on it; the window is exactly the picture (its
// border included), so the box it covers on the white desktop is the picture.
TEST(DesktopE2eTest, DefaultWindowIsTheLargestPictureOfItsShapeCentred) {
  if (!CommandExists("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  struct Case {
    int W, H;
    const char* Aspect;
  };
  for (const Case& c : {Case{1280, 1024, "4:3"}, Case{1280, 1024, "square"}, Case{1920, 1080, "4:3"},
                        Case{1920, 1080, "square"}}) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + " " + c.Aspect);
    ScratchDir dir("yrk_desktop_e2e");
    Desktop desktop(c.W, c.H, dir.File(""));
    ASSERT_FALSE(desktop.Display().empty()) << "Xvfb did not start";
    PictureAspect aspect = PictureAspect::Monitor4x3;
    ASSERT_TRUE(ParsePictureAspect(c.Aspect, &aspect));
    PictureRect expected = FitPicture(656, 366, aspect, kBorderPx, c.W * 9 / 10, c.H * 9 / 10);
    expected.X = (c.W - expected.Width) / 2;
    expected.Y = (c.H - expected.Height) / 2;

    Child program({YRK_BINARY, "--frontend", "window", "--mute", "--aspect", c.Aspect, "--keys", "K C"},
                  {"DISPLAY=" + desktop.Display(), "ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"});
    // Wait until the window has been drawn and stays where it is.
    PictureRect shown, previous;
    PixelImage screen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < deadline && program.Running()) {
      if (desktop.Read(&screen)) {
        shown = BoxNotWhite(screen);
        if (shown.Width > 0 && shown == previous && shown == expected) break;
        previous = shown;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(shown.X, expected.X);
    EXPECT_EQ(shown.Y, expected.Y);
    EXPECT_EQ(shown.Width, expected.Width);
    EXPECT_EQ(shown.Height, expected.Height);
  }
}

}  // namespace
}  // namespace yrk
