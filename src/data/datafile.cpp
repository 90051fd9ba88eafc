// The file itself, and the check of its format.
#include "data/datafile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/file.h"

namespace datacheck {

File::File(const char* path) {
    struct stat info;
    if (stat(path, &info) == 0 && S_ISREG(info.st_mode))
        fd_ = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ >= 0 && fstat(fd_, &info) == 0 && S_ISREG(info.st_mode))
        size_ = static_cast<uint64_t>(info.st_size);
    else
        size_ = 0, regular_ = false;
}

File::~File() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace datacheck

namespace {

// Largest file of each kind. A sound effect is decoded whole and converted
// to the mixer's format, up to eight times its size on the way; the other
// limits keep any one file's cost within the same few tens of megabytes.
const uint64_t MAX_PNG_BYTES = 16u << 20;
const uint64_t MAX_WAV_BYTES = 4u << 20;  // over 20 s at 48 kHz, 16-bit stereo
const uint64_t MAX_OGG_BYTES = 16u << 20;
const uint64_t MAX_TTF_BYTES = 16u << 20;

}  // namespace

bool dataFileUsable(const char* path, DataFormat format) {
    using namespace datacheck;
    File file(path);
    if (!file.regular()) return false;
    switch (format) {
    case DATA_PNG: return file.size() <= MAX_PNG_BYTES && pngUsable(file);
    case DATA_WAV: return file.size() <= MAX_WAV_BYTES && wavUsable(file);
    case DATA_OGG: return file.size() <= MAX_OGG_BYTES && oggUsable(file);
    case DATA_TTF: return file.size() <= MAX_TTF_BYTES && ttfUsable(file);
    }
    return false;
}
