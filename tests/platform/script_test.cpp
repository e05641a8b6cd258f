// The headless host's input script: what a drag queues, and the lines it
// refuses, each named by its number with nothing queued.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headless/headless_host.h"

namespace {

using ce::host::Event;

// Feeds text scripts to a headless host and compares what comes out of its event queue, or the
// error it reports. Events drains the host until the run closes and notes the time, kind and
// position of what it got; RunOf sets how long that run lasts. One test checks the timing and path
// of a drag, the other that a refused script names its line and leaves the queue empty.
struct Seen {
  std::uint64_t at;
  Event::Kind kind;
  int x, y;
};

// Every event the script queued, in order, up to the run's close.
std::vector<Seen> Events(ce::host::HeadlessHost& host) {
  std::vector<Seen> seen;
  for (;;) {
    std::optional<Event> e = host.waitEvent(std::nullopt);
    if (!e || e->kind == Event::Kind::Close || e->kind == Event::Kind::Quit) return seen;
    // Elapsed time is read after the wait returns, so it is the moment the event was delivered.
    seen.push_back({host.elapsed(), e->kind, e->x, e->y});
  }
}

// The run must outlast the events under test, because Events stops reading at the close.
ce::Profile RunOf(std::uint32_t milliseconds) {
  ce::Profile profile;
  profile.runMilliseconds = milliseconds;
  return profile;
}

TEST(Script, ADragMovesEvery20MsAlongTheLineEvenBetweenTheFarEndsOfTheRange) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  ce::host::HeadlessHost host(RunOf(1000));
  std::string error;
  ASSERT_TRUE(host.queueScript("100 drag " + std::to_string(kMin) + " " + std::to_string(kMax) + " " +
                                   std::to_string(kMax) + " " + std::to_string(kMin) + " 60\n",
                               &error))
      << error;
  std::vector<Seen> seen = Events(host);
  // 60 ms in steps of 20 gives three moves, and the press and the release make five.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].kind, Event::Kind::StylusDown);
  EXPECT_EQ(seen[0].x, kMin);
  // The distance is 4294967295, too large for an int, so it is worked out in 64 bits. At step 1, x
  // is kMin + 1431655765 = -715827883.
  const long long span = static_cast<long long>(kMax) - kMin;
  for (int s = 1; s <= 3; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(seen[s].kind, Event::Kind::StylusMove);
    EXPECT_EQ(seen[s].at, 100u + 20u * s);
    EXPECT_EQ(seen[s].x, static_cast<int>(kMin + span * s / 3));
    EXPECT_EQ(seen[s].y, static_cast<int>(kMax - span * s / 3));
  }
  EXPECT_EQ(seen[4].kind, Event::Kind::StylusUp);
  // The release comes at 100 + 60 = 160, the same time as the last move and after it in the queue.
  EXPECT_EQ(seen[4].at, 160u);
  EXPECT_EQ(seen[4].x, kMax);
}

TEST(Script, ABadLineIsNamedAndNothingIsQueued) {
  // A duration that is too long has its own message, while a negative one, or a coordinate that
  // does not fit an int, gets the usage text.
  const struct {
    const char* line;
    const char* reason;
  } bad[] = {
      {"10 drag 0 0 5 5 2147483647", "a drag lasts at most 60000 ms"},
      {"10 drag 0 0 5 5 60001", "a drag lasts at most 60000 ms"},
      {"10 drag 0 0 5 5 -1", "drag needs X1 Y1 X2 Y2 MS"},
      {"10 drag 0 0 5 99999999999 20", "drag needs X1 Y1 X2 Y2 MS"},
      {"10 tap 3", "tap needs X Y"},
      {"-5 tap 1 1", "negative time"},
      {"soon tap 1 1", "expected a time in milliseconds"},
      {"10 key NOSUCHKEY", "unknown key 'NOSUCHKEY'"},
      {"10 fly", "unknown action 'fly'"},
      {"10 close now", "unexpected 'now'"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.line);
    ce::host::HeadlessHost host(RunOf(100));
    std::string error;
    EXPECT_FALSE(host.queueScript(std::string("5 tap 1 1\n\n") + b.line + "\n", &error));
    EXPECT_EQ(error, std::string("line 3: ") + b.reason);
    // The run lasts 100 ms, so a tap queued for 5 ms would have been seen.
    EXPECT_TRUE(Events(host).empty()) << "the good line before stays unqueued too";
  }
  // 60000 ms itself is accepted, while 60001 is refused above.
  ce::host::HeadlessHost longest(RunOf(100));
  std::string error;
  EXPECT_TRUE(longest.queueScript("0 drag 0 0 5 5 60000\n", &error)) << error;
}

}  // namespace
