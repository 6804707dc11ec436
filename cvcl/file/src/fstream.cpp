/*
 * Wraps a standard file stream so that paths are given in UTF-8 on every platform. open checks the
 * path first and throws on malformed text before it touches the stream, while failures to open are
 * reported through the fail flag. The other methods hand their arguments straight to the wrapped
 * stream, so its flags decide what good returns.
 */
#include "cvcl/file/fstream.h"

#include <filesystem>
#include <stdexcept>

namespace corvx::cvcl::file {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool isValidUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    // The lead byte narrows the range of the second byte alone; later bytes may be anything from
    // 0x80 to 0xBF.
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // After 0xE0 a second byte below 0xA0 would encode a value under U+0800, which fits in two
      // bytes. After 0xED one above 0x9F would reach the surrogates from U+D800.
      if (lead == 0xE0) secondMin = 0xA0;
      if (lead == 0xED) secondMax = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) secondMin = 0x90;
      if (lead == 0xF4) secondMax = 0x8F;
    } else {
      return false;
    }
    // i is below the size here, so the subtraction cannot wrap, and the reads below stay inside
    // the text.
    if (text.size() - i < length) return false;
    if (length > 1) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      if (second < secondMin || second > secondMax) return false;
      for (size_t k = 2; k < length; ++k)
        if (!isContinuation(static_cast<unsigned char>(text[i + k]))) return false;
    }
    i += length;
  }
  return true;
}

// The path as the platform names files: UTF-16 on Windows, the UTF-8 bytes
// themselves elsewhere.
std::filesystem::path pathFromUtf8(const std::string& utf8Path) {
  if (!isValidUtf8(utf8Path)) throw std::range_error("bad conversion");
  return std::filesystem::u8path(utf8Path);
}

}  // namespace

void fstream::open(const std::string& utf8Path, std::ios_base::openmode mode) {
  const std::filesystem::path path = pathFromUtf8(utf8Path);
  if (stream_.is_open()) {
    stream_.setstate(std::ios_base::failbit);
    return;
  }
  stream_.open(path, mode);
  if (stream_.is_open())
    stream_.clear();
  else
    stream_.setstate(std::ios_base::failbit);
}

void fstream::close() { stream_.close(); }

bool fstream::good() const { return stream_.good(); }

bool fstream::is_open() const { return stream_.is_open(); }

void fstream::seekg(int64_t offset, std::ios_base::seekdir direction) { stream_.seekg(offset, direction); }

void fstream::seekg(std::streampos position) { stream_.seekg(position); }

void fstream::read(char* destination, int64_t count) { stream_.read(destination, count); }

int64_t fstream::tellg() { return static_cast<int64_t>(stream_.tellg()); }

}  // namespace corvx::cvcl::file
