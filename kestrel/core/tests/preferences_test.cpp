/*
 * Checks how a scale and a visibility decision travel between memory and an XML file. Several
 * tests put a PreferenceSynchronizer between a property set and a real PreferenceHandler in a
 * temporary folder: its constructor loads an existing file or writes the held values, and later
 * sets reach the handler through listeners. Others call the handler directly, or use a fake one to
 * see the order of calls. A setter rewrites the whole file and takes the other key from the old
 * one, so what a broken file reads as also decides what is written back.
 */
#include "kestrel/core/Preferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fakes/FakeServices.h"
#include "kestrel/core/Factory.h"
#include "kestrel/core/Values.h"
#include "orvo/testing/DecimalCommaLocale.h"

namespace corvx::kestrel {
namespace {

using ::testing::ElementsAre;

// The file as the handler writes it: JUCE's header, CR LF, children indented.
std::string preferencesText(const std::string& scaleFactor, const std::string& decision) {
  // Takes both values as text, so the caller pins the formatting too, such as 1.0 and not 1. The
  // scale comes first, whatever order the file had before.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Preferences>\r\n  <scaleFactor Value=\"" + scaleFactor +
         "\"/>\r\n  <visualizerVisibilityDecision Value=\"" + decision + "\"/>\r\n</Preferences>\r\n";
}

// A folder of its own for each test, also when test processes run side by
// side; none when it cannot be made.
juce::File makeFreshFolder() {
  // mkdtemp replaces the six X characters in place and creates the folder in the same step, so the
  // path must be a writable string, and two processes cannot get the same folder.
  auto path = juce::File::getSpecialLocation(juce::File::tempDirectory)
                  .getChildFile("orvo-preferences-XXXXXX")
                  .getFullPathName()
                  .toStdString();
  if (::mkdtemp(path.data()) == nullptr) return {};
  return juce::File(juce::String::fromUTF8(path.c_str()));
}

// A fresh folder standing in for the user's application data, holding
// Corvane/ORVO/preferences.xml once the folders are created.
class PreferencesFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(appData.isDirectory()); }
  void TearDown() override { appData.deleteRecursively(); }

  // Only appData exists at the start. A test calls this when the handler should be able to write,
  // and leaves it out to get the case of a missing folder.
  void createFolders() const { ASSERT_TRUE(file.getParentDirectory().createDirectory().wasOk()); }

  void writeFile(const std::string& bytes) const {
    // JUCE deletes the file when asked to replace it with nothing.
    if (bytes.empty())
      ASSERT_TRUE(file.create().wasOk());
    else
      ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
  }

  // The bytes as they are on disk.
  std::string readFile() const {
    juce::MemoryBlock bytes;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
    // has to return one.
    EXPECT_TRUE(file.loadFileAsData(bytes));
    return {static_cast<const char*>(bytes.getData()), bytes.getSize()};
  }

  // Looks at one level only and counts hidden entries as well, so a leftover temporary file with a
  // hidden name would show too.
  int countEntries(const juce::File& folder) const {
    return folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*");
  }

  juce::File appData = makeFreshFolder();
  juce::File file = appData.getChildFile("Corvane/ORVO/preferences.xml");
  PreferenceHandler handler{file};
  Factory factory;
  core::PersistentPropertySet propertySet{factory};
};

TEST_F(PreferencesFileTest, FirstStartWithTheFolderWritesTheDefaultsByteForByte) {
  createFolders();
  // The constructor makes the first write in two steps: the scale goes out with decision 0, as
  // read from the missing file, and the decision write then turns it into 1 and carries 1.0 over.
  // The object is named so that it lives to the end of the test.
  const core::PreferenceSynchronizer synchronizer{propertySet, handler};

  const std::string written = readFile();
  EXPECT_EQ(written,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "\r\n"
            "<Preferences>\r\n"
            "  <scaleFactor Value=\"1.0\"/>\r\n"
            "  <visualizerVisibilityDecision Value=\"1\"/>\r\n"
            "</Preferences>\r\n");
  EXPECT_NE(written.substr(0, 3), "\xEF\xBB\xBF");
  // The write goes through a temporary file, which must not stay behind.
  EXPECT_EQ(countEntries(file.getParentDirectory()), 1);
  EXPECT_EQ(propertySet.getScaleFactor().getValue(), 1.0f);
  EXPECT_TRUE(propertySet.getVisualizerVisibilityDecision().getValue());
}

