#include "keep/keep_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

// A 32-bit off_t or ino_t fails stat() on numbers beyond 32 bits, and a kept
// file would read as unreadable: 32-bit builds take _FILE_OFFSET_BITS=64.
static_assert(sizeof(off_t) == 8 && sizeof(ino_t) == 8, "32-bit file numbers");

namespace {

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename itself is kept once the folder is synced.
void syncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

FileRead readWholeFile(const std::string& path, std::size_t most, Bytes* bytes) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? FILE_ABSENT : FILE_UNREADABLE;
    struct stat info;
    FileRead result = FILE_READ;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) result = FILE_UNREADABLE;
    else if (static_cast<unsigned long long>(info.st_size) > most) result = FILE_TOO_LARGE;
    bytes->clear();
    if (result == FILE_READ) {
        // One more byte than allowed, so a file that grew since is caught.
        bytes->resize(most + 1);
        std::size_t got = 0;
        while (got < bytes->size()) {
            ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) result = FILE_UNREADABLE;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (result == FILE_READ && got > most) result = FILE_TOO_LARGE;
        bytes->resize(result == FILE_READ ? got : 0);
    }
    close(fd);
    return result;
}

bool makeFolders(const std::string& path) {
    if (path.empty() || path == "/" || path == ".") return true;
    struct stat info;
    if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    if (!makeFolders(folderOf(path))) return false;
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

bool writeWholeFile(const std::string& path, const Bytes& bytes) {
    std::string folder = folderOf(path);
    if (!makeFolders(folder)) return false;
    std::string temporary = path + ".new";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool written = true;
    for (std::size_t done = 0; written && done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    written = fsync(fd) == 0 && written;
    written = close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}
