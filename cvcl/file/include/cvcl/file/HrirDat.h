#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cvcl/IFactory.h"
#include "cvcl/file/IHrirDat.h"

namespace corvx::cvcl::file {

namespace schema {
struct HrirFile;
}

class HrirDat final : public IHrirDat {
 public:
  // Reads the whole file through a stream from the factory, which the reader
  // keeps to make its sets. Raises FlatbufferDatFileNotFoundException when the
  // file cannot be opened and FlatbufferDatFileReadableException when it is not
  // a well-formed "HRIR" file.
  HrirDat(const std::string& utf8Path, double sampleRate, std::unique_ptr<IFactory> factory);

  std::string getVersion() const override;
  std::unique_ptr<IHrirSet> getHrirSet(const std::string& name) const override;

 private:
  std::vector<uint8_t> bytes_;
  const schema::HrirFile* root_;
  double sampleRate_;
  std::unique_ptr<IFactory> factory_;
};

}  // namespace corvx::cvcl::file
