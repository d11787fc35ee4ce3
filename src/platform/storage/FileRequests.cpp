// Worker pool for file:// loads. The callback of a request is touched only on the main thread
// (stored by request(), moved out by poll()), so whatever it captures is also destroyed there,
// even when a worker happens to drop the last reference to the job.
#include "platform/storage/FileRequests.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/storage/FileIo.h"

namespace hb::platform {
namespace {

constexpr int kMaxWorkers = 4;

// "file:///a/b.png" and "file://localhost/a/b.png" give "/a/b.png"; anything else is empty.
std::filesystem::path pathOfFileUrl(std::string_view url, std::string& error) {
  constexpr std::string_view kScheme = "file://";
  if (url.substr(0, kScheme.size()) != kScheme) {
    error = "not a file:// URL: " + std::string(url);
    return {};
  }
  std::string_view rest = url.substr(kScheme.size());
  if (rest.substr(0, 9) == "localhost") rest.remove_prefix(9);
  if (rest.empty() || rest.front() != '/') {
    error = "file URL without an absolute local path: " + std::string(url);
    return {};
  }
  return std::filesystem::path(rest);
}

}  // namespace

struct FileRequests::Job {
  std::string url;
  FileRequestOptions options;
  std::shared_ptr<std::atomic<bool>> cancelled;  // null when not part of a group
  Callback done;                                 // main thread only
  FileResult result;                             // written by the one thread that runs execute()
  bool finished = false;                         // guarded by mutex_

  bool isCancelled() const { return cancelled && cancelled->load(); }
};

FileRequests::FileRequests(LogSink log, int workers) : log_(std::move(log)) {
  if (workers < 0) workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxWorkers);
  workers_.reserve(static_cast<std::size_t>(workers));
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { workerLoop(); });
}

FileRequests::~FileRequests() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // A worker in the middle of a decode finishes that one file, then sees the flag.
  for (auto& worker : workers_) worker.join();
}

void FileRequests::request(std::string url, Callback done, bool decodeImage) {
  enqueue(std::move(url), std::move(done), nullptr, {.decodeImage = decodeImage});
}

void FileRequests::request(std::string url, Callback done, RequestGroup& group, bool decodeImage) {
  enqueue(std::move(url), std::move(done), group.cancelled_, {.decodeImage = decodeImage});
}

void FileRequests::request(std::string url, Callback done, RequestGroup& group, FileRequestOptions options) {
  enqueue(std::move(url), std::move(done), group.cancelled_, std::move(options));
}

void FileRequests::enqueue(std::string url, Callback done, std::shared_ptr<std::atomic<bool>> cancelled,
                           FileRequestOptions options) {
  auto job = std::make_shared<Job>();
  job->url = std::move(url);
  job->options = std::move(options);
  job->cancelled = std::move(cancelled);
  job->done = std::move(done);
  job->result.url = job->url;
  {
    std::lock_guard lock(mutex_);
    inFlight_.push_back(job);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void FileRequests::execute(Job& job) {
  FileResult& result = job.result;
  const std::filesystem::path path = pathOfFileUrl(job.url, result.error);
  if (path.empty()) return;
  const FileRequestOptions& options = job.options;
  auto bytes = readFile(path, options.maxFileBytes);
  if (!bytes) {
    result.error = bytes.error();
    result.missing = bytes.code() == std::errc::no_such_file_or_directory;
    return;
  }
  result.bytes = std::move(bytes).value();
  if (!options.decodeImage || job.isCancelled()) return;
  // These files come from the player's data folder: the strict decoder, with the caller's limits.
  auto image = Png::decode(result.bytes, options.limits, Png::Decoder::Spng);
  if (!options.keepBytes) std::vector<std::uint8_t>().swap(result.bytes);
  if (!image) {
    result.error = path.string() + ": " + image.error();
    return;
  }
  result.image = std::move(image).value();
  if (options.prepareImage) options.prepareImage(*result.image);
}

void FileRequests::workerLoop() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    if (!job->isCancelled()) execute(*job);
    {
      std::lock_guard lock(mutex_);
      job->finished = true;
    }
    ready_.notify_all();
  }
}

std::size_t FileRequests::poll() {
  if (workers_.empty()) {
    // Only what was asked before this poll; requests made by the callbacks below wait for the next.
    std::deque<std::shared_ptr<Job>> todo;
    {
      std::lock_guard lock(mutex_);
      todo.swap(queue_);
    }
    for (auto& job : todo) {
      if (!job->isCancelled()) execute(*job);
      std::lock_guard lock(mutex_);
      job->finished = true;
    }
  }

  std::vector<std::shared_ptr<Job>> deliver;
  {
    std::lock_guard lock(mutex_);
    while (!inFlight_.empty() && (inFlight_.front()->finished || inFlight_.front()->isCancelled())) {
      deliver.push_back(std::move(inFlight_.front()));
      inFlight_.pop_front();
    }
  }

  std::size_t delivered = 0;
  for (auto& job : deliver) {
    Callback done = std::move(job->done);
    // Checked again here: an earlier callback of this very poll may have cancelled the group.
    // A job taken out because it was cancelled may still be running on a worker; its result
    // is not touched.
    if (job->isCancelled() || !done) continue;
    if (!job->result.ok() && !job->result.missing && log_) log_("file request: " + job->result.error);
    done(std::move(job->result));
    ++delivered;
  }
  return delivered;
}

std::size_t FileRequests::pendingCount() const {
  std::lock_guard lock(mutex_);
  return inFlight_.size();
}

bool FileRequests::waitUntilReady(std::chrono::milliseconds timeout) {
  if (workers_.empty()) return true;
  std::unique_lock lock(mutex_);
  return ready_.wait_for(lock, timeout, [&] {
    return std::all_of(inFlight_.begin(), inFlight_.end(),
                       [](const auto& job) { return job->finished || job->isCancelled(); });
  });
}

}  // namespace hb::platform
