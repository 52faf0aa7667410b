/*
 * Gets the front-ends and the picture functions out of shared libraries loaded at run time. Each
 * request names a module and a factory in it, calls that factory with this program's build stamp,
 * and passes on what it returns, with null or false meaning failure. Front-ends are made anew on
 * each call, while the picture functions are looked up once and shared.
 */
#include "platform/modules/frontend_modules.h"

#include "platform/modules/module_abi.h"
#include "platform/modules/module_loader.h"

namespace yrk {

namespace {

std::unique_ptr<Platform> OpenPlatform(const char* module, const char* factory_name, const FrontendOptions& options,
                                       FrontendFailure* failure, std::string* error) {
  // The cast is unchecked: PlatformFactory must match the function the module exports under that
  // name.
  const auto factory = reinterpret_cast<PlatformFactory>(ModuleSymbol(module, factory_name, error));
  if (factory == nullptr) {
    *failure = FrontendFailure::kUnavailable;
    return nullptr;
  }
  // Takes ownership of the raw pointer at once. The loader never closes the module, so the
  // object's code stays mapped for as long as it lives.
  std::unique_ptr<Platform> platform(factory(ModuleStamp{}, options, error));
  *failure = platform ? FrontendFailure::kNone : FrontendFailure::kCannotStart;
  return platform;
}

// The pictures module's functions, looked up once; null with *error set.
const PictureFunctions* Pictures(std::string* error) {
  // Static like the lookup below, which runs only once: a failed lookup is not retried, and later
  // calls still need its reason for their own *error.
  static std::string failure;
  static const PictureFunctions* const functions = [] {
    const auto factory = reinterpret_cast<PicturesFactory>(ModuleSymbol(kPicturesModule, kPicturesFactory, &failure));
    return factory != nullptr ? factory(ModuleStamp{}, &failure) : nullptr;
  }();
  if (functions == nullptr) *error = "pictures are not available: " + failure;
  return functions;
}

}  // namespace

bool PicturesAvailable(std::string* error) { return Pictures(error) != nullptr; }

std::unique_ptr<Platform> OpenWindowPlatform(const FrontendOptions& options, FrontendFailure* failure,
                                             std::string* error) {
  return OpenPlatform(kWindowModule, kWindowFactory, options, failure, error);
}

std::unique_ptr<Platform> OpenTerminalPlatform(const FrontendOptions& options, FrontendFailure* failure,
                                               std::string* error) {
  return OpenPlatform(kTerminalModule, kTerminalFactory, options, failure, error);
}

bool LoadScreenshotFont(const std::string& font_setting, PcFont* font, std::string* error) {
  const PictureFunctions* pictures = Pictures(error);
  // When the lookup failed, *error is already set and the call through the null table is skipped.
  return pictures != nullptr && pictures->LoadFont(font_setting, font, error);
}

bool WriteScreenshot(const ScreenFrame& frame, const PcFont& font, const std::string& path, std::string* error) {
  const PictureFunctions* pictures = Pictures(error);
  return pictures != nullptr && pictures->WriteScreenshot(frame, font, path, error);
}

}  // namespace yrk
