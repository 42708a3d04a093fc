/*
 * Turns an RGB pixel buffer into a complete PNG in memory, then writes it to disk in one go.
 * EncodePng lays out the filtered rows, wraps them in an uncompressed zlib stream, and has Chunk
 * frame each section with its length and checksum. WritePng opens the file only once those bytes
 * are ready, and reports failures through its error string.
 */
#include "platform/sdl/png_write.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/text_util.h"

namespace pt {

namespace {

// Most significant byte first, whatever the host's order: 750 (0x2EE) becomes 00 00 02 EE.
void PutBE32(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

// The CRC covers the type and the data but not the length, hence the separate body.
void Chunk(std::string& out, const char* type, const std::string& data) {
    PutBE32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    PutBE32(out, Crc32(body));
}

}  // namespace

std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb) {
    const size_t stride = static_cast<size_t>(width) * 3;
    // Each row is prefixed by filter type 0 (none).
    std::string raw;
    raw.reserve((stride + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        // Reads stride bytes per row unchecked, so rgb must hold at least width * height * 3
        // bytes.
        raw.append(reinterpret_cast<const char*>(rgb.data()) + stride * static_cast<size_t>(y), stride);
    }

    // zlib stream: header, stored blocks of at most 65535 bytes, Adler-32.
    std::string z = "\x78\x01";
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    size_t pos = 0;
    // Running the body before the test gives even empty input its one final block. A 100x300 image
    // has 300 rows of 301 bytes, 90300 in all, so it takes blocks of 65535 and 24765, the second
    // marked last.
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        // The length is followed by its complement, low byte first: 24765 (0x60BD) is stored as BD
        // 60 42 9F.
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    PutBE32(z, (b << 16) | a);

    std::string out = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    PutBE32(ihdr, static_cast<std::uint32_t>(width));
    PutBE32(ihdr, static_cast<std::uint32_t>(height));
    ihdr += '\x08';  // bit depth
    ihdr += '\x02';  // colour type: RGB
    ihdr += std::string(3, '\0');  // compression, filter, interlace
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", "");
    return out;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string& error) {
    const std::string bytes = EncodePng(width, height, rgb);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose may change errno, so the reason for a short write is kept first.
    const int saved = errno;
    // The close comes first in the test so that it runs even after a failed write; buffered data
    // can also fail here.
    if (std::fclose(f) != 0 || !ok) {
        error = path + ": " + std::strerror(ok ? errno : saved);
        return false;
    }
    return true;
}

}  // namespace pt
