/*
 * Reads whole files into memory and replaces files in one step, on plain POSIX calls. The two
 * public readers differ only in the container they fill. The writer fills a temporary file, syncs
 * it, renames it over the target and then syncs the folder; that order is what keeps a
 * half-written file from appearing under the target's name.
 */
#include "engine/base/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Both readers fill their own container from the same loop.
template <class Bytes>
Result<Bytes> ReadInto(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail(std::strerror(errno));
    Bytes bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the call before it read anything, so the same read is tried
            // again.
            if (errno == EINTR) continue;
            // The reason is copied before close(), which may change errno.
            std::string error = std::strerror(errno);
            ::close(fd);
            return Fail(error);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

}  // namespace

Result<std::vector<uint8_t>> ReadFile(const fs::path& path) { return ReadInto<std::vector<uint8_t>>(path); }
Result<std::string> ReadTextFile(const fs::path& path) { return ReadInto<std::string>(path); }

Status WriteFileAtomically(const fs::path& path, std::span<const uint8_t> bytes) {
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) return Fail("cannot create folder: " + ec.message());
    // The temporary stays in the target's folder because rename() replaces a file in one step only
    // within one file system. Process id and counter keep writers apart: "a.json" may become
    // "a.json.tmp-512-0", then "a.json.tmp-512-1".
    fs::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(std::strerror(errno));
    size_t done = 0;
    // write() may take fewer bytes than offered: if 60 of 100 are taken, the next turn offers 40
    // from offset 60.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string error = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return Fail(error);
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string error = std::strerror(errno);
        ::unlink(temp.c_str());
        return Fail(error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string error = std::strerror(errno);
        ::unlink(temp.c_str());
        return Fail(error);
    }
    // Make the rename itself durable.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return Ok();
}

}  // namespace engine
