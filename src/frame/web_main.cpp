// Entry of the web page's program: the page's arguments, the font bit
// file, the web front-end, and the calls the page makes into the running
// program (keys, closing, sound). The page starts one instance of the
// program for each world it opens.
//
//   yrk [--seed N] [--keys SCRIPT [--linger H] [--max-time H]] [WORLD]
//
// With --keys the run is a replay on the headless front-end's virtual clock
// (see web_platform.h) that stops as a headless run with those options does.
#include <emscripten.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/program.h"
#include "platform/cp437.h"
#include "platform/frontends.h"
#include "platform/key_script.h"
#include "platform/render/font_bits.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_platform.h"
#include "video/video.h"

namespace {

constexpr const char* kFontBitsPath = "/font/pc_font.bits";
constexpr std::streamsize kMaxFontBitsBytes = 1 << 20;

yrk::WebPlatform* running = nullptr;

struct PageArguments {
  std::optional<std::string> World;
  std::optional<std::uint32_t> Seed;
  std::optional<std::string> Keys;
  std::uint64_t LingerHsec = 50;
  std::uint64_t MaxTimeHsec = 60000;
};

std::optional<std::uint64_t> ParseCount(std::string_view text, std::uint64_t max) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > max)
    return std::nullopt;
  return value;
}

// False with *error naming what is wrong.
bool ParseArguments(int argc, char** argv, PageArguments* args, std::string* error) {
  auto fail = [error](const std::string& why) {
    *error = why;
    return false;
  };
  const std::uint64_t max_hsec = yrk::kMaxScriptUs / 10000;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--seed" && has_value) {
      const auto seed = ParseCount(argv[++i], UINT32_MAX);
      if (!seed) return fail("--seed needs an unsigned 32-bit number");
      args->Seed = static_cast<std::uint32_t>(*seed);
    } else if (arg == "--keys" && has_value) {
      args->Keys = argv[++i];
    } else if ((arg == "--linger" || arg == "--max-time") && has_value) {
      const auto hsec = ParseCount(argv[++i], max_hsec);
      if (!hsec) return fail(std::string(arg) + " needs a number of hundredths");
      (arg == "--linger" ? args->LingerHsec : args->MaxTimeHsec) = *hsec;
    } else if (!arg.starts_with("--") && !args->World) {
      args->World = std::string(arg);
    } else {
      return fail("unknown or incomplete argument " + std::string(arg));
    }
  }
  return true;
}

bool LoadFontBits(yrk::PcFont* font, std::string* error) {
  std::ifstream in(kFontBitsPath, std::ios::binary);
  if (!in) {
    *error = std::string("cannot read ") + kFontBitsPath;
    return false;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kMaxFontBitsBytes) + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), kMaxFontBitsBytes + 1);
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return yrk::DecodeFontBits(bytes, font, error);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void yrk_key(int code, int shift) {
  if (running != nullptr && code >= 0 && code <= 0xFFFF) {
    running->TakeKeyEvent(static_cast<std::uint16_t>(code), static_cast<std::uint8_t>(shift & 0x0F));
  }
}

EMSCRIPTEN_KEEPALIVE void yrk_key_release() {
  if (running != nullptr) running->ReleaseHeldKey();
}

// A typed character as a Unicode code point; one outside code page 437 is
// dropped, as the window front-end drops it.
EMSCRIPTEN_KEEPALIVE void yrk_text_key(int code_point, int shift) {
  if (code_point <= 0 || code_point > 0x10FFFF) return;
  if (const auto code = yrk::UnicodeToCp437(static_cast<char32_t>(code_point))) yrk_key(*code, shift);
}

EMSCRIPTEN_KEEPALIVE void yrk_request_close() {
  if (running != nullptr) running->RequestClose();
}

EMSCRIPTEN_KEEPALIVE void yrk_set_mute(int mute) {
  if (running != nullptr) running->SetMute(mute != 0);
}

EMSCRIPTEN_KEEPALIVE void yrk_audio_start() {
  if (running != nullptr) running->StartAudio();
}

// count samples of the speaker as floats in -1..1; null when nothing runs.
EMSCRIPTEN_KEEPALIVE const float* yrk_audio_render(int count) {
  if (running == nullptr || count <= 0 || count > 65536) return nullptr;
  return running->RenderAudio(static_cast<std::size_t>(count));
}

}  // extern "C"

int main(int argc, char** argv) {
  PageArguments args;
  std::string error;
  if (!ParseArguments(argc, argv, &args, &error)) {
    std::fprintf(stderr, "yrk: %s\n", error.c_str());
    yrk::PageEnded(2);
    return 2;
  }
  yrk::PcFont font;
  if (!LoadFontBits(&font, &error)) {
    std::fprintf(stderr, "yrk: the font: %s\n", error.c_str());
    yrk::PageEnded(1);
    return 1;
  }
  std::unique_ptr<yrk::Platform> replay;
  if (args.Keys) {
    yrk::FrontendOptions options;
    if (!yrk::ParseKeyScript(*args.Keys, &options.Keys, &error)) {
      std::fprintf(stderr, "yrk: %s\n", error.c_str());
      yrk::PageEnded(2);
      return 2;
    }
    options.LingerUs = args.LingerHsec * 10000;
    options.MaxTimeUs = args.MaxTimeHsec * 10000;
    // A replay that keeps running long past its stop ends as a headless run
    // does (status 3, the process exits); the page is told first.
    options.OnOverrun = [] {
      if (running != nullptr) running->ShowFinal(yrk::ScreenCells());
      yrk::PageEnded(3);
    };
    replay = yrk::MakeHeadlessPlatform(options);
  }
  yrk::WebPlatform platform(std::move(font), std::move(replay));
  running = &platform;
  yrk::SetCurrentPlatform(&platform);

  yrk::ProgramOptions program;
  program.WorldArgument = args.World;
  program.Seed = args.Seed;
  yrk::ScreenFrame last_screen;
  program.BeforeShutdown = [&] { last_screen = yrk::ScreenCells(); };
  const int status = yrk::RunProgram(program);
  // The canvas keeps the last screen the visitor saw (the screen a
  // headless run's --screenshot shows).
  platform.ShowFinal(last_screen);
  yrk::SetCurrentPlatform(nullptr);
  running = nullptr;
  yrk::PageEnded(status);
  return status;
}
