// The headless clock against a plain model of it: every event worked out
// afresh on every round, as the clock did before it kept the next tick and
// the other events apart and skipped the work for polls and ticks with
// nothing else due. Both are driven through the same random runs (polls,
// waits, keys and stops set from outside and from inside the tick handler,
// waits inside the tick handler) and must see the same things at the same
// times.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <sstream>
#include <string>

#include "platform/headless/headless_platform.h"

namespace yrk {
namespace {

class PlainClock {
 public:
  explicit PlainClock(const FrontendOptions& options) : options_(options) {
    stop_us_ = std::min(options_.MaxTimeUs, options_.Keys.EndUs + options_.LingerUs);
    AdvanceTo(0);
  }
  std::uint64_t NowUs() const { return now_us_; }
  bool CloseRequested() const { return now_us_ >= stop_us_; }
  void SetTickHandler(std::function<void()> handler) { tick_ = std::move(handler); }

  void WaitUntil(std::uint64_t deadline_us) {
    if (deadline_us <= now_us_) return;
    std::uint64_t target = deadline_us;
    target =
        now_us_ < stop_us_ ? std::min(target, stop_us_) : std::min(target, stop_us_ + kOverrunGraceUs + 1);
    if (next_key_ < Keys().size()) target = std::min(target, std::max(Keys()[next_key_].AtUs, now_us_));
    AdvanceTo(target, true);
  }
  std::optional<KeyPress> PollKey() {
    AdvanceTo(now_us_ + kPollUs);
    if (CloseRequested()) {
      buffer_.clear();
      return std::nullopt;
    }
    if (buffer_.empty()) return std::nullopt;
    const KeyPress key = buffer_.front();
    buffer_.pop_front();
    return key;
  }
  void InsertKey(std::uint64_t at_us, KeyPress key) {
    const std::uint64_t when = std::max(at_us, now_us_);
    const auto after =
        std::upper_bound(Keys().begin() + static_cast<std::ptrdiff_t>(next_key_), Keys().end(), when,
                         [](std::uint64_t t, const ScriptedKey& k) { return t < k.AtUs; });
    Keys().insert(after, ScriptedKey{when, key});
  }
  void StopAt(std::uint64_t at_us) { stop_us_ = std::min(stop_us_, at_us); }

 private:
  std::vector<ScriptedKey>& Keys() { return options_.Keys.Keys; }
  std::uint64_t CheckUs() const {
    const auto& checks = options_.Keys.Checkpoints;
    return next_check_ < checks.size() && checks[next_check_].AtUs <= stop_us_ ? checks[next_check_].AtUs
                                                                               : UINT64_MAX;
  }
  std::uint64_t KeyUs() { return next_key_ < Keys().size() ? Keys()[next_key_].AtUs : UINT64_MAX; }
  std::uint64_t TickUs() const { return next_tick_ * 65536ULL * 1000000ULL / 1193182ULL; }
  std::uint64_t NextUs() {
    return std::min({CheckUs(), stopped_ ? UINT64_MAX : stop_us_, KeyUs(), TickUs()});
  }

  void AdvanceTo(std::uint64_t target_us, bool as_wait = false) {
    const bool before_stop = now_us_ < stop_us_;
    const std::size_t first_key = next_key_;
    const auto limit = [&] {
      if (!as_wait) return target_us;
      if (next_key_ > first_key) return std::min(target_us, Keys()[next_key_ - 1].AtUs);
      std::uint64_t until = before_stop ? std::min(target_us, stop_us_) : target_us;
      if (next_key_ < Keys().size()) until = std::min(until, std::max(Keys()[next_key_].AtUs, now_us_));
      return until;
    };
    while (NextUs() <= limit()) {
      const std::uint64_t event_us = NextUs();
      now_us_ = std::max(now_us_, event_us);
      if (CheckUs() == event_us) {
        if (options_.OnCheckpoint) options_.OnCheckpoint(next_check_);
        ++next_check_;
      } else if (!stopped_ && stop_us_ == event_us) {
        stopped_ = true;
        if (options_.OnStop) options_.OnStop();
      } else if (KeyUs() == event_us) {
        buffer_.push_back(Keys()[next_key_++].Key);
      } else {
        ++next_tick_;
        if (tick_) tick_();
      }
    }
    now_us_ = std::max(now_us_, limit());
  }

