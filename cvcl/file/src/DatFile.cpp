#include "DatFile.h"

#include <algorithm>
#include <stdexcept>

#include "cvcl/file/DatFileExceptions.h"

namespace corvx::cvcl::file::detail {

namespace {

// The root offset and the file identifier.
constexpr int64_t kHeaderSize = 8;

// FlatBuffers cannot address more; a stream that reports a larger size is not
// believed, which also keeps a lying stream from driving the allocation.
constexpr int64_t kMaxFileSize = static_cast<int64_t>(FLATBUFFERS_MAX_BUFFER_SIZE) - 1;

// The verifier stops after this many tables, so that a file whose tables are
// shared many times over cannot keep it busy. Every table takes at least four
// bytes, so a file without shared tables stays below a quarter of its size.
flatbuffers::uoffset_t maxTables(size_t fileSize) {
  constexpr flatbuffers::uoffset_t kLibraryDefault = 1000000;
  return std::max(kLibraryDefault, static_cast<flatbuffers::uoffset_t>(fileSize / 4));
}

}  // namespace

std::vector<uint8_t> loadDatFile(std::unique_ptr<Ifstream> stream, const std::string& utf8Path,
                                 BufferCheck isWellFormed) {
  if (!stream) throw std::invalid_argument("a data-file reader needs a stream");
  stream->open(utf8Path, std::ios_base::in | std::ios_base::binary);
  if (!stream->good()) throw FlatbufferDatFileNotFoundException();
  if (!stream->is_open()) throw FlatbufferDatFileReadableException();

  stream->seekg(0, std::ios_base::end);
  const int64_t size = stream->tellg();
  stream->seekg(0, std::ios_base::beg);
  requireReadable(stream->good() && size >= kHeaderSize && size <= kMaxFileSize);

  std::vector<uint8_t> bytes(static_cast<size_t>(size), 0);
  stream->read(reinterpret_cast<char*>(bytes.data()), size);
  requireReadable(stream->good());
  stream->close();

  flatbuffers::Verifier::Options options;
  options.max_tables = maxTables(bytes.size());
  flatbuffers::Verifier verifier(bytes.data(), bytes.size(), options);
  requireReadable(isWellFormed(verifier));
  return bytes;
}

void requireReadable(bool condition) {
  if (!condition) throw FlatbufferDatFileReadableException();
}

std::string versionText(const schema::DatVersion& version) {
  return std::to_string(version.major()) + "." + std::to_string(version.minor()) + "." +
         std::to_string(version.patch());
}

bool haveEqualLengthChannels(const SampleRateIrs* irs) {
  if (irs == nullptr) return false;
  for (const schema::SampleRateIr* ir : *irs) {
    const auto* channels = ir->channels();
    if (channels == nullptr || channels->size() == 0) return false;
    const auto* first = channels->Get(0)->samples();
    if (first == nullptr) return false;
    for (const schema::IrChannel* channel : *channels) {
      const auto* samples = channel->samples();
      if (samples == nullptr || samples->size() != first->size()) return false;
    }
  }
  return true;
}

DecodeBudget::DecodeBudget(size_t fileSize)
    : remaining_(std::max(kMinimumBytes, kDecodedBytesPerFileByte * static_cast<uint64_t>(fileSize))) {}

void DecodeBudget::spend(uint64_t count, uint64_t itemSize) {
  requireReadable(itemSize == 0 || count <= remaining_ / itemSize);
  remaining_ -= count * itemSize;
}

const schema::SampleRateIr& selectSampleRate(const SampleRateIrs& irs, double sampleRate) {
  for (const schema::SampleRateIr* ir : irs)
    if (static_cast<double>(ir->sampleRate()) == sampleRate) return *ir;
  throw FlatbufferDatSampleRateNotFoundException();
}

std::unique_ptr<cvtl::AudioBuffer<float>> buildImpulseResponse(const schema::SampleRateIr& ir, DecodeBudget& budget) {
  const auto& channels = *ir.channels();
  budget.spend(uint64_t{channels.size()} * channels.Get(0)->samples()->size(), sizeof(float));
  auto buffer =
      std::make_unique<cvtl::AudioBuffer<float>>(channels.size(), cvtl::BufferSize{channels.Get(0)->samples()->size()});
  for (flatbuffers::uoffset_t c = 0; c < channels.size(); ++c)
    copySamples(*channels.Get(c)->samples(), buffer->getChannelPointers()[c]);
  return buffer;
}

void copySamples(const flatbuffers::Vector<float>& samples, float* channel) {
  for (flatbuffers::uoffset_t i = 0; i < samples.size(); ++i) channel[i] = samples.Get(i);
}

}  // namespace corvx::cvcl::file::detail
