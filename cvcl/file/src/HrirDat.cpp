/*
 * Loads a data file of HRIR sets and builds a set by name on request. The constructor reads the
 * bytes, takes the root table from them and checks its structure, so the getters can dereference
 * names, directions and channels without testing them again. The root points into the loaded
 * bytes, which therefore have to live as long as the reader. The sample rate is first used when a
 * set is built, so a rate the file lacks fails there and not on loading.
 */
#include "cvcl/file/HrirDat.h"

#include <string_view>

#include "DatFile.h"
#include "cvcl/file/DatFileExceptions.h"
#include "hrir_generated.h"

namespace corvx::cvcl::file {

namespace {

std::string_view nameOf(const schema::HrirSetEntry& set) { return {set.name()->c_str(), set.name()->size()}; }

// Both ends of each range count, hence the + 1: resolution 90 needs 3 elevations times 5 azimuths,
// 15 directions.
bool isCompleteGrid(const schema::HrirSetEntry& set) {
  const int32_t resolution = set.resolution();
  if (resolution <= 0 || set.directions() == nullptr) return false;
  const auto elevations = static_cast<uint64_t>(180 / resolution + 1);
  const auto azimuths = static_cast<uint64_t>(360 / resolution + 1);
  return set.directions()->size() == elevations * azimuths;
}

void requireWellFormed(const schema::HrirFile& root) {
  detail::requireReadable(root.version() != nullptr && root.sets() != nullptr);
  for (const schema::HrirSetEntry* set : *root.sets()) {
    // The grid check has to pass before the loop below dereferences the directions.
    detail::requireReadable(set->name() != nullptr && isCompleteGrid(*set));
    for (const schema::HrirDirection* direction : *set->directions())
      detail::requireReadable(detail::haveEqualLengthChannels(direction->irs()));
  }
}

}  // namespace

HrirDat::HrirDat(const std::string& utf8Path, double sampleRate, std::unique_ptr<IFactory> factory)
    : bytes_(detail::loadDatFile(factory->createFstream(), utf8Path, &schema::VerifyHrirFileBuffer)),
      root_(schema::GetHrirFile(bytes_.data())),
      sampleRate_(sampleRate),
      factory_(std::move(factory)) {
  requireWellFormed(*root_);
}

std::string HrirDat::getVersion() const { return detail::versionText(*root_->version()); }

std::unique_ptr<IHrirSet> HrirDat::getHrirSet(const std::string& name) const {
  // If two sets share a name, the first one in the file is returned.
  for (const schema::HrirSetEntry* set : *root_->sets()) {
    if (nameOf(*set) != name) continue;
    // One budget for the whole set: its directions may all name the same
    // impulse response.
    detail::DecodeBudget budget(bytes_.size());
    std::vector<std::unique_ptr<cvtl::AudioBuffer<float>>> impulseResponses;
    impulseResponses.reserve(set->directions()->size());
    // File order is kept, since HrirSet finds a response by its position in this vector.
    for (const schema::HrirDirection* direction : *set->directions())
      impulseResponses.push_back(
          detail::buildImpulseResponse(detail::selectSampleRate(*direction->irs(), sampleRate_), budget));
    return factory_->createHrirSet(set->id(), std::string(nameOf(*set)), static_cast<uint64_t>(set->resolution()),
                                   std::move(impulseResponses));
  }
  throw FlatBufferDatFileHrirNotFoundException();
}

}  // namespace corvx::cvcl::file
