/*
 * Checks the guard from both of its entry points. A table of texts, each with its expected fault,
 * goes through findXmlTextFault, which parses nothing. Two further tests go through readXmlTree,
 * where a text must pass the same check before JUCE builds a tree from it: one compares the tree
 * and the refusals, the other sends single characters through JUCE's writer and back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xmlguard/XmlGuard.h"

namespace corvx::xmlguard {
namespace {

std::string repeated(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// Depth counts the outermost element too: nested(2) is "<a><a></a></a>", so nested(32) just meets
// maximumElementDepth and nested(33) is the first to exceed it.
std::string nested(int depth) { return repeated("<a>", depth) + repeated("</a>", depth); }

// The text is a std::string so that it can hold a NUL, and the label also becomes part of the
// test's name, so labels must be unique and made of letters, digits or underscores.
struct Case {
  const char* label;
  std::string text;
  XmlTextFault fault;
};

// GoogleTest prints a parameter with this operator, which it finds because it shares Case's
// namespace. The label stands in for the text, which reaches 700,000 characters in
// HundredThousandLevels.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.label; }

class XmlGuardTest : public ::testing::TestWithParam<Case> {};

TEST_P(XmlGuardTest, FindsWhatKeepsTheTextFromJucesParser) {
  EXPECT_EQ(findXmlTextFault(GetParam().text), GetParam().fault);
}

// The first fault met decides, so UnknownEntity is notWellFormed although 40 levels follow it.
// TooManyHexDigits spells 0x41, a legal character, in nine digits where eight are allowed. Nul
// passes its length, 4 + 1 + 4 = 9, because a plain literal would end at the NUL and leave a good
// "<a/>". In WhiteSpaceBeforeTheInstruction the first text read consumes the space and stops at
// "<?"; the next starts there, moves nowhere and is refused. The hidden closers must not lower the
// depth: counted as tags, they would keep it from ever reaching 33.
INSTANTIATE_TEST_SUITE_P(
    Texts, XmlGuardTest,
    ::testing::Values(
        // What this system writes, and what a hand or another tool may add.
        Case{"State", "<PARAMETERS program=\"3\"><PARAM id=\"gate\" value=\"5.35\"/></PARAMETERS>", XmlTextFault::none},
        Case{"Preferences",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Preferences>\r\n  <scaleFactor Value=\"1.0\"/>\r\n"
             "</Preferences>\r\n",
             XmlTextFault::none},
        Case{"CommentsCdataAndEntities",
             "<!-- c --><?p x?><r a=\"&amp;&QUOT;&#x41;&#66;&#9;\"><![CDATA[</r>]]> &lt; <!-- </r> --></r>",
             XmlTextFault::none},
        Case{"CharactersBeyondAscii", "<r a=\"\xC3\xA9\xEF\xBF\xBD\xF0\x90\x80\x80\xF4\x8F\xBF\xBF&#x10FFFF;\"/>",
             XmlTextFault::none},
        Case{"ThirtyTwoLevels", nested(32), XmlTextFault::none},
        // The parser never returns on these.
        Case{"PreferencesWithAProcessingInstructionBeforeText", "<Preferences><?x?>a</Preferences>",
             XmlTextFault::notWellFormed},
        Case{"StateWithAProcessingInstructionBeforeText", "<PARAMETERS><?x?>a</PARAMETERS>",
             XmlTextFault::notWellFormed},
        Case{"WhiteSpaceBeforeTheInstruction", "<a> <?x?>a</a>", XmlTextFault::notWellFormed},
        // The parser reads past the end of its input on these.
        Case{"PreferencesEndingInAHexReference", "<Preferences>&#x", XmlTextFault::notWellFormed},
        Case{"StateEndingInAHexReference", "<PARAMETERS>&#x", XmlTextFault::notWellFormed},
        Case{"AttributeEndingInAHexReference", "<a b=\"&#x", XmlTextFault::notWellFormed},
        Case{"LeadByteAtTheEnd", "<a b=\"\xF0", XmlTextFault::notWellFormed},
        // The parser skips to the next ';' of the document.
        Case{"UnknownEntity", "<a>&x;</a>;" + nested(40), XmlTextFault::notWellFormed},
        Case{"DecimalReferenceWithoutEnd", "<a>&#5", XmlTextFault::notWellFormed},
        Case{"EmptyReference", "<a>&#;</a>", XmlTextFault::notWellFormed},
        Case{"TooManyHexDigits", "<a>&#x000000041;</a>", XmlTextFault::notWellFormed},
        // Written back as references that no reader accepts.
        Case{"ControlCharacter", "<a b=\"\x07\"/>", XmlTextFault::notWellFormed},
        Case{"ReferenceToAControlCharacter", "<a b=\"&#7;\"/>", XmlTextFault::notWellFormed},
        Case{"ReferenceToNul", "<a>&#0;</a>", XmlTextFault::notWellFormed},
        Case{"ReferenceToASurrogate", "<a>&#xD800;</a>", XmlTextFault::notWellFormed},
        Case{"ReferenceBeyondUnicode", "<a>&#x110000;</a>", XmlTextFault::notWellFormed},
        Case{"Nul", std::string("<a/>\0<b/>", 9), XmlTextFault::notWellFormed},
        Case{"NotACharacter", "<a b=\"\xEF\xBF\xBE\"/>", XmlTextFault::notWellFormed},
        // UTF-8 that JUCE decodes in its own way.
        Case{"TruncatedSequence", "<a b=\"\xC3\"/>", XmlTextFault::notWellFormed},
        Case{"LoneContinuationByte", "<a b=\"\x80\"/>", XmlTextFault::notWellFormed},
        Case{"OverlongNul", "<a b=\"\xC0\x80\"/>", XmlTextFault::notWellFormed},
        Case{"OverlongSlash", "<a b=\"\xE0\x80\xAF\"/>", XmlTextFault::notWellFormed},
        Case{"EncodedSurrogate", "<a b=\"\xED\xA0\x80\"/>", XmlTextFault::notWellFormed},
        Case{"BeyondUnicode", "<a b=\"\xF4\x90\x80\x80\"/>", XmlTextFault::notWellFormed},
        Case{"FiveByteLead", "<a b=\"\xF8\x88\x80\x80\x80\"/>", XmlTextFault::notWellFormed},
        // A DTD's entities expand without bound; every spelling is refused.
        Case{"Doctype", "<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]><a>&e;</a>", XmlTextFault::doctype},
        Case{"LowerCaseDoctype", "<!doctype a><a/>", XmlTextFault::doctype},
        Case{"MixedCaseDoctypeLater", "<a><!DocType a></a>", XmlTextFault::doctype},
        // One recursion per level.
        Case{"ThirtyThreeLevels", nested(33), XmlTextFault::tooDeep},
        Case{"HundredThousandLevels", nested(100000), XmlTextFault::tooDeep},
        Case{"ClosersHiddenInComments", repeated("<a><!-- </a> -->", 40), XmlTextFault::tooDeep},
        Case{"ClosersHiddenInAttributes", repeated("<a v=\"</a>\" w='/>'>", 40), XmlTextFault::tooDeep}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(XmlGuard, ReadsAValueTreeWithoutTextOnlyFromTextThatPasses) {
  // Covers what is dropped on the way to a tree, at the root and again one level down: text
  // elements and the later copies of an attribute. The empty c must survive.
  const auto read = readXmlTree(
      "<?xml version=\"1.0\"?><root a=\"1\" z=\"2\" a=\"3\">text<child b=\"&lt;\" b=\"x\" c=\"\">more</child></root>");
  EXPECT_EQ(read.fault, XmlTextFault::none);
  ASSERT_TRUE(read.tree.hasType("root"));
  // A repeated attribute counts once, first, as JUCE reads it; written back
  // it would otherwise take its last value.
  EXPECT_EQ(read.tree.toXmlString(juce::XmlElement::TextFormat().singleLine().withoutHeader()),
            "<root a=\"1\" z=\"2\"><child b=\"&lt;\" c=\"\"/></root>");

  // The first four texts pass the scan, which stops quietly when it finds no opening tag or runs
  // out of input; they are refused only because JUCE then returns no document element. The last
  // three are stopped before JUCE parses anything.
  for (const auto& [text, fault] :
       std::vector<std::pair<std::string, XmlTextFault>>{{"", XmlTextFault::notWellFormed},
                                                         {"no markup", XmlTextFault::notWellFormed},
                                                         {"\xEF\xBB\xBF<a/>", XmlTextFault::notWellFormed},
                                                         {"<a><b></a>", XmlTextFault::notWellFormed},
                                                         {"<a>&#x", XmlTextFault::notWellFormed},
                                                         {"<!DOCTYPE a><a/>", XmlTextFault::doctype},
                                                         {nested(40), XmlTextFault::tooDeep}}) {
    const auto refused = readXmlTree(text);
    EXPECT_EQ(refused.fault, fault) << text;
    EXPECT_FALSE(refused.tree.isValid()) << text;
  }
}

// Whatever JUCE's writer makes of a text the guard accepted reads back as
// that text; a character the guard refuses would come out as a reference
// that it refuses too.
TEST(XmlGuard, JucesWritingOfAnAcceptedCharacterReadsBackEqual) {
  std::vector<juce::juce_wchar> characters;
  // Starts at 1 because a NUL would end the JUCE string.
  for (juce::juce_wchar c = 1; c < 0x100; ++c) characters.push_back(c);
  // The edges of the ranges XML 1.0 allows, plus U+FEFF, which is legal inside a value. Surrogates
  // are left out: the carried expression below would count 0xd800 as carried, so adding one here
  // needs that changed too.
  for (const juce::juce_wchar c : {0xd7ffu, 0xe000u, 0xfeffu, 0xfffdu, 0xfffeu, 0xffffu, 0x10000u, 0x10ffffu})
    characters.push_back(c);

  for (const auto c : characters) {
    const bool carried = c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xfffd) || c >= 0x10000;
    const auto value = juce::String("x") + juce::String::charToString(c) + "y";
    juce::ValueTree tree("t");
    tree.setProperty("v", value, nullptr);
    const auto written = tree.toXmlString().toStdString();
    // The same value with nothing escaped, to test the guard on the bare character as well as on
    // what JUCE writes for it.
    const auto raw = "<t v=\"" + value.toStdString() + "\"/>";
    if (!carried) {
      EXPECT_NE(findXmlTextFault(raw), XmlTextFault::none) << c;
      EXPECT_NE(findXmlTextFault(written), XmlTextFault::none) << c;
      continue;
    }
    // These three are markup in a double-quoted value, so raw would not spell the same value; the
    // bare & in "x&y" is refused as an unknown entity. Their escaped form is still read back
    // below.
    if (c != '&' && c != '<' && c != '"') {
      EXPECT_EQ(findXmlTextFault(raw), XmlTextFault::none) << c;
    }
    const auto readBack = readXmlTree(written);
    // A failure here ends the whole test, not just this character's turn, since a refused text
    // leaves no valid tree to compare.
    ASSERT_EQ(readBack.fault, XmlTextFault::none) << c;
    EXPECT_EQ(readBack.tree.getProperty("v").toString(), value) << c;
  }
}

}  // namespace
}  // namespace corvx::xmlguard
