// A small PNG writer for window screenshots: RGB, 8 bits, stored (uncompressed) deflate
// blocks, so no image or compression library is needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pt {

// `rgb` holds height rows of width*3 bytes, top row first. Returns the file's bytes.
std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb);
// Writes the bytes to `path`; false with a reason when it cannot.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb, std::string& error);

}  // namespace pt