TEST_F(PreferencesFileTest, FirstStartWithoutTheFolderCreatesNothing) {
  const core::PreferenceSynchronizer synchronizer{propertySet, handler};

  EXPECT_EQ(countEntries(appData), 0);
  EXPECT_EQ(propertySet.getScaleFactor().getValue(), 1.0f);
  EXPECT_TRUE(propertySet.getVisualizerVisibilityDecision().getValue());

  propertySet.getScaleFactor().setValue(1.5f);
  propertySet.getVisualizerVisibilityDecision().setValue(false);
  EXPECT_EQ(countEntries(appData), 0);
  EXPECT_EQ(propertySet.getScaleFactor().getValue(), 1.5f);
  EXPECT_FALSE(propertySet.getVisualizerVisibilityDecision().getValue());
}

TEST_F(PreferencesFileTest, AForeignRootIsReadAndRewrittenAsPreferences) {
  createFolders();
  // Neither the root's name nor the order of its children matters for reading, and of two
  // scaleFactor elements the first one counts: 1.5, not 0.75.
  const std::string foreign =
      "<Settings>\n"
      "  <visualizerVisibilityDecision Value=\"0\"/>\n"
      "  <scaleFactor Value=\"1.5\"/>\n"
      "  <scaleFactor Value=\"0.75\"/>\n"
      "</Settings>\n";
  writeFile(foreign);

  const core::PreferenceSynchronizer synchronizer{propertySet, handler};
  EXPECT_EQ(propertySet.getScaleFactor().getValue(), 1.5f);
  EXPECT_FALSE(propertySet.getVisualizerVisibilityDecision().getValue());
  EXPECT_EQ(readFile(), foreign) << "loading must not write";

  // One set replaces the whole document: the root becomes Preferences, the second scale is gone,
  // and decision 0 comes over from the old file.
  propertySet.getScaleFactor().setValue(1.25f);
  EXPECT_EQ(readFile(), preferencesText("1.25", "0"));
}

TEST_F(PreferencesFileTest, SettingTheHeldScaleRewritesButSettingTheHeldDecisionDoesNot) {
  createFolders();
  // Holds the values the handler would write, but in another layout, so a rewrite shows in the
  // bytes even though no value changes.
  const std::string handEdited =
      "<Preferences><scaleFactor Value=\"1.5\"/><visualizerVisibilityDecision Value=\"1\"/></Preferences>";
  writeFile(handEdited);
  const core::PreferenceSynchronizer synchronizer{propertySet, handler};

  // Has to come before the scale is set, since that rewrites the file. A decision reaches the file
  // only when it changes, a scale on every set.
  propertySet.getVisualizerVisibilityDecision().setValue(true);
  EXPECT_EQ(readFile(), handEdited);

  propertySet.getScaleFactor().setValue(1.5f);
  EXPECT_EQ(readFile(), preferencesText("1.5", "1"));
}

TEST_F(PreferencesFileTest, EachSetterCarriesTheOtherKeyOverFromTheFile) {
  createFolders();
  writeFile(preferencesText("1.5", "0"));
  handler.setScaleFactor(0.75f);
  EXPECT_EQ(readFile(), preferencesText("0.75", "0"));
  handler.setVisualizerVisibilityDecision(true);
  EXPECT_EQ(readFile(), preferencesText("0.75", "1"));

  // A missing file reads as scale 1.0 and decision false.
  ASSERT_TRUE(file.deleteFile());
  // The decision becomes 0 although a new property set starts with true: the handler goes by the
  // file alone.
  handler.setScaleFactor(1.25f);
  EXPECT_EQ(readFile(), preferencesText("1.25", "0"));
  ASSERT_TRUE(file.deleteFile());
  handler.setVisualizerVisibilityDecision(true);
  EXPECT_EQ(readFile(), preferencesText("1.0", "1"));
}

