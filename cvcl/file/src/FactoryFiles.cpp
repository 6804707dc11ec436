// The factory's operations that make the data-file readers and their parts.

#include "cvcl/Factory.h"
#include "cvcl/file/AvailableReverbBundleDat.h"
#include "cvcl/file/HrirDat.h"
#include "cvcl/file/HrirSet.h"
#include "cvcl/file/MrirDat.h"
#include "cvcl/file/RirDat.h"
#include "cvcl/file/fstream.h"

namespace corvx::cvcl {

// Each reader needs a fresh, unopened stream, because loading takes ownership of it and opens it
// itself.
std::unique_ptr<file::Ifstream> Factory::createFstream() { return std::make_unique<file::fstream>(); }

// The reader keeps a factory of its own, so it never depends on this one
// outliving it.
std::unique_ptr<file::IHrirDat> Factory::createHrirDat(const std::string& utf8Path, double sampleRate) {
  // The file is loaded during construction, so a missing or malformed one raises here.
  return std::make_unique<file::HrirDat>(utf8Path, sampleRate, std::make_unique<Factory>());
}

// The list must match the resolution: at 5 degrees, 37 elevations of 73 azimuths make 2701
// responses.
std::unique_ptr<file::IHrirSet> Factory::createHrirSet(
    int32_t id, std::string name, uint64_t resolution,
    std::vector<std::unique_ptr<cvtl::AudioBuffer<float>>> impulseResponses) {
  return std::make_unique<file::HrirSet>(id, std::move(name), resolution, std::move(impulseResponses));
}

std::unique_ptr<file::IRirDat> Factory::createRirDat(const std::string& utf8Path, double sampleRate) {
  // The rate is fixed for the reader's life; another rate takes another reader, which loads the
  // file again.
  return std::make_unique<file::RirDat>(utf8Path, sampleRate, createFstream());
}

std::unique_ptr<file::IMrirDat> Factory::createMrirDat(const std::string& utf8Path,
                                                       std::unique_ptr<file::Ifstream> stream) {
  // No rate is passed, as each impulse-response query names its own.
  return std::make_unique<file::MrirDat>(utf8Path, std::move(stream));
}

std::unique_ptr<file::IAvailableReverbBundleDat> Factory::createAvailableReverbBundleDat(
    const std::string& utf8Path, std::unique_ptr<file::Ifstream> stream) {
  // A null stream raises std::invalid_argument, and one that is already open fails as file not
  // found.
  return std::make_unique<file::AvailableReverbBundleDat>(utf8Path, std::move(stream));
}

}  // namespace corvx::cvcl
