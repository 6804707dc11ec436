#include "cvcl/file/MrirDat.h"

#include "DatFile.h"
#include "mrir_generated.h"

namespace corvx::cvcl::file {

namespace {

const schema::MrirEntry* wellFormedEntry(const schema::MrirFile& root) {
  const schema::MrirEntry* entry = root.entry();
  detail::requireReadable(root.version() != nullptr && entry != nullptr && entry->values() != nullptr &&
                          detail::haveEqualLengthChannels(entry->irsA()) &&
                          detail::haveEqualLengthChannels(entry->irsB()) &&
                          detail::haveEqualLengthChannels(entry->irsC()));
  return entry;
}

}  // namespace

MrirDat::MrirDat(const std::string& utf8Path, std::unique_ptr<Ifstream> stream)
    : bytes_(detail::loadDatFile(std::move(stream), utf8Path, &schema::VerifyMrirFileBuffer)),
      root_(schema::GetMrirFile(bytes_.data())),
      entry_(wellFormedEntry(*root_)) {}

uint32_t MrirDat::getId() const { return entry_->id(); }

std::string MrirDat::getVersion() const { return detail::versionText(*root_->version()); }

std::unique_ptr<cvtl::AudioBuffer<float>> MrirDat::getIrsA(double sampleRate) const {
  return detail::buildImpulseResponse(detail::selectSampleRate(*entry_->irsA(), sampleRate));
}

std::unique_ptr<cvtl::AudioBuffer<float>> MrirDat::getIrsB(double sampleRate) const {
  return detail::buildImpulseResponse(detail::selectSampleRate(*entry_->irsB(), sampleRate));
}

std::unique_ptr<cvtl::AudioBuffer<float>> MrirDat::getIrsC(double sampleRate) const {
  return detail::buildImpulseResponse(detail::selectSampleRate(*entry_->irsC(), sampleRate));
}

std::pair<float, float> MrirDat::getValuePair() const {
  return {entry_->values()->first(), entry_->values()->second()};
}

}  // namespace corvx::cvcl::file
