#pragma once

#include <cstdint>
#include <ios>
#include <string>

namespace corvx::cvcl::file {

// The file stream through which the data-file readers read, so that a caller
// can hand a reader any source of bytes.
class Ifstream {
 public:
  virtual ~Ifstream() = default;

  // Raises std::range_error("bad conversion") when the path is not valid
  // UTF-8. Opening a stream that already has a file open sets its fail flag.
  virtual void open(const std::string& utf8Path, std::ios_base::openmode mode) = 0;
  virtual void close() = 0;
  // True when no error flag is set.
  virtual bool good() const = 0;
  virtual bool is_open() const = 0;
  virtual void seekg(int64_t offset, std::ios_base::seekdir direction) = 0;
  virtual void seekg(std::streampos position) = 0;
  virtual void read(char* destination, int64_t count) = 0;
  // -1 when the position cannot be told.
  virtual int64_t tellg() = 0;
};

}  // namespace corvx::cvcl::file
