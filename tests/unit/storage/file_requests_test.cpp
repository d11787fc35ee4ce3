// file:// loads: off the main thread, delivered at poll(), cancellable by group.
#include "platform/storage/FileRequests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "StorageTestUtil.h"
#include "platform/storage/FileIo.h"

namespace hb::platform {
namespace {

using namespace std::chrono_literals;

class FileRequestsTest : public ::testing::TestWithParam<int> {
 protected:
  FileRequestsTest() : folder(dir.path()) {
    EXPECT_TRUE(writeFileAtomically(folder / "1.png", test::encodedPattern(8, 8)).ok());
    EXPECT_TRUE(writeFileAtomically(folder / "2.png", test::encodedPattern(3, 5)).ok());
    test::writeBytes(folder / "broken.png", "\x89PNG\r\n\x1a\n and then nonsense");
  }
  std::string url(const std::string& name) const { return "file://" + (folder / name).string(); }
  // Everything asked so far, delivered.
  std::size_t settle(FileRequests& requests) {
    EXPECT_TRUE(requests.waitUntilReady(10s));
    return requests.poll();
  }

  test::TempDir dir;
  std::filesystem::path folder;
  test::LogCapture log;
};
// Worker threads as in the game, and the zero-worker mode of the headless runs.
INSTANTIATE_TEST_SUITE_P(Workers, FileRequestsTest, ::testing::Values(4, 0),
                         [](const auto& p) { return std::to_string(p.param) + "workers"; });

TEST_P(FileRequestsTest, ResultsArriveOnlyAtPollInRequestOrder) {
  FileRequests requests(log.sink(), GetParam());
  std::vector<std::string> order;
  std::optional<FileResult> first;
  const auto mainThread = std::this_thread::get_id();
  for (const char* name : {"1.png", "2.png", "missing.png", "1.png"}) {
    requests.request(url(name), [&, name](FileResult r) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      order.push_back(name);
      if (!first) first = std::move(r);
    });
  }
  EXPECT_TRUE(requests.waitUntilReady(10s));
  EXPECT_TRUE(order.empty());  // finished work waits for the frame's poll
  EXPECT_EQ(requests.pendingCount(), 4u);
  EXPECT_EQ(requests.poll(), 4u);
  EXPECT_EQ(order, (std::vector<std::string>{"1.png", "2.png", "missing.png", "1.png"}));
  EXPECT_EQ(requests.pendingCount(), 0u);
  EXPECT_EQ(requests.poll(), 0u);

