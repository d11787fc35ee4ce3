// One worker for the game's saves. A job's completion is stored by write() and moved out by
// poll(), both on the main thread, so whatever it captures is destroyed there too; the worker
// touches only the path, the producer and the status.
#include "platform/storage/BackgroundWriter.h"

#include <utility>

#include "platform/storage/FileIo.h"

namespace hb::platform {

struct BackgroundWriter::Job {
  std::filesystem::path path;
  Produce produce;
  Done done;            // main thread only
  WriteStatus status;   // written by the one thread that runs execute()
  bool finished = false;  // guarded by mutex_
};

BackgroundWriter::BackgroundWriter(bool workerThread) {
  if (workerThread) worker_ = std::thread([this] { workerLoop(); });
}

BackgroundWriter::~BackgroundWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void BackgroundWriter::write(std::filesystem::path path, Bytes bytes, Done done) {
  write(std::move(path), [bytes = std::move(bytes)]() mutable -> Outcome<Bytes> { return std::move(bytes); },
        std::move(done));
}

void BackgroundWriter::write(std::filesystem::path path, Produce produce, Done done) {
  auto job = std::make_shared<Job>();
  job->path = std::move(path);
  job->produce = std::move(produce);
  job->done = std::move(done);
  if (!hasWorkerThread()) {
    execute(*job);
    job->finished = true;
    std::lock_guard lock(mutex_);
    inFlight_.push_back(std::move(job));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    inFlight_.push_back(job);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void BackgroundWriter::execute(Job& job) {
  Outcome<Bytes> bytes = job.produce ? job.produce() : Outcome<Bytes>(Bytes{});
  job.produce = nullptr;  // what it captured (a picture's pixels) goes as soon as it is used
  job.status = bytes.ok() ? writeFileAtomically(job.path, *bytes) : WriteStatus(Failure{bytes.error(), bytes.code()});
}

void BackgroundWriter::workerLoop() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // Stopping still drains the queue: a save asked for before quitting is written.
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    execute(*job);
    std::lock_guard lock(mutex_);
    job->finished = true;
  }
}

std::size_t BackgroundWriter::poll() {
  std::vector<std::shared_ptr<Job>> deliver;
  {
    std::lock_guard lock(mutex_);
    while (!inFlight_.empty() && inFlight_.front()->finished) {
      deliver.push_back(std::move(inFlight_.front()));
      inFlight_.pop_front();
    }
  }
  // Outside the lock: a completion may queue the next write.
  for (auto& job : deliver)
    if (job->done) job->done(job->status);
  return deliver.size();
}

std::size_t BackgroundWriter::pendingCount() const {
  std::lock_guard lock(mutex_);
  return inFlight_.size();
}

}  // namespace hb::platform
