#include "platform/web/page_bridge.h"

#include <emscripten.h>

// The script inside EM_JS is JavaScript, which clang-format would mangle.
// clang-format off

// The page gives the module its canvas as Module.canvas. The pixels are
// copied out of the wasm memory by putImageData at once.
EM_JS(void, yrk_page_draw, (const std::uint8_t* rgba, int width, int height), {
  var canvas = Module['canvas'];
  if (!canvas) return;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
});

// An asynchronous sleep (listed in ASYNCIFY_IMPORTS): the engine's stack is
// unwound, the browser runs, and the engine resumes on the timer or as soon
// as the page calls Module.yrkWake (a key arrived).
EM_JS(void, yrk_page_sleep, (int ms), {
  Asyncify.handleSleep(function(wakeUp) {
    var done = false;
    var timer = 0;
    function wake() {
      if (done) return;
      done = true;
      clearTimeout(timer);
      if (Module['yrkWake'] === wake) Module['yrkWake'] = null;
      wakeUp();
    }
    timer = setTimeout(wake, ms);
    Module['yrkWake'] = wake;
  });
});

// The page learns that the program has ended (the canvas keeps its last
// screen).
EM_JS(void, yrk_page_ended, (int status), {
  if (Module['yrkEnded']) Module['yrkEnded'](status);
});

// clang-format on

namespace yrk {

double PageNowMs() { return emscripten_get_now(); }

void PageDraw(const std::uint8_t* rgba, int width, int height) { yrk_page_draw(rgba, width, height); }

void PageSleep(int ms) { yrk_page_sleep(ms < 0 ? 0 : ms); }

void PageEnded(int status) { yrk_page_ended(status); }

}  // namespace yrk
