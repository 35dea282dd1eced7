#pragma once

#include "Platform/Media/PngCodec.h"

#include <cstdint>
#include <vector>

namespace Testing {

namespace ClaimedSizePngDetail {

inline std::uint32_t Crc(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

inline void PutBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

} // namespace ClaimedSizePngDetail

// A real 1 x 1 PNG whose header then claims another size (its checksum mended), so only the
// header's claim differs; its one pixel cannot fill that size.
inline std::vector<std::uint8_t> ClaimedSizePng(std::uint32_t width, std::uint32_t height, int channels)
{
    using namespace ClaimedSizePngDetail;
    std::vector<std::uint8_t> bytes = Platform::PngCodec::Encode(std::vector<std::uint8_t>(static_cast<std::size_t>(channels), 200), 1, 1, channels);
    // Signature (8), IHDR length and type (8), then width and height; the CRC covers type and data.
    PutBigEndian(bytes, 16, width);
    PutBigEndian(bytes, 20, height);
    PutBigEndian(bytes, 29, Crc(bytes.data() + 12, 17));
    return bytes;
}

} // namespace Testing
