#pragma once

#include <fstream>

#include "cvcl/file/Ifstream.h"

namespace corvx::cvcl::file {

// Ifstream over a standard file stream. Files are opened without any share
// restriction, so other readers and writers may hold them too.
class fstream final : public Ifstream {
 public:
  void open(const std::string& utf8Path, std::ios_base::openmode mode) override;
  void close() override;
  bool good() const override;
  bool is_open() const override;
  void seekg(int64_t offset, std::ios_base::seekdir direction) override;
  void seekg(std::streampos position) override;
  void read(char* destination, int64_t count) override;
  int64_t tellg() override;

 private:
  std::fstream stream_;
};

}  // namespace corvx::cvcl::file
