// Saves made off the main thread: heard of in a poll only once on disk, in the order they were
// asked, never lost to quitting; and the same contract where there is no thread.
#include "platform/storage/BackgroundWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "StorageTestUtil.h"

namespace hb::platform {
namespace {

namespace fs = std::filesystem;
using Bytes = BackgroundWriter::Bytes;

// Runs one set of checks on BackgroundWriter twice, with a worker thread and inline, so both modes
// keep the same promises. A test queues writes with completions, then polls until nothing is
// pending; completions run inside poll on the test's own thread, so they can change locals without
// a lock. A last test uses the thread alone: it holds the queue behind a gate, releases it and
// destroys the writer at once, to show that files are still written while completions are dropped.
Bytes bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// Polls until nothing is pending; false if that has not happened after a minute (a hung writer).
bool pollUntilDone(BackgroundWriter& writer) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  // A write counts as pending until its completion has been delivered, so leaving this loop means
  // the callbacks have run, not just that the files exist.
  while (writer.pendingCount() > 0) {
    writer.poll();
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::yield();
  }
  return true;
}

// A first job whose bytes are not made until the test lets it go: whatever is queued after it
// stays queued until then.
struct Gate {
  std::promise<void> open;
  BackgroundWriter::Produce produce() {
    // The future is taken on the calling thread, and only once per Gate, since a second get_future
    // throws. Sharing it makes the lambda copyable and keeps the state alive even after the Gate
    // is gone.
    return [ready = open.get_future().share()]() -> Outcome<Bytes> {
      ready.wait();
      return bytesOf("gate");
    };
  }
};

// Counts direct entries only, which is enough to notice a temporary file left beside the real one.
int entriesIn(const fs::path& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

class BackgroundWriterModes : public ::testing::TestWithParam<bool> {
 protected:
  test::TempDir dir;
  fs::path folder{dir.path()};
};

TEST_P(BackgroundWriterModes, TheCompletionComesInAPollOnceTheBytesAreOnDisk) {
  BackgroundWriter writer(GetParam());
  EXPECT_EQ(writer.hasWorkerThread(), GetParam());
  const fs::path file = folder / "4.png";
  int calls = 0;
  writer.write(file, bytesOf("painted"), [&](const WriteStatus& status) {
    ++calls;
    EXPECT_TRUE(status.ok()) << status.error();
    EXPECT_EQ(test::readBytes(file), "painted") << "reported before the file was there";
  });
  EXPECT_EQ(calls, 0) << "a completion runs only inside a poll";
  // Holds inline too: without a thread the write still waits for a poll to report it, so callers
  // see no difference.
  EXPECT_EQ(writer.pendingCount(), 1u);
  ASSERT_TRUE(pollUntilDone(writer));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(writer.poll(), 0u) << "delivered once";
  EXPECT_EQ(entriesIn(folder), 1) << "no temporary left behind";
}

TEST_P(BackgroundWriterModes, WritesRunInOrderSoTheLastOfAPathStays) {
  BackgroundWriter writer(GetParam());
  const fs::path file = folder / "2.png";
  std::vector<int> heard;
  // Each completion captures i by value because it runs after the loop has moved on. All twelve
  // writes target one path, so any reordering would leave a version other than 11 or disturb the
  // list of numbers heard.
  for (int i = 0; i < 12; ++i)
    writer.write(file, bytesOf("version " + std::to_string(i)), [&heard, i](const WriteStatus& s) {
      EXPECT_TRUE(s.ok()) << s.error();
      heard.push_back(i);
    });
  ASSERT_TRUE(pollUntilDone(writer));
  EXPECT_EQ(test::readBytes(file), "version 11");
  EXPECT_EQ(heard, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(entriesIn(folder), 1);
}

TEST_P(BackgroundWriterModes, FailuresAreReportedWithTheirReasonAndWriteNothing) {
  BackgroundWriter writer(GetParam());
  struct Case {
    const char* what;
    fs::path path;
    BackgroundWriter::Produce produce;
    std::string reason;
  };
  // The first case fails while writing and the second while making the bytes; both must arrive
  // through the same completion, with the reason in the error text.
  const Case cases[] = {
      {"a missing folder", folder / "missing" / "1.png", [] { return Outcome<Bytes>(bytesOf("x")); }, "missing"},
      {"bytes that could not be made", folder / "1.png", [] { return Outcome<Bytes>(Failure{"cannot encode: no"}); },
       "cannot encode: no"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empty until the completion runs, so a callback that never came is told apart from one that
    // reported failure.
    std::optional<WriteStatus> got;
    writer.write(c.path, c.produce, [&](const WriteStatus& s) { got = s; });
    ASSERT_TRUE(pollUntilDone(writer));
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok());
    EXPECT_NE(got->error().find(c.reason), std::string::npos) << got->error();
    EXPECT_FALSE(fs::exists(c.path));
  }
  EXPECT_EQ(entriesIn(folder), 0);
}

TEST_P(BackgroundWriterModes, ACompletionMayQueueTheNextWrite) {
  BackgroundWriter writer(GetParam());
  bool second = false;
  // The second write is queued from inside poll, so the writer must accept new work while
  // delivering, and its pending count must cover that write or the loop would end too early.
  writer.write(folder / "a", bytesOf("a"), [&](const WriteStatus&) {
    writer.write(folder / "b", bytesOf("b"), [&](const WriteStatus& s) { second = s.ok(); });
  });
  ASSERT_TRUE(pollUntilDone(writer));
  EXPECT_TRUE(second);
  EXPECT_EQ(test::readBytes(folder / "b"), "b");
}

INSTANTIATE_TEST_SUITE_P(Both, BackgroundWriterModes, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "thread" : "inline"; });

TEST(BackgroundWriter, QueuedWritesAreNotLostWhenTheWriterGoes) {
  test::TempDir dir;
  const fs::path folder(dir.path());
  int heard = 0;
  {
    BackgroundWriter writer(true);
    Gate gate;
    // Queued first, so the ten pictures wait behind it and the poll below can be sure to find
    // nothing finished.
    writer.write(folder / "gate", gate.produce(), [&](const WriteStatus&) { ++heard; });
    for (int i = 0; i < 10; ++i)
      writer.write(folder / (std::to_string(i) + ".png"), bytesOf("picture " + std::to_string(i)),
                   [&](const WriteStatus&) { ++heard; });
    EXPECT_EQ(writer.poll(), 0u) << "nothing can have finished behind the gate";
    // Must come before the scope ends: the writer completes its queue before it goes, and would
    // otherwise wait on the gate for good.
    gate.open.set_value();
  }  // quitting at once, the ten still queued or under way
  for (int i = 0; i < 10; ++i) EXPECT_EQ(test::readBytes(folder / (std::to_string(i) + ".png")), "picture " + std::to_string(i));
  EXPECT_EQ(heard, 0) << "the completions of a writer that is gone never run";
  // Ten pictures plus the gate's own file, with no temporaries among them.
  EXPECT_EQ(entriesIn(folder), 11);
}

}  // namespace
}  // namespace hb::platform
