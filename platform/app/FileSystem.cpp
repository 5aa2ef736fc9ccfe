#include "platform/app/FileSystem.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/Error.hpp"

namespace aster {

namespace {

// A NUL inside a path would silently cut it short at the system call and name another file.
std::filesystem::path checked(const std::string& what, const std::string& path) {
    if (path.empty()) throw Error("FileSystem." + what + ": empty path");
    if (path.find('\0') != std::string::npos)
        throw Error("FileSystem." + what + ": path contains a NUL character");
    return std::filesystem::path(path);
}

[[noreturn]] void fail(const std::string& what, const std::string& path, int code) {
    throw Error("FileSystem." + what + ": " + path + ": " + std::strerror(code));
}

// Keeps the descriptor closed on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int get() const { return _fd; }
    /// Closes now, so a failed close (a delayed write error) is seen.
    int close() {
        const int result = ::close(_fd);
        _fd = -1;
        return result;
    }

private:
    int _fd;
};

// The one whole-file read: a folder or a special file where a file was expected is refused
// by name, never handed to a stream that would throw its own kind of error or block.
template <class Buffer>
Buffer readWhole(const std::string& what, const std::string& path,
                 const FileSystem::ReadProgress& progress = nullptr, bool* cancelled = nullptr) {
    checked(what, path);
    // Non-blocking, so that a pipe or device where a file was expected is refused below
    // instead of waiting for a writer that never comes.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) fail(what, path, errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) fail(what, path, errno);
    if (S_ISDIR(info.st_mode)) throw Error("FileSystem." + what + ": " + path + ": is a folder, not a file");
    if (!S_ISREG(info.st_mode)) throw Error("FileSystem." + what + ": " + path + ": not a regular file");
    Buffer content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            fail(what, path, errno);
        }
        if (count == 0) break;
        content.insert(content.end(), buffer, buffer + count);
        if (progress && !progress(static_cast<int64_t>(count))) {
            *cancelled = true;
            return {};
        }
    }
    return content;
}

}  // namespace

bool FileSystem::exists(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(path), error);
}

bool FileSystem::isFile(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

std::string FileSystem::readText(const std::string& path) { return readWhole<std::string>("readText", path); }

std::vector<uint8_t> FileSystem::readBytes(const std::string& path) {
    return readWhole<std::vector<uint8_t>>("readBytes", path);
}

std::optional<std::vector<uint8_t>> FileSystem::readBytes(const std::string& path, const ReadProgress& progress) {
    bool cancelled = false;
    auto bytes = readWhole<std::vector<uint8_t>>("readBytes", path, progress, &cancelled);
    if (cancelled) return std::nullopt;
    return bytes;
}

void FileSystem::writeText(const std::string& path, const std::string& text) {
    checked("writeText", path);
    const std::string temporary = path + ".tmp";
    {
        Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.get() < 0) fail("writeText", temporary, errno);
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t count = ::write(fd.get(), text.data() + written, text.size() - written);
            if (count < 0) {
                if (errno == EINTR) continue;
                const int code = errno;
                ::unlink(temporary.c_str());
                fail("writeText", temporary, code);
            }
            written += static_cast<std::size_t>(count);
        }
        // The rename must not reach the disk before the content does.
        if (::fsync(fd.get()) != 0 || fd.close() != 0) {
            const int code = errno;
            ::unlink(temporary.c_str());
            fail("writeText", temporary, code);
        }
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        fail("writeText", path, code);
    }
    // Makes the rename itself durable; a folder that cannot be synced changes nothing above.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

void FileSystem::createDirectories(const std::string& path) {
    const auto folder = checked("createDirectories", path);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw Error("FileSystem.createDirectories: " + path + ": " + error.message());
    if (!std::filesystem::is_directory(folder, error)) {
        throw Error("FileSystem.createDirectories: " + path + ": not a folder");
    }
}

void FileSystem::rename(const std::string& from, const std::string& to) {
    checked("rename", from);
    checked("rename", to);
    if (::rename(from.c_str(), to.c_str()) != 0) fail("rename", from + " -> " + to, errno);
}

bool FileSystem::remove(const std::string& path) {
    checked("remove", path);
    if (::unlink(path.c_str()) == 0) return true;
    if (errno == ENOENT) return false;
    fail("remove", path, errno);
}

}  // namespace aster
