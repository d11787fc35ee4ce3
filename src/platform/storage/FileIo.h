// Reading and writing whole files safely: bounded reads for files we do not control, and
// writes that never leave a half-written file behind (temporary name, fsync, rename).
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/storage/Outcome.h"

namespace hb::platform {

// Large enough for any picture or sound the game uses, small enough that a bogus file cannot
// make us allocate the device's memory away.
inline constexpr std::size_t kMaxReadBytes = 64u * 1024u * 1024u;

// Reads a regular file whole. Fails (without blocking) on directories, pipes and devices, and
// on files longer than maxBytes. A missing file fails with code() == errc::no_such_file_or_directory.
Outcome<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path,
                                            std::size_t maxBytes = kMaxReadBytes);

// What stands at a path, found without blocking (a FIFO is opened non-blocking, never read).
enum class FileKind { Missing, Regular };
// Missing or Regular; a folder, FIFO, socket or device there, or one that cannot be looked at,
// is a Failure that names the path.
Outcome<FileKind> inspectFile(const std::filesystem::path& path);

// Opens a regular file for appending, creating it when missing; the caller closes the
// descriptor. A FIFO, device or folder at `path` fails at once instead of blocking the game.
Outcome<int> openForAppend(const std::filesystem::path& path);

// Every file the game writes goes through here. The bytes go to a temporary file in the same
// folder, are flushed to the device, and the temporary is renamed over `path`; then the folder
// itself is flushed so that the rename survives a power cut. Readers therefore see either the
// old file or the complete new one, never a torn write. The folder must exist. Something other
// than a regular file at `path` (a folder, FIFO or device) is refused and left as it is.
WriteStatus writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Removes the temporaries that writeFileAtomically leaves when its process is killed between
// creating and renaming them (".<name>.tmp-<pid>-<n>"), in `folder` and up to three levels below,
// when their process is no longer running. Returns how many were removed.
int removeStaleTemporaries(const std::filesystem::path& folder, const LogSink& log = {});

// Creates a folder and its missing parents; succeeds when it already exists as a folder.
WriteStatus createDirectories(const std::filesystem::path& path);

}  // namespace hb::platform
