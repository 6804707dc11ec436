/*
 * Reads a data file with a single entry that holds three groups of impulse responses and a pair of
 * values. The constructor takes the stream over, loads the bytes and checks the entry, so the
 * getters follow its pointers without further tests. Unlike the HRIR reader, the sample rate comes
 * with each query, and a new buffer is built per call.
 */
#include "cvcl/file/MrirDat.h"

#include "DatFile.h"
#include "mrir_generated.h"

namespace corvx::cvcl::file {

namespace {

// Runs in the initialiser list, so a malformed file leaves no reader behind. The tests go from
// left to right: entry is known to be non-null before its members are read.
const schema::MrirEntry* wellFormedEntry(const schema::MrirFile& root) {
  const schema::MrirEntry* entry = root.entry();
  detail::requireReadable(root.version() != nullptr && entry != nullptr && entry->values() != nullptr &&
                          detail::haveEqualLengthChannels(entry->irsA()) &&
                          detail::haveEqualLengthChannels(entry->irsB()) &&
                          detail::haveEqualLengthChannels(entry->irsC()));
  return entry;
}

std::unique_ptr<cvtl::AudioBuffer<float>> impulseResponseAt(const detail::SampleRateIrs& irs, double sampleRate,
                                                            size_t fileSize) {
  // A fresh budget per call, so earlier queries do not use up what a later one may decode.
  detail::DecodeBudget budget(fileSize);
  return detail::buildImpulseResponse(detail::selectSampleRate(irs, sampleRate), budget);
}

}  // namespace

MrirDat::MrirDat(const std::string& utf8Path, std::unique_ptr<Ifstream> stream)
    : bytes_(detail::loadDatFile(std::move(stream), utf8Path, &schema::VerifyMrirFileBuffer)),
      root_(schema::GetMrirFile(bytes_.data())),
      entry_(wellFormedEntry(*root_)) {}

uint32_t MrirDat::getId() const { return entry_->id(); }

std::string MrirDat::getVersion() const { return detail::versionText(*root_->version()); }

std::unique_ptr<cvtl::AudioBuffer<float>> MrirDat::getIrsA(double sampleRate) const {
  return impulseResponseAt(*entry_->irsA(), sampleRate, bytes_.size());
}

std::unique_ptr<cvtl::AudioBuffer<float>> MrirDat::getIrsB(double sampleRate) const {
  return impulseResponseAt(*entry_->irsB(), sampleRate, bytes_.size());
}

std::unique_ptr<cvtl::AudioBuffer<float>> MrirDat::getIrsC(double sampleRate) const {
  return impulseResponseAt(*entry_->irsC(), sampleRate, bytes_.size());
}

std::pair<float, float> MrirDat::getValuePair() const {
  return {entry_->values()->first(), entry_->values()->second()};
}

}  // namespace corvx::cvcl::file
