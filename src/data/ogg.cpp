// Ogg Vorbis. libogg skips a page whose checksum fails and looks for
// the next capture pattern, and vorbisfile reads the headers of every
// chained stream: so every page is checked, all must belong to the one
// stream, and its three header packets are read from the pages here.
#include <cstring>
#include <vector>

#include "data/file.h"

namespace datacheck {

namespace {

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

}  // namespace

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

}  // namespace datacheck
