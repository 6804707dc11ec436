#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvx::cvcl::file {

struct ReverbBundle {
  std::string name;
  uint64_t value = 0;
};

// Reader of an "MRCV" data file: the list of available reverb bundles.
class IAvailableReverbBundleDat {
 public:
  virtual ~IAvailableReverbBundleDat() = default;
  virtual std::string getVersion() const = 0;
  virtual std::vector<double> getNumbers() const = 0;
  // Each name ends at its first zero byte.
  virtual std::vector<std::string> getNames() const = 0;
  // Each bundle's name ends at its first zero byte.
  virtual std::vector<ReverbBundle> getBundles() const = 0;
};

}  // namespace corvx::cvcl::file
