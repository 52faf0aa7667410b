#pragma once
// The calls from the web front-end into its page's script (yrk-page.js):
// putting pixels on the canvas and sleeping until a deadline or a key.
#include <cstdint>

namespace yrk {

// Milliseconds of the page's monotonic clock.
double PageNowMs();
// Puts width x height RGBA pixels on the page's canvas.
void PageDraw(const std::uint8_t* rgba, int width, int height);
// Gives the browser its turn for at most ms milliseconds; a key from the
// page ends the sleep early.
void PageSleep(int ms);
// Tells the page the program has ended with status.
void PageEnded(int status);

}  // namespace yrk
