/*
 * Reads a data file of room impulse responses that can be looked up by type or by name. The
 * constructor loads the bytes, checks the entries and collects their types, and the entries stay
 * in the loaded bytes. Both getRir overloads find an entry and pass it to buildImpulseResponse,
 * which shapes a buffer, copies the samples of the reader's rate and applies the entry's gain. A
 * failed lookup throws at the query, not on loading.
 */
#include "cvcl/file/RirDat.h"

#include <algorithm>
#include <string_view>

#include "DatFile.h"
#include "cvcl/file/DatFileExceptions.h"
#include "reir_generated.h"

namespace corvx::cvcl::file {

namespace {

using Entries = flatbuffers::Vector<flatbuffers::Offset<schema::RirEntry>>;

// Channels may differ in count and length here: the buffer is shaped to the
// largest of them, so only their presence matters.
bool hasChannelsWithSamples(const schema::RirEntry& entry) {
  // The null tests follow the nesting, list before channels before samples, because the buffer
  // building dereferences these without asking. An empty list passes.
  if (entry.irs() == nullptr) return false;
  for (const schema::SampleRateIr* ir : *entry.irs()) {
    if (ir->channels() == nullptr) return false;
    for (const schema::IrChannel* channel : *ir->channels())
      if (channel->samples() == nullptr) return false;
  }
  return true;
}

const Entries* wellFormedEntries(const schema::RirFile& root) {
  detail::requireReadable(root.version() != nullptr && root.entries() != nullptr);
  for (const schema::RirEntry* entry : *root.entries())
    detail::requireReadable(entry->name() != nullptr && hasChannelsWithSamples(*entry));
  return root.entries();
}

template <typename Matches>
const schema::RirEntry& findEntry(const Entries& entries, Matches matches) {
  // A linear search in file order, so the first match wins where a type or a name repeats. The
  // reference returned points into the file's bytes.
  for (const schema::RirEntry* entry : entries)
    if (matches(*entry)) return *entry;
  throw FlatBufferDatFileRirNotFoundException();
}

const schema::RirEntry& entryOfType(const Entries& entries, int32_t type) {
  return findEntry(entries, [type](const schema::RirEntry& entry) { return entry.type() == type; });
}

// The buffer takes the largest channel count and length over every sample
// rate, so that an entry's impulse responses have one shape at any rate; what
// the chosen rate does not fill stays silent.
std::unique_ptr<cvtl::AudioBuffer<float>> buildImpulseResponse(const schema::RirEntry& entry, double sampleRate,
                                                               size_t fileSize) {
  // With two channels of 3 samples at one rate and one channel of 5 at another, the buffer becomes
  // 2 channels of 5 samples, whichever rate is chosen.
  uint64_t channelCount = 0;
  uint64_t length = 0;
  for (const schema::SampleRateIr* ir : *entry.irs()) {
    channelCount = std::max<uint64_t>(channelCount, ir->channels()->size());
    for (const schema::IrChannel* channel : *ir->channels())
      length = std::max<uint64_t>(length, channel->samples()->size());
  }
  // Counts come from the file, so the budget is charged before the memory is allocated. After the
  // allocation it could no longer prevent an outsized one.
  detail::DecodeBudget(fileSize).spend(channelCount * length, sizeof(float));
  auto buffer = std::make_unique<cvtl::AudioBuffer<float>>(channelCount, cvtl::BufferSize{length});

  // The chosen rate took part in the maxima above, so its channels and samples fit the buffer.
  const auto& channels = *detail::selectSampleRate(*entry.irs(), sampleRate).channels();
  for (flatbuffers::uoffset_t c = 0; c < channels.size(); ++c)
    detail::copySamples(*channels.Get(c)->samples(), buffer->getChannelPointers()[c]);
  buffer->applyGain(entry.gain());
  return buffer;
}

}  // namespace

RirDat::RirDat(const std::string& utf8Path, double sampleRate, std::unique_ptr<Ifstream> stream)
    : bytes_(detail::loadDatFile(std::move(stream), utf8Path, &schema::VerifyRirFileBuffer)),
      root_(schema::GetRirFile(bytes_.data())),
      entries_(wellFormedEntries(*root_)),
      sampleRate_(sampleRate) {
  // Types keep the file's order and their duplicates, so a repeated type is listed twice although
  // a lookup by it reaches the first entry alone.
  types_.reserve(entries_->size());
  for (const schema::RirEntry* entry : *entries_) types_.push_back(entry->type());
}

const std::vector<int32_t>& RirDat::getTypes() const { return types_; }

std::string RirDat::getVersion() const { return detail::versionText(*root_->version()); }

std::string RirDat::getName(int32_t type) const {
  const flatbuffers::String& name = *entryOfType(*entries_, type).name();
  return std::string(name.c_str(), name.size());
}

std::unique_ptr<cvtl::AudioBuffer<float>> RirDat::getRir(const std::string& name) const {
  const auto& entry = findEntry(*entries_, [&name](const schema::RirEntry& candidate) {
    return std::string_view(candidate.name()->c_str(), candidate.name()->size()) == name;
  });
  return buildImpulseResponse(entry, sampleRate_, bytes_.size());
}

std::unique_ptr<cvtl::AudioBuffer<float>> RirDat::getRir(int32_t type) const {
  return buildImpulseResponse(entryOfType(*entries_, type), sampleRate_, bytes_.size());
}

}  // namespace corvx::cvcl::file
