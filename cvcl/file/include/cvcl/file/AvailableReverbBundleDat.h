#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cvcl/file/IAvailableReverbBundleDat.h"
#include "cvcl/file/Ifstream.h"

namespace corvx::cvcl::file {

namespace schema {
struct ReverbBundleFile;
}

class AvailableReverbBundleDat final : public IAvailableReverbBundleDat {
 public:
  // Reads the whole file through the given stream and releases it. Raises
  // FlatbufferDatFileNotFoundException when the file cannot be opened and
  // FlatbufferDatFileReadableException when it is not a well-formed "MRCV" file.
  AvailableReverbBundleDat(const std::string& utf8Path, std::unique_ptr<Ifstream> stream);

  std::string getVersion() const override;
  std::vector<double> getNumbers() const override;
  std::vector<std::string> getNames() const override;
  std::vector<ReverbBundle> getBundles() const override;

 private:
  std::vector<uint8_t> bytes_;
  const schema::ReverbBundleFile* root_;
};

}  // namespace corvx::cvcl::file