  FrontendOptions options_;
  std::uint64_t now_us_ = 0, stop_us_ = 0, next_tick_ = 1;
  std::size_t next_key_ = 0, next_check_ = 0;
  bool stopped_ = false;
  std::deque<KeyPress> buffer_;
  std::function<void()> tick_;
};

FrontendOptions RandomOptions(std::mt19937& random) {
  std::string script;
  const int tokens = static_cast<int>(random() % 12);
  for (int i = 0; i < tokens; ++i) {
    switch (random() % 3) {
      case 0:
        script += std::string(1, static_cast<char>('a' + random() % 26)) + " ";
        break;
      case 1:
        script += "WAIT:" + std::to_string(random() % 40) + " ";
        break;
      default:
        script += "DUMP:x ";
        break;
    }
  }
  FrontendOptions options;
  std::string error;
  EXPECT_TRUE(ParseKeyScript(script, &options.Keys, &error)) << error;
  options.LingerUs = random() % 5 == 0 ? random() % 2000000 : random() % 60000000;
  options.MaxTimeUs = random() % 4 == 0 ? random() % 1000000 : 600000000;
  return options;
}

// Runs one random game against a clock, logging all it sees. The same seed
// makes the same choices, as long as both clocks answer alike.
template <typename Clock>
std::string Drive(unsigned seed) {
  std::mt19937 random(seed);
  FrontendOptions options = RandomOptions(random);
  std::ostringstream log;
  Clock* running = nullptr;  // events at time 0 come while the clock is made
  const auto now = [&] { return running != nullptr ? running->NowUs() : 0; };
  options.OnCheckpoint = [&](std::size_t i) { log << "check " << i << " at " << now() << "\n"; };
  options.OnStop = [&] { log << "stop at " << now() << "\n"; };
  options.KeepLastFrame = false;
  Clock clock(options);
  running = &clock;
  int ticks = 0;
  clock.SetTickHandler([&] {
    ++ticks;
    log << "tick " << clock.NowUs() << "\n";
    const unsigned roll = random() % 64;
    if (roll == 0) clock.WaitUntil(clock.NowUs() + 1000 + random() % 3000);
    if (roll == 1) clock.InsertKey(clock.NowUs() + random() % 20000, KeyPress{'t', 0});
    if (roll == 2 && random() % 8 == 0) clock.StopAt(clock.NowUs() + random() % 200000);
  });
  int after_close = 0;
  for (int turn = 0; turn < 3000 && after_close < 20; ++turn) {
    if (clock.CloseRequested()) ++after_close;
    switch (random() % 8) {
      case 6:
      case 7: {
        // A poll that ends just on a time a key or a checkpoint may fall on.
        const std::uint64_t round_us = (clock.NowUs() / 10000 + 2) * 10000;
        if (random() % 2 == 0) clock.InsertKey(round_us, KeyPress{'r', 0});
        clock.WaitUntil(round_us - kPollUs);
        if (const auto key = clock.PollKey()) log << "key " << key->Code << " at " << clock.NowUs() << "\n";
        break;
      }
      case 0:
      case 1:
        if (const auto key = clock.PollKey()) log << "key " << key->Code << " at " << clock.NowUs() << "\n";
        break;
      case 2:
        clock.InsertKey(clock.NowUs() + random() % 30000, KeyPress{'i', 0});
        break;
      case 3:
        if (random() % 200 == 0) clock.StopAt(clock.NowUs() + random() % 500000);
        break;
      default:
        clock.WaitUntil(clock.NowUs() + random() % 120000);
        break;
    }
    log << "now " << clock.NowUs() << " closed " << clock.CloseRequested() << "\n";
  }
  clock.SetTickHandler({});
  return log.str();
}

TEST(HeadlessReferenceTest, TheClockSeesWhatThePlainModelSees) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    const std::string plain = Drive<PlainClock>(seed);
    const std::string headless = Drive<HeadlessPlatform>(seed);
    ASSERT_EQ(headless, plain) << "seed " << seed;
  }
}

}  // namespace
}  // namespace yrk