TEST_F(PreferencesFileTest, CreatePreferencesMakesTheFoldersAndAnEmptyFile) {
  EXPECT_FALSE(handler.hasPreferences());
  handler.createPreferences();
  EXPECT_TRUE(handler.hasPreferences());
  // An empty file counts as preferences. The Empty case below shows that it loads as scale 1.0 and
  // decision false.
  EXPECT_EQ(file.getSize(), 0);
}

TEST_F(PreferencesFileTest, AFolderInPlaceOfTheFileIsNoPreferences) {
  ASSERT_TRUE(file.createDirectory().wasOk());
  EXPECT_FALSE(handler.hasPreferences());
}

// The decision is fixed at 1, which makes it a witness: when it reads true beside a default scale,
// the document was parsed and only the scale was refused.
std::string withScale(const std::string& value) {
  return "<Preferences><scaleFactor Value=\"" + value + "\"/><visualizerVisibilityDecision Value=\"1\"/></Preferences>";
}

TEST_F(PreferencesFileTest, ADecimalCommaLocaleChangesNeitherReadingNorWriting) {
  const testing::DecimalCommaLocale locale;
  if (!locale.isActive()) GTEST_SKIP() << testing::DecimalCommaLocale::missingMessage;
  createFolders();
  writeFile(withScale("1.5"));
  EXPECT_EQ(handler.getScaleFactor(), 1.5f);
  // The comma is refused even under a locale that uses it, so a file reads the same under either:
  // 1,5 gives the default 1.0, not 1.5.
  writeFile(withScale("1,5"));
  EXPECT_EQ(handler.getScaleFactor(), 1.0f);
  handler.setScaleFactor(1.25f);
  EXPECT_EQ(readFile(), preferencesText("1.25", "1"));
}

struct StoredFile {
  const char* name;
  std::string content;
  float scaleFactor;         // loaded into the instance
  bool decision;             // loaded into the instance
  const char* carriedScale;  // what a decision write carries over

  // Prints the name alone; the content of DeeplyNested runs to about 600,000 characters.
  friend void PrintTo(const StoredFile& stored, std::ostream* out) { *out << stored.name; }
};

class StoredFileTest : public PreferencesFileTest, public ::testing::WithParamInterface<StoredFile> {};

std::string deeplyNested() {
  std::string text = "<Preferences>";
  for (int level = 0; level < 200000; ++level) text += "<a>";
  return text;
}

