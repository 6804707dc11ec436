/*
 * Loads an "MRCV" file whole, checks it once, then answers each query by decoding afresh from the
 * kept bytes. The constructor makes sure that the root's four fields and every bundle's name are
 * present, so the queries dereference them unchecked. Each query that copies names starts its own
 * decode budget, so earlier calls use up nothing.
 */
#include "cvcl/file/AvailableReverbBundleDat.h"

#include <cstring>

#include "DatFile.h"
#include "mrcv_generated.h"

namespace corvx::cvcl::file {

namespace {

// The FlatBuffers verifier lets an absent optional field pass, and its accessor then returns null.
void requireWellFormed(const schema::ReverbBundleFile& root) {
  detail::requireReadable(root.version() != nullptr && root.numbers() != nullptr && root.names() != nullptr &&
                          root.bundles() != nullptr);
  for (const schema::ReverbBundleEntry* bundle : *root.bundles()) detail::requireReadable(bundle->name() != nullptr);
}

}  // namespace

AvailableReverbBundleDat::AvailableReverbBundleDat(const std::string& utf8Path, std::unique_ptr<Ifstream> stream)
    : bytes_(detail::loadDatFile(std::move(stream), utf8Path, &schema::VerifyReverbBundleFileBuffer)),
      root_(schema::GetReverbBundleFile(bytes_.data())) {
  requireWellFormed(*root_);
}

std::string AvailableReverbBundleDat::getVersion() const { return detail::versionText(*root_->version()); }

std::vector<double> AvailableReverbBundleDat::getNumbers() const {
  // A single vector copied once cannot outgrow the file, so no budget is needed.
  return std::vector<double>(root_->numbers()->begin(), root_->numbers()->end());
}

std::vector<std::string> AvailableReverbBundleDat::getNames() const {
  detail::DecodeBudget budget(bytes_.size());
  std::vector<std::string> names;
  names.reserve(root_->names()->size());
  for (const flatbuffers::String* name : *root_->names()) {
    // Paid before copying, since many entries may share one string.
    budget.spend(std::strlen(name->c_str()), 1);
    names.emplace_back(name->c_str());
  }
  return names;
}

std::vector<ReverbBundle> AvailableReverbBundleDat::getBundles() const {
  detail::DecodeBudget budget(bytes_.size());
  std::vector<ReverbBundle> bundles;
  bundles.reserve(root_->bundles()->size());
  for (const schema::ReverbBundleEntry* bundle : *root_->bundles()) {
    budget.spend(std::strlen(bundle->name()->c_str()), 1);
    bundles.push_back({bundle->name()->c_str(), bundle->value()});
  }
  return bundles;
}

}  // namespace corvx::cvcl::file
