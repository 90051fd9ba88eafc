// What the libraries would trust, checked first. Each check walks the file
// the way its library will, so that what passes here is what it reads.
#include "core/datafile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Largest file of each kind. A sound effect is decoded whole and converted
// to the mixer's format, up to eight times its size on the way; the other
// limits keep any one file's cost within the same few tens of megabytes.
const uint64_t MAX_PNG_BYTES = 16u << 20;
const uint64_t MAX_WAV_BYTES = 4u << 20;  // over 20 s at 48 kHz, 16-bit stereo
const uint64_t MAX_OGG_BYTES = 16u << 20;
const uint64_t MAX_TTF_BYTES = 16u << 20;

const uint32_t MAX_IMAGE_SIDE = 1024;  // px
const uint32_t MIN_RATE = 8000;        // Hz
const uint32_t MAX_RATE = 48000;       // Hz

class File {
public:
    explicit File(const char* path) {
        // A device is never opened; and should one take the file's place
        // after the look, the open does not block and what it opened is
        // looked at again.
        struct stat info;
        if (stat(path, &info) == 0 && S_ISREG(info.st_mode))
            fd_ = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd_ >= 0 && fstat(fd_, &info) == 0 && S_ISREG(info.st_mode))
            size_ = static_cast<uint64_t>(info.st_size);
        else
            size_ = 0, regular_ = false;
    }
    ~File() {
        if (fd_ >= 0) close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool regular() const { return fd_ >= 0 && regular_; }
    uint64_t size() const { return size_; }

    // Exactly `length` bytes from `offset`, all inside the file.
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

uint32_t le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
uint32_t le32(const unsigned char* p) {
    return le16(p) | (static_cast<uint32_t>(le16(p + 2)) << 16);
}
uint32_t be16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
uint32_t be32(const unsigned char* p) {
    return (static_cast<uint32_t>(be16(p)) << 16) | be16(p + 2);
}
int32_t sbe16(const unsigned char* p) { return static_cast<int16_t>(be16(p)); }

// ---- PNG: the first chunk must be IHDR, and it sizes the decoded image.
// SDL_image reads every chunk up to IEND and takes no notice of a read
// that finds the file's end: libpng then reads whatever its buffer held,
// and Debian's pair spun on such a file for ever. So every chunk up to
// IEND must be inside the file.

const uint32_t MAX_CHUNK_LENGTH = 0x7FFFFFFF;  // PNG's own limit

bool pngChunksWhole(const File& file) {
    for (uint64_t at = 8;;) {
        unsigned char head[8];
        if (!file.read(at, head, sizeof head)) return false;
        uint32_t length = be32(head);
        if (length > MAX_CHUNK_LENGTH || 12 + uint64_t(length) > file.size() - at) return false;
        if (std::memcmp(head + 4, "IEND", 4) == 0) return true;
        at += 12 + uint64_t(length);
    }
}

bool pngUsable(const File& file) {
    static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char head[24];
    if (!file.read(0, head, sizeof head)) return false;
    if (std::memcmp(head, SIGNATURE, 8) != 0 || be32(head + 8) != 13 ||
        std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    uint32_t width = be32(head + 16), height = be32(head + 20);
    return width >= 1 && width <= MAX_IMAGE_SIDE && height >= 1 && height <= MAX_IMAGE_SIDE &&
           pngChunksWhole(file);
}

// ---- WAV: SDL 1.2 reads chunks in order, skipping "fact" and "LIST" before
// "fmt " and anything before "data", each into a buffer of its stated
// length, with no pad bytes.

struct Chunk {
    uint32_t id;
    uint32_t length;
    uint64_t body;  // offset
};

const uint32_t ID_FACT = 0x74636166;  // "fact"
const uint32_t ID_LIST = 0x5453494C;  // "LIST"
const uint32_t ID_FMT = 0x20746D66;   // "fmt "
const uint32_t ID_DATA = 0x61746164;  // "data"

bool nextChunk(const File& file, uint64_t* at, Chunk* chunk) {
    unsigned char head[8];
    if (!file.read(*at, head, sizeof head)) return false;
    chunk->id = le32(head);
    chunk->length = le32(head + 4);
    chunk->body = *at + 8;
    if (chunk->length > file.size() - chunk->body) return false;
    *at = chunk->body + chunk->length;
    return true;
}

bool wavUsable(const File& file) {
    unsigned char riff[12];
    // SDL takes "WAVE" in place of the RIFF length as a header without
    // one, and then reads the next name as a chunk's length: 544 MB for "fmt ".
    if (!file.read(0, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 4, "WAVE", 4) == 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    uint64_t at = 12;
    Chunk chunk;
    do {
        if (!nextChunk(file, &at, &chunk)) return false;
    } while (chunk.id == ID_FACT || chunk.id == ID_LIST);
    unsigned char fmt[16];
    if (chunk.id != ID_FMT || chunk.length < sizeof fmt || !file.read(chunk.body, fmt, sizeof fmt))
        return false;
    uint32_t encoding = le16(fmt), channels = le16(fmt + 2), rate = le32(fmt + 4);
    uint32_t byteRate = le32(fmt + 8), blockAlign = le16(fmt + 12), bits = le16(fmt + 14);
    const uint32_t PCM = 1;
    if (encoding != PCM || channels < 1 || channels > 2 || rate < MIN_RATE || rate > MAX_RATE ||
        (bits != 8 && bits != 16) || blockAlign != channels * bits / 8 ||
        byteRate != rate * blockAlign)
        return false;
    do {
        if (!nextChunk(file, &at, &chunk)) return false;
    } while (chunk.id != ID_DATA);
    return chunk.length >= blockAlign;
}

// ---- Ogg Vorbis. libogg skips a page whose checksum fails and looks for
// the next capture pattern, and vorbisfile reads the headers of every
// chained stream: so every page is checked, all must belong to the one
// stream, and its three header packets are read from the pages here.

uint32_t oggCrcTable[256];

void fillOggCrcTable() {
    if (oggCrcTable[1] != 0) return;
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
        oggCrcTable[i] = r;
    }
}

uint32_t oggCrc(uint32_t crc, const unsigned char* data, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        crc = (crc << 8) ^ oggCrcTable[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

// libogg and vorbisfile hold a packet whole, more than once over: a 15 MB
// comment costs 100 MB. Vorbis audio packets are a few kilobytes.
const std::size_t MAX_PACKET_BYTES = 1u << 20;

// Bits of a Vorbis packet, least significant first.
class Bits {
public:
    explicit Bits(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}
    // False once the packet has run out.
    bool read(int count, uint32_t* value) {
        uint32_t v = 0;
        for (int i = 0; i < count; ++i) {
            if (at_ >= bytes_.size() * 8) return false;
            v |= static_cast<uint32_t>((bytes_[at_ / 8] >> (at_ % 8)) & 1u) << i;
            ++at_;
        }
        *value = v;
        return true;
    }

private:
    const std::vector<unsigned char>& bytes_;
    std::size_t at_ = 0;
};

int ilog(uint32_t v) {
    int bits = 0;
    while (v) ++bits, v >>= 1;
    return bits;
}

// Largest r with r^dim <= entries.
uint32_t lookup1Values(uint32_t entries, uint32_t dim) {
    uint32_t r = 0;
    for (;;) {
        uint64_t power = 1;
        uint32_t next = r + 1;
        for (uint32_t d = 0; d < dim && power <= entries; ++d) power *= next;
        if (power > entries) return r;
        r = next;
    }
}

// What the codebooks will cost the decoder, summed: a few bytes of header
// can declare millions of entries, each of which libvorbis allocates, twice.
const uint64_t MAX_CODEBOOK_BYTES = 16u << 20;

// Each codeword of length n takes 2^(32-n) of the whole code, 2^32.
const uint64_t WHOLE_CODE = uint64_t(1) << 32;

// The decoders build each codebook's Huffman tree when playback starts and
// refuse one whose lengths overfill it or leave it part empty (unless one
// entry is used). Tremor then keeps the books it had cleared, and a second
// try decodes with them: a division by zero.
bool codeComplete(uint64_t code, uint32_t used) { return used == 1 || code == WHOLE_CODE; }

bool codebooksUsable(const std::vector<unsigned char>& setup) {
    Bits bits(setup);
    uint32_t v = 0;
    for (int i = 0; i < 7; ++i) bits.read(8, &v);  // packet type and "vorbis"
    uint32_t count;
    if (!bits.read(8, &count)) return false;
    uint64_t cost = 0;
    for (uint32_t book = 0; book <= count; ++book) {
        uint32_t sync, dim, entries, ordered;
        if (!bits.read(24, &sync) || sync != 0x564342 || !bits.read(16, &dim) ||
            !bits.read(24, &entries) || !bits.read(1, &ordered))
            return false;
        if (dim == 0 || entries == 0 || ilog(dim) + ilog(entries) > 24) return false;
        uint64_t code = 0;  // of WHOLE_CODE
        uint32_t usedEntries = 0;
        if (ordered) {
            uint32_t length;
            if (!bits.read(5, &length)) return false;
            for (uint32_t done = 0; done < entries; ++length) {
                uint32_t number;
                if (length + 1 > 32 || !bits.read(ilog(entries - done), &number) ||
                    number > entries - done)
                    return false;
                code += static_cast<uint64_t>(number) << (31 - length);
                if (code > WHOLE_CODE) return false;
                done += number;
                usedEntries += number;
            }
        } else {
            uint32_t sparse;
            if (!bits.read(1, &sparse)) return false;
            for (uint32_t e = 0; e < entries; ++e) {
                uint32_t used = 1;
                if (sparse && !bits.read(1, &used)) return false;
                if (used && !bits.read(5, &v)) return false;
                if (!used) continue;
                code += uint64_t(1) << (31 - v);  // length v + 1
                if (code > WHOLE_CODE) return false;
                ++usedEntries;
            }
        }
        if (usedEntries > 0 && !codeComplete(code, usedEntries)) return false;
        uint32_t lookup;
        if (!bits.read(4, &lookup) || lookup > 2) return false;
        uint64_t values = 0;
        if (lookup != 0) {
            uint32_t valueBits, sequence;
            if (!bits.read(32, &v) || !bits.read(32, &v) || !bits.read(4, &valueBits) ||
                !bits.read(1, &sequence))
                return false;
            values = lookup == 1 ? lookup1Values(entries, dim)
                                 : static_cast<uint64_t>(entries) * dim;
            for (uint64_t i = 0; i < values; ++i)
                if (!bits.read(static_cast<int>(valueBits) + 1, &v)) return false;
        }
        // Lengths, codes, indices and sort order per entry; a float per
        // entry and dimension once unpacked; the packed values.
        cost += static_cast<uint64_t>(entries) * (1 + 4 * 5) +
                static_cast<uint64_t>(entries) * dim * 4 * (lookup != 0) + values * 8;
        if (cost > MAX_CODEBOOK_BYTES) return false;
    }
    return true;
}

bool vorbisIdentificationUsable(const std::vector<unsigned char>& id) {
    if (id.size() < 30 || id[0] != 1 || std::memcmp(&id[1], "vorbis", 6) != 0) return false;
    uint32_t version = le32(&id[7]), channels = id[11], rate = le32(&id[12]);
    uint32_t small = 1u << (id[28] & 0x0F), large = 1u << (id[28] >> 4);
    return version == 0 && channels >= 1 && channels <= 2 && rate >= MIN_RATE &&
           rate <= MAX_RATE && small >= 64 && small <= large && large <= 8192 && (id[29] & 1);
}

bool oggUsable(const File& file) {
    fillOggCrcTable();
    std::vector<unsigned char> packets[3];  // identification, comment (not kept), setup
    int packet = 0;
    std::size_t commentBytes = 0, packetBytes = 0;
    uint32_t serial = 0, sequence = 0;
    bool continuing = false;  // the last page ended inside a packet
    static unsigned char page[27 + 255 + 255 * 255];
    for (uint64_t at = 0; at < file.size();) {
        if (!file.read(at, page, 27) || std::memcmp(page, "OggS", 4) != 0 || page[4] != 0 ||
            (page[5] & ~7u) != 0)
            return false;
        std::size_t segments = page[26];
        if (!file.read(at + 27, page + 27, segments)) return false;
        std::size_t body = 0;
        for (std::size_t s = 0; s < segments; ++s) body += page[27 + s];
        std::size_t header = 27 + segments;
        if (!file.read(at + header, page + header, body)) return false;
        uint32_t stated = le32(page + 22);
        std::memset(page + 22, 0, 4);
        if (oggCrc(0, page, header + body) != stated) return false;
        // libogg drops a packet across a gap or a wrong continuation flag,
        // and would then read other packets than these.
        bool first = at == 0, bos = (page[5] & 2) != 0, continued = (page[5] & 1) != 0;
        if (first) serial = le32(page + 14), sequence = le32(page + 18) - 1;
        if (bos != first || le32(page + 14) != serial || le32(page + 18) != ++sequence ||
            continued != continuing)
            return false;
        const unsigned char* data = page + header;
        for (std::size_t s = 0; s < segments; ++s) {
            std::size_t lace = page[27 + s];
            packetBytes += lace;
            if (packetBytes > MAX_PACKET_BYTES) return false;
            if (packet == 1)
                commentBytes += lace;
            else if (packet < 3)
                packets[packet].insert(packets[packet].end(), data, data + lace);
            data += lace;
            if (lace < 255) ++packet, packetBytes = 0;
        }
        continuing = segments > 0 ? page[27 + segments - 1] == 255 : continuing;
        at += header + body;
    }
    return packet >= 3 && vorbisIdentificationUsable(packets[0]) && commentBytes >= 7 &&
           packets[2].size() >= 8 && packets[2][0] == 5 &&
           std::memcmp(&packets[2][1], "vorbis", 6) == 0 && codebooksUsable(packets[2]);
}

// ---- TrueType. SDL_ttf sizes every text surface from the ascender and
// descender, its width from the advances and the kerning, all in font
// units scaled by the point size over unitsPerEm.

const int32_t MAX_EXTENT_EMS = 2;   // ascender or descender, each way
const int32_t MAX_BOX_EMS = 4;      // any corner of the glyph box
const int32_t MAX_ADVANCE_EMS = 4;  // room for a three-em dash
const int32_t MAX_KERN_EMS = 1;

struct Table {
    uint64_t offset = 0;
    uint32_t length = 0;
    bool found = false;
};

bool readTable(const File& file, const Table& table, std::vector<unsigned char>* out,
               uint32_t atLeast) {
    if (!table.found || table.length < atLeast) return false;
    out->resize(table.length);
    return file.read(table.offset, out->data(), table.length);
}

bool withinEms(int32_t value, int32_t em, int32_t ems) { return value >= -ems * em && value <= ems * em; }

bool kerningSane(const std::vector<unsigned char>& kern, int32_t em) {
    // Walked as FreeType walks it: at most 32 horizontal subtables of pairs.
    std::size_t limit = kern.size(), p = 4;
    if (limit < 4) return true;
    uint32_t tables = be16(&kern[2]);
    if (tables > 32) tables = 32;
    for (uint32_t t = 0; t < tables; ++t) {
        if (p + 6 > limit) break;
        std::size_t next = p;
        uint32_t length = be16(&kern[p + 2]), coverage = be16(&kern[p + 4]);
        p += 6;
        if (length <= 6 + 8) break;
        next += length;
        if (next > limit) next = limit;
        if ((coverage & 3u) == 1 && p + 8 <= next) {
            std::size_t pairs = be16(&kern[p]);
            p += 8;
            if ((next - p) / 6 < pairs) pairs = (next - p) / 6;
            for (std::size_t i = 0; i < pairs; ++i)
                if (!withinEms(sbe16(&kern[p + 6 * i + 4]), em, MAX_KERN_EMS)) return false;
        }
        p = next;
    }
    return true;
}

bool ttfUsable(const File& file) {
    unsigned char head[12];
    if (!file.read(0, head, sizeof head)) return false;
    uint32_t version = be32(head);
    if (version != 0x00010000u && version != 0x74727565u /* true */ &&
        version != 0x4F54544Fu /* OTTO */)
        return false;
    uint32_t count = be16(head + 4);
    Table headTable, hhea, maxp, hmtx, os2, kern;
    for (uint32_t i = 0; i < count; ++i) {
        unsigned char entry[16];
        if (!file.read(12 + 16 * static_cast<uint64_t>(i), entry, sizeof entry)) return false;
        Table table;
        table.offset = be32(entry + 8);
        table.length = be32(entry + 12);
        table.found = true;
        if (table.offset > file.size() || table.length > file.size() - table.offset) return false;
        const struct {
            const char* tag;
            Table* slot;
        } wanted[] = {{"head", &headTable}, {"hhea", &hhea}, {"maxp", &maxp},
                      {"hmtx", &hmtx},      {"OS/2", &os2},  {"kern", &kern}};
        for (const auto& w : wanted)
            if (std::memcmp(entry, w.tag, 4) == 0) *w.slot = table;
    }
    std::vector<unsigned char> h, hh, mp, mtx;
    if (!readTable(file, headTable, &h, 54) || !readTable(file, hhea, &hh, 36) ||
        !readTable(file, maxp, &mp, 6))
        return false;
    int32_t em = static_cast<int32_t>(be16(&h[18]));
    if (be32(&h[12]) != 0x5F0F3CF5u || em < 16 || em > 16384) return false;
    for (int corner = 0; corner < 4; ++corner)
        if (!withinEms(sbe16(&h[36 + 2 * corner]), em, MAX_BOX_EMS)) return false;
    if (!withinEms(sbe16(&hh[4]), em, MAX_EXTENT_EMS) ||
        !withinEms(sbe16(&hh[6]), em, MAX_EXTENT_EMS))
        return false;
    uint32_t metrics = be16(&hh[34]), glyphs = be16(&mp[4]);
    if (metrics < 1 || metrics > glyphs || !readTable(file, hmtx, &mtx, 4 * metrics)) return false;
    for (uint32_t i = 0; i < metrics; ++i)
        if (static_cast<int32_t>(be16(&mtx[4 * i])) > MAX_ADVANCE_EMS * em) return false;
    std::vector<unsigned char> o;
    if (os2.found && readTable(file, os2, &o, 78)) {
        // Typographic ascender and descender, then the Windows ascent and descent.
        const int at[] = {68, 70};
        for (int offset : at)
            if (!withinEms(sbe16(&o[offset]), em, MAX_EXTENT_EMS)) return false;
        if (static_cast<int32_t>(be16(&o[74])) > MAX_EXTENT_EMS * em ||
            static_cast<int32_t>(be16(&o[76])) > MAX_EXTENT_EMS * em)
            return false;
    }
    std::vector<unsigned char> k;
    if (kern.found && (!readTable(file, kern, &k, 0) || !kerningSane(k, em))) return false;
    return true;
}

}  // namespace

bool dataFileUsable(const char* path, DataFormat format) {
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
