// Saving files without stalling the frame: a file's bytes are made, written atomically and
// flushed to the device on a worker thread, and the caller hears of it on the main thread
// when the engine polls, only once the file is on disk (or the write has failed).
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/storage/Outcome.h"

namespace hb::platform {

class BackgroundWriter {
 public:
  using Bytes = std::vector<std::uint8_t>;
  // Makes the file's bytes where the write runs (say, encoding a picture); must touch nothing
  // the main thread goes on using.
  using Produce = std::function<Outcome<Bytes>()>;
  using Done = std::function<void(const WriteStatus&)>;

  // With a worker thread, or (where the target has none) each job made and written at once in
  // the call that queues it; either way `done` runs in a later poll().
  explicit BackgroundWriter(bool workerThread);
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;
  // Writes every queued job before the worker stops, so that quitting never loses a save; the
  // completions not yet delivered do not run.
  ~BackgroundWriter();

  // Writes `path` as writeFileAtomically does (the folder must exist). Jobs run one at a time
  // in the order they were queued, so of two writes to one path the later one stays.
  void write(std::filesystem::path path, Bytes bytes, Done done);
  void write(std::filesystem::path path, Produce produce, Done done);

  // Runs, on the calling (main) thread and in queuing order, the completion of every job that
  // has finished and whose predecessors have been delivered; returns how many ran. A completion
  // may queue another write (delivered by a later poll).
  std::size_t poll();

  // Jobs queued and not yet delivered.
  std::size_t pendingCount() const;
  bool hasWorkerThread() const { return worker_.joinable(); }

 private:
  struct Job;
  static void execute(Job& job);
  void workerLoop();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> queue_;     // waiting for the worker
  std::deque<std::shared_ptr<Job>> inFlight_;  // every job not yet delivered, oldest first
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace hb::platform
