// What the data-file checks share: a file looked at without blocking, the
// formats' byte orders, the limits of more than one format, and one check
// per format (png.cpp, wav.cpp, ogg.cpp, ttf.cpp). Each check walks the
// file the way its library will, so that what passes here is what it reads.
#ifndef PELMORA_DATA_FILE_H
#define PELMORA_DATA_FILE_H

#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace datacheck {

const uint32_t MAX_IMAGE_SIDE = 1024;  // px
const uint32_t MIN_RATE = 8000;        // Hz
const uint32_t MAX_RATE = 48000;       // Hz

class File {
public:
    // A device is never opened; and should one take the file's place after
    // the look, the open does not block and what it opened is looked at again.
    explicit File(const char* path);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool regular() const { return fd_ >= 0 && regular_; }
    uint64_t size() const { return size_; }

    // Exactly `length` bytes from `offset`, all inside the file. Here, so that
    // the checks' many small reads stay as cheap as in one file.
    bool read(uint64_t offset, void* out, std::size_t length) const {
        if (offset > size_ || length > size_ - offset) return false;
        unsigned char* to = static_cast<unsigned char*>(out);
        while (length > 0) {
            ssize_t got = pread(fd_, to, length, static_cast<off_t>(offset));
            if (got <= 0) return false;
            to += got;
            offset += static_cast<uint64_t>(got);
            length -= static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    int fd_ = -1;
    uint64_t size_ = 0;
    bool regular_ = true;
};

inline uint32_t le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
inline uint32_t le32(const unsigned char* p) {
    return le16(p) | (static_cast<uint32_t>(le16(p + 2)) << 16);
}
inline uint32_t be16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
inline uint32_t be32(const unsigned char* p) {
    return (static_cast<uint32_t>(be16(p)) << 16) | be16(p + 2);
}
inline int32_t sbe16(const unsigned char* p) { return static_cast<int16_t>(be16(p)); }

bool pngUsable(const File& file);
bool wavUsable(const File& file);
bool oggUsable(const File& file);
bool ttfUsable(const File& file);

}  // namespace datacheck

#endif
