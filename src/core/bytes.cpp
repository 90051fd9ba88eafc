#include "core/bytes.h"

void ByteWriter::little(uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void ByteWriter::varint(uint64_t value) {
    while (value >= 0x80) {
        bytes.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<uint8_t>(value));
}

void ByteWriter::signedVarint(int64_t value) {
    uint64_t bits = static_cast<uint64_t>(value);
    varint((bits << 1) ^ (value < 0 ? ~uint64_t(0) : 0));
}

uint64_t ByteReader::little(int count) {
    if (bad || left() < static_cast<std::size_t>(count)) {
        bad = true;
        return 0;
    }
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value |= uint64_t(*at++) << (8 * i);
    return value;
}

uint64_t ByteReader::varint() {
    uint64_t value = 0;
    for (int shift = 0; !bad && shift < 64; shift += 7) {
        if (done()) break;
        uint8_t byte = *at++;
        // The tenth byte holds only the 64th bit.
        if (shift == 63 && byte > 1) break;
        value |= uint64_t(byte & 0x7F) << shift;
        if (!(byte & 0x80)) return value;
    }
    bad = true;
    return 0;
}

int64_t ByteReader::signedVarint() {
    uint64_t bits = varint();
    return static_cast<int64_t>((bits >> 1) ^ (~(bits & 1) + 1));
}

const uint8_t* ByteReader::take(std::size_t size) {
    if (bad || left() < size) {
        bad = true;
        return nullptr;
    }
    const uint8_t* start = at;
    at += size;
    return start;
}