  ASSERT_TRUE(first && first->ok()) << (first ? first->error : "no result");
  EXPECT_EQ(first->url, url("1.png"));
  EXPECT_EQ(first->bytes, test::encodedPattern(8, 8));
  ASSERT_TRUE(first->image);
  EXPECT_EQ(first->image->rgba, test::patternImage(8, 8).rgba);
}

TEST_P(FileRequestsTest, FailuresCompleteWithEmptyContentAndAReason) {
  FileRequests requests(log.sink(), GetParam());
  std::map<std::string, FileResult> results;
  auto keep = [&](std::string key) { return [&, key](FileResult r) { results.emplace(key, std::move(r)); }; };
  requests.request(url("missing.png"), keep("missing"));
  requests.request(url("broken.png"), keep("broken"));
  requests.request("https://example.invalid/1.png", keep("not file"));
  requests.request("file://relative/1.png", keep("relative"));
  requests.request(url(""), keep("folder"));
  EXPECT_EQ(settle(requests), 5u);

  const FileResult& missing = results.at("missing");
  EXPECT_TRUE(missing.missing);
  EXPECT_TRUE(missing.bytes.empty());
  EXPECT_FALSE(missing.image);
  EXPECT_FALSE(missing.ok());

  const FileResult& broken = results.at("broken");  // the bytes are there, the picture is not
  EXPECT_FALSE(broken.missing);
  EXPECT_FALSE(broken.bytes.empty());
  EXPECT_FALSE(broken.image);
  EXPECT_FALSE(broken.ok());

  for (const char* key : {"not file", "relative", "folder"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(results.at(key).bytes.empty());
    EXPECT_FALSE(results.at(key).ok());
  }
  // Missing thumbnails are normal (pictures not painted yet); the others are worth one line each.
  EXPECT_EQ(log.lines.size(), 4u);
}

TEST_P(FileRequestsTest, RawBytesWithoutDecoding) {
  test::writeBytes(folder / "tune.json", "[1,2]");
  FileRequests requests(log.sink(), GetParam());
  std::optional<FileResult> result;
  requests.request(url("tune.json"), [&](FileResult r) { result = std::move(r); }, /*decodeImage=*/false);
  settle(requests);
  ASSERT_TRUE(result && result->ok());
  EXPECT_EQ(std::string(result->bytes.begin(), result->bytes.end()), "[1,2]");
  EXPECT_FALSE(result->image);
}

TEST_P(FileRequestsTest, CancelledGroupsReceiveNothing) {
  FileRequests requests(log.sink(), GetParam());
  int menuResults = 0, otherResults = 0;
  {
    RequestGroup menu;
    for (int i = 0; i < 20; ++i) requests.request(url("1.png"), [&](FileResult) { ++menuResults; }, menu);
    requests.request(url("2.png"), [&](FileResult) { ++otherResults; });
  }  // the screen went away
  EXPECT_EQ(settle(requests), 1u);
  EXPECT_EQ(menuResults, 0);
  EXPECT_EQ(otherResults, 1);

  // A callback that leaves the screen cancels the rest of that screen's results of the same poll.
  RequestGroup screen;
  int delivered = 0;
  for (int i = 0; i < 3; ++i)
    requests.request(url("1.png"), [&](FileResult) {
      ++delivered;
      screen.cancel();
    }, screen);
  settle(requests);
  EXPECT_EQ(delivered, 1);

  screen.renew();  // the group can be used again
  requests.request(url("2.png"), [&](FileResult) { ++delivered; }, screen);
  settle(requests);
  EXPECT_EQ(delivered, 2);
  EXPECT_EQ(requests.pendingCount(), 0u);
}

TEST_P(FileRequestsTest, RequestsMadeByACallbackArriveAtALaterPoll) {
  FileRequests requests(log.sink(), GetParam());
  std::vector<int> seen;
  requests.request(url("1.png"), [&](FileResult) {
    seen.push_back(1);
    requests.request(url("2.png"), [&](FileResult) { seen.push_back(2); });
  });
  EXPECT_EQ(settle(requests), 1u);
  EXPECT_EQ(seen, std::vector<int>{1});
  EXPECT_EQ(settle(requests), 1u);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

// What a callback captures dies on the main thread, even when the request was dropped while a
// worker still held it; and a pool destroyed with work in flight neither calls back nor hangs.
TEST_P(FileRequestsTest, CapturesDieOnTheMainThreadAndShutdownIsSafe) {
  const auto mainThread = std::this_thread::get_id();
  std::atomic<int> wrongThread{0};
  auto watched = [&] {
    return std::shared_ptr<int>(new int(0), [&wrongThread, mainThread](int* p) {
      if (std::this_thread::get_id() != mainThread) ++wrongThread;
      delete p;
    });
  };
  int calls = 0;
  {
    FileRequests requests(log.sink(), GetParam());
    {
      RequestGroup group;
      for (int i = 0; i < 50; ++i) requests.request(url("1.png"), [&calls, w = watched()](FileResult) { ++calls; }, group);
    }
    requests.poll();  // drops the cancelled jobs, some of them still running on a worker
    requests.waitUntilReady(10s);
    requests.poll();
    EXPECT_EQ(calls, 0);
    for (int i = 0; i < 50; ++i) requests.request(url("1.png"), [&calls, w = watched()](FileResult) { ++calls; });
  }
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(wrongThread.load(), 0);
}

}  // namespace
}  // namespace hb::platform