// A row with scale 1.0 and decision true was parsed. A row with decision false either lacks that
// element or was refused as a whole, even where the text contains a decision of 1. The range is
// 0.5 to 2, both ends included, and is checked before rounding to float: just above 2, floats lie
// about 0.00000024 apart, so 2.0000001 would otherwise become exactly 2.
const StoredFile storedFiles[] = {
    // What the handler writes, and hand edits that still hold a usable scale.
    {"Written", preferencesText("1.25", "1"), 1.25f, true, "1.25"},
    {"Smallest", withScale("0.5"), 0.5f, true, "0.5"},
    {"Largest", withScale("2"), 2.0f, true, "2.0"},
    {"Padded", withScale(" 1.75 "), 1.75f, true, "1.75"},
    {"Exponent", withScale("15e-1"), 1.5f, true, "1.5"},
    {"LeadingPoint", withScale(".75"), 0.75f, true, "0.75"},
    {"PlusSign", withScale("+1.5"), 1.5f, true, "1.5"},
    {"OnlyTheScale", "<Preferences><scaleFactor Value=\"1.5\"/></Preferences>", 1.5f, false, "1.5"},
    {"TextInTheRoot",
     "<Preferences>note<scaleFactor Value=\"1.5\"/><visualizerVisibilityDecision Value=\"1\"/></Preferences>", 1.5f,
     true, "1.5"},
    {"ByteOrderMark", "\xEF\xBB\xBF" + preferencesText("1.5", "1"), 1.5f, true, "1.5"},
    // A broken scale is the default; a missing decision reads false.
    {"Empty", "", 1.0f, false, "1.0"},
    {"CorruptXml", "<Preferences><scaleFactor Value=\"1.5\"/><visualizerVis", 1.0f, false, "1.0"},
    {"NotXml", "scaleFactor=1.5", 1.0f, false, "1.0"},
    {"MissingScale", "<Preferences><visualizerVisibilityDecision Value=\"1\"/></Preferences>", 1.0f, true, "1.0"},
    {"MissingAttribute", "<Preferences><scaleFactor/><visualizerVisibilityDecision Value=\"1\"/></Preferences>", 1.0f,
     true, "1.0"},
    {"ScaleNotDirectlyUnderTheRoot",
     "<Preferences><group><scaleFactor Value=\"1.5\"/></group><visualizerVisibilityDecision Value=\"1\"/>"
     "</Preferences>",
     1.0f, true, "1.0"},
    {"Text", withScale("abc"), 1.0f, true, "1.0"},
    {"EmptyText", withScale(""), 1.0f, true, "1.0"},
    {"TrailingText", withScale("1.5abc"), 1.0f, true, "1.0"},
    {"DecimalComma", withScale("1,5"), 1.0f, true, "1.0"},
    {"Hexadecimal", withScale("0x1"), 1.0f, true, "1.0"},
    {"NotANumber", withScale("nan"), 1.0f, true, "1.0"},
    {"Infinite", withScale("inf"), 1.0f, true, "1.0"},
    {"Overflowing", withScale("1e999"), 1.0f, true, "1.0"},
    {"Zero", withScale("0"), 1.0f, true, "1.0"},
    {"Negative", withScale("-1.5"), 1.0f, true, "1.0"},
    {"BelowTheRange", withScale("0.49"), 1.0f, true, "1.0"},
    {"AboveTheRange", withScale("2.01"), 1.0f, true, "1.0"},
    // Read in single precision, these would round into the range.
    {"JustAboveTheRange", withScale("2.0000001"), 1.0f, true, "1.0"},
    {"JustBelowTheRange", withScale("0.49999999"), 1.0f, true, "1.0"},
    {"TooLarge", withScale("5.0"), 1.0f, true, "1.0"},
    // Files that would take JUCE's parser down with the host.
    {"SelfReferencingEntity",
     "<!DOCTYPE Preferences [<!ENTITY loop \"x&loop;\">]><Preferences><scaleFactor Value=\"&loop;\"/>"
     "<visualizerVisibilityDecision Value=\"1\"/></Preferences>",
     1.0f, false, "1.0"},
    {"DeeplyNested", deeplyNested(), 1.0f, false, "1.0"},
    // JUCE's parser never returns on the first and reads past the end of the
    // second.
    {"ProcessingInstructionBeforeText", "<Preferences><?x?>a</Preferences>", 1.0f, false, "1.0"},
    {"TrailingHexadecimalReference", "<Preferences>&#x", 1.0f, false, "1.0"},
};

TEST_P(StoredFileTest, LoadsAUsableScaleAndOtherwiseTheDefault) {
  const StoredFile& stored = GetParam();
  createFolders();
  writeFile(stored.content);

  {
    const core::PreferenceSynchronizer synchronizer{propertySet, handler};
    EXPECT_EQ(propertySet.getScaleFactor().getValue(), stored.scaleFactor);
    EXPECT_EQ(propertySet.getVisualizerVisibilityDecision().getValue(), stored.decision);
    // Compared inside EXPECT_TRUE, so that a failure does not print the whole content, which can
    // be very long.
    EXPECT_TRUE(readFile() == stored.content) << "loading must not write";
  }

  // A carried scale passes the same checks as a loaded one, so a refused value is replaced on disk
  // as well: 5.0 becomes 1.0, while a stored 2 is kept and written as 2.0.
  handler.setVisualizerVisibilityDecision(false);
  EXPECT_EQ(readFile(), preferencesText(stored.carriedScale, "0"));
}

