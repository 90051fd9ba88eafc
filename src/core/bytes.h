// Bytes of a kept game: little-endian numbers, varints (7 bits a byte, low
// first) and zigzag for signed ones. The reader never reads past its end;
// a read that would sets `bad` and answers 0.
#ifndef PELMORA_BYTES_H
#define PELMORA_BYTES_H

#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

class ByteWriter {
public:
    void u8(uint8_t value) { bytes.push_back(value); }
    void u16(uint16_t value) { little(value, 2); }
    void u32(uint32_t value) { little(value, 4); }
    void i64(int64_t value) { little(static_cast<uint64_t>(value), 8); }
    void varint(uint64_t value);
    void signedVarint(int64_t value);
    void raw(const uint8_t* data, std::size_t size) {
        bytes.insert(bytes.end(), data, data + size);
    }

    Bytes bytes;

private:
    void little(uint64_t value, int count);
};

class ByteReader {
public:
    ByteReader(const uint8_t* data, std::size_t size) : at(data), end(data + size) {}

    uint8_t u8() { return static_cast<uint8_t>(little(1)); }
    uint16_t u16() { return static_cast<uint16_t>(little(2)); }
    uint32_t u32() { return static_cast<uint32_t>(little(4)); }
    int64_t i64() { return static_cast<int64_t>(little(8)); }
    // At most ten bytes; more, or a value past 64 bits, is bad.
    uint64_t varint();
    int64_t signedVarint();
    // `size` bytes in place, or nullptr (and bad) when fewer are left.
    const uint8_t* take(std::size_t size);

    std::size_t left() const { return static_cast<std::size_t>(end - at); }
    bool done() const { return at == end; }
    bool bad = false;

private:
    uint64_t little(int count);
    const uint8_t* at;
    const uint8_t* end;
};

#endif
