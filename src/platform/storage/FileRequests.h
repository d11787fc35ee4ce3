// Loading "file://" URLs without stalling the frame: files are read and PNGs decoded on worker
// threads, and the results are handed back on the main thread when the engine polls.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/FileIo.h"
#include "platform/storage/Outcome.h"
#include "platform/storage/Png.h"

namespace hb::platform {

struct FileResult {
  std::string url;
  // Empty when the file could not be read, or was decoded for a caller that keeps no bytes.
  std::vector<std::uint8_t> bytes;
  // The decoded picture, when an image was asked for and the bytes are a valid PNG.
  std::optional<Image> image;
  // Why bytes or image are missing; empty when everything asked for is there.
  std::string error;
  // The file does not exist: the ordinary case of a picture not painted yet.
  bool missing = false;

  bool ok() const { return error.empty(); }
};

// Cancels a set of requests together: a screen owns one, and when the screen goes away (the
// group is destroyed or cancel() is called) none of its callbacks runs any more.
class RequestGroup {
 public:
  RequestGroup() : cancelled_(std::make_shared<std::atomic<bool>>(false)) {}
  RequestGroup(const RequestGroup&) = delete;
  RequestGroup& operator=(const RequestGroup&) = delete;
  ~RequestGroup() { cancel(); }

  void cancel() { cancelled_->store(true); }
  // Cancels what was asked so far and lets the group take new requests.
  void renew() {
    cancel();
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
  }

 private:
  friend class FileRequests;
  std::shared_ptr<std::atomic<bool>> cancelled_;
};

// How a requested file is read and decoded. Every file comes from outside the game, so every
// read has a byte cap and every decode a declared-size cap, checked before anything is allocated.
struct FileRequestOptions {
  bool decodeImage = true;
  std::size_t maxFileBytes = kMaxReadBytes;
  PngLimits limits{};
  // Drops the file's bytes once its image is decoded: a caller that only wants the picture does
  // not hold the compressed copy too.
  bool keepBytes = true;
  // Runs on the worker right after a successful decode (say, to scale the picture down), so
  // that only its result waits for delivery. Must not touch anything but the image.
  std::function<void(Image&)> prepareImage;
};

class FileRequests {
 public:
  using Callback = std::function<void(FileResult)>;
  static constexpr int kAutomaticWorkers = -1;

  // Workers: kAutomaticWorkers uses the core count capped at 4. Zero runs no threads: each
  // request is then read and decoded inside the next poll(), which makes headless runs
  // reproducible frame by frame.
  explicit FileRequests(LogSink log = {}, int workers = kAutomaticWorkers);
  FileRequests(const FileRequests&) = delete;
  FileRequests& operator=(const FileRequests&) = delete;
  // Stops the workers and waits for them; callbacks that were not delivered never run.
  ~FileRequests();

  // Starts loading at once. `done` runs inside a later poll() on the calling (main) thread, and
  // results are delivered in the order they were requested. A URL that is not "file://" or a
  // file that cannot be read completes with empty bytes and an error. Only the file:// form the
  // game builds is understood: "file://" + absolute path, taken literally (no %-decoding), or
  // "file://localhost" + absolute path.
  void request(std::string url, Callback done, bool decodeImage = true);
  void request(std::string url, Callback done, RequestGroup& group, bool decodeImage = true);
  void request(std::string url, Callback done, RequestGroup& group, FileRequestOptions options);

  // Delivers every finished result whose predecessors have all been delivered; returns how
  // many callbacks ran. Callbacks may issue new requests (delivered by a later poll) and may
  // cancel groups (takes effect for the results not yet delivered).
  std::size_t poll();

  // Requests not yet delivered or dropped.
  std::size_t pendingCount() const;
  // Blocks until every pending request is ready for delivery, or the timeout passes; for tests
  // and for tools that want all results of a batch. With zero workers there is nothing to wait for.
  bool waitUntilReady(std::chrono::milliseconds timeout);

  int workerCount() const { return static_cast<int>(workers_.size()); }

 private:
  struct Job;
  void enqueue(std::string url, Callback done, std::shared_ptr<std::atomic<bool>> cancelled, FileRequestOptions options);
  void workerLoop();
  static void execute(Job& job);

  LogSink log_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;   // work for the workers
  std::condition_variable ready_;  // a job finished
  std::deque<std::shared_ptr<Job>> queue_;     // waiting for a worker
  std::deque<std::shared_ptr<Job>> inFlight_;  // every request not yet delivered, oldest first
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace hb::platform