INSTANTIATE_TEST_SUITE_P(Files, StoredFileTest, ::testing::ValuesIn(storedFiles),
                         [](const ::testing::TestParamInfo<StoredFile>& info) { return info.param.name; });

#if JUCE_LINUX
// Sets or unsets an environment variable for one scope.
class ScopedEnvironmentVariable {
 public:
  ScopedEnvironmentVariable(const char* name, const char* value) : name(name) {
    // Copied before the change, since setenv may invalidate what getenv returned. An empty
    // optional means the variable was unset, which is not the same as set to an empty string, and
    // the destructor then unsets it again.
    if (const char* previous = std::getenv(name)) saved = previous;
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnvironmentVariable() {
    if (saved)
      ::setenv(name, saved->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

 private:
  // Only the pointer is kept, for use in the destructor, so the name must outlive this object, as
  // a string literal does.
  const char* name;
  std::optional<std::string> saved;
};

TEST(AppDataMakerFolderTest, FollowsAnAbsoluteXdgConfigHomeElseTheHomeConfigFolder) {
  const ScopedEnvironmentVariable home{"HOME", "/nonexistent/orvo-home"};
  struct Case {
    const char* configHome;  // null: unset
    const char* expected;
  };
  // A trailing slash is dropped. Unset, empty and relative values fall back to .config under HOME,
  // and a leading tilde counts as relative because no shell is there to expand it.
  const Case cases[] = {
      {"/nonexistent/orvo-config", "/nonexistent/orvo-config/Corvane"},
      {"/nonexistent/orvo-config/", "/nonexistent/orvo-config/Corvane"},
      {nullptr, "/nonexistent/orvo-home/.config/Corvane"},
      {"", "/nonexistent/orvo-home/.config/Corvane"},
      {"relative/config", "/nonexistent/orvo-home/.config/Corvane"},
      {"~/config", "/nonexistent/orvo-home/.config/Corvane"},
  };
  for (const Case& c : cases) {
    const ScopedEnvironmentVariable configHome{"XDG_CONFIG_HOME", c.configHome};
    EXPECT_EQ(getAppDataMakerFolder(), c.expected) << "XDG_CONFIG_HOME=" << (c.configHome ? c.configHome : "(unset)");
  }
}

TEST_F(PreferencesFileTest, TheDefaultHandlerUsesTheOrvoFolderOfTheMakerFolder) {
  // Set before the handler is built, so that its default path leads into the test's own folder and
  // not into the user's.
  const ScopedEnvironmentVariable configHome{"XDG_CONFIG_HOME", appData.getFullPathName().toRawUTF8()};
  PreferenceHandler defaultHandler;
  createFolders();
  EXPECT_FALSE(defaultHandler.hasPreferences());

  defaultHandler.setScaleFactor(1.25f);
  EXPECT_TRUE(defaultHandler.hasPreferences());
  // Reads through the fixture's path, so the match also shows that the default handler chose the
  // same file.
  EXPECT_EQ(readFile(), preferencesText("1.25", "0"));
}
#endif

TEST(SharedPreferenceHandlerTest, IsOneHandlerForTheWholeModule) {
  EXPECT_EQ(&getSharedPreferenceHandler(), &getSharedPreferenceHandler());
}

TEST(PersistentPropertySetTest, StartsWithScaleOneAndTheVisualizerShown) {
  Factory factory;
  core::PersistentPropertySet propertySet{factory};
  EXPECT_EQ(propertySet.getScaleFactor().getValue(), 1.0f);
  EXPECT_TRUE(propertySet.getVisualizerVisibilityDecision().getValue());

  propertySet.getScaleFactor().setValue(0.75f);
  propertySet.getVisualizerVisibilityDecision().setValue(false);
  EXPECT_EQ(propertySet.getScaleFactor().getValue(), 0.75f);
  EXPECT_FALSE(propertySet.getVisualizerVisibilityDecision().getValue());
}

class PreferenceSynchronizerTest : public ::testing::Test {
 protected:
  // The values are given pointers to this storage, so it is declared before them and destroyed
  // after them.
  float scaleStorage = 1.0f;
  FloatValue scaleFactor{&scaleStorage};
  bool decisionStorage = true;
  BoolValue decision{&decisionStorage};
  fakes::FakePersistentPropertySet propertySet{scaleFactor, decision};
  fakes::FakePreferenceHandler handler;
};

TEST_F(PreferenceSynchronizerTest, LoadsAnExistingFileWithoutWriting) {
  handler.exists = true;
  handler.scaleFactor = 1.5f;
  handler.visualizerVisibilityDecision = false;

  const core::PreferenceSynchronizer synchronizer{propertySet, handler};
  // The exact list matters: loading sets the scale, and if the synchronizer already listened at
  // that point, a setScaleFactor call would follow.
  EXPECT_THAT(handler.calls, ElementsAre("hasPreferences", "getScaleFactor", "getVisualizerVisibilityDecision"));
  EXPECT_EQ(scaleFactor.getValue(), 1.5f);
  EXPECT_FALSE(decision.getValue());
}

TEST_F(PreferenceSynchronizerTest, WritesTheCurrentValuesWhenThereIsNoFile) {
  scaleFactor.setValue(1.25f);
  const core::PreferenceSynchronizer synchronizer{propertySet, handler};
  EXPECT_THAT(handler.calls, ElementsAre("hasPreferences", "setScaleFactor", "setVisualizerVisibilityDecision"));
  EXPECT_THAT(handler.scaleFactorWrites, ElementsAre(1.25f));
  EXPECT_THAT(handler.decisionWrites, ElementsAre(true));
}

// Listens to the scale and notes how many scale writes the handler had seen
// by then.
struct WriteCountingListener final : core::IFloatValue::Listener {
  explicit WriteCountingListener(const fakes::FakePreferenceHandler& handler) : handler(handler) {}
  void valueChanged(float) override { seen.push_back(handler.scaleFactorWrites.size()); }
  const fakes::FakePreferenceHandler& handler;
  std::vector<std::size_t> seen;
};

TEST_F(PreferenceSynchronizerTest, WritesEveryScaleSetAndEveryDecisionChangeBeforeLaterListeners) {
  handler.exists = true;
  handler.scaleFactor = 1.0f;
  handler.visualizerVisibilityDecision = true;
  const core::PreferenceSynchronizer synchronizer{propertySet, handler};
  WriteCountingListener later{handler};
  // Registered after the synchronizer and so called after it. The other way round, seen would hold
  // 0 and 1 instead of 1 and 2.
  scaleFactor.addListener(&later);

  scaleFactor.setValue(1.75f);
  scaleFactor.setValue(1.75f);
  decision.setValue(true);
  decision.setValue(false);

  EXPECT_THAT(handler.scaleFactorWrites, ElementsAre(1.75f, 1.75f));
  EXPECT_THAT(handler.decisionWrites, ElementsAre(false));
  // The file already holds the new scale when the editor's scale rule runs.
  EXPECT_THAT(later.seen, ElementsAre(1u, 2u));
  // The value belongs to the fixture and outlives this local listener, so it must not keep the
  // pointer.
  scaleFactor.removeListener(&later);
}

TEST_F(PreferenceSynchronizerTest, WritesNothingOnceDestroyed) {
  // With a file present the constructor loads instead of writing, so both write lists are still
  // empty when the synchronizer is destroyed.
  handler.exists = true;
  { const core::PreferenceSynchronizer synchronizer{propertySet, handler}; }
  scaleFactor.setValue(0.5f);
  decision.setValue(false);
  EXPECT_TRUE(handler.scaleFactorWrites.empty());
  EXPECT_TRUE(handler.decisionWrites.empty());
}

}  // namespace
}  // namespace corvx::kestrel
