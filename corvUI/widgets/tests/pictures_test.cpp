/*
 * Checks the vector pictures, which are filter icons and logos, and the resize grip in a window
 * corner. Every picture goes through the same parameterised tests, which build it from a factory,
 * paint it into a recorder and compare the result with its SVG drawn directly into a second
 * recorder. The corner is tested by the placement of its grip drawing and by single pixels,
 * because the grip reaches the recorder as an image and not as fills.
 */
#include <corvUI/widgets/Pictures.h>
#include <corvUI/widgets/ResizableCorner.h>

#include <corvUI/Drawables.h>
#include <gtest/gtest.h>

#include "CorvUIArtwork.h"
#include "RecordingGraphics.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace corvx::corvUI {
namespace {

using testsupport::RecordingGraphics;

// Compares position and size separately, each within the tolerance. A NaN in either rectangle
// makes the result false, since comparisons with it fail.
bool near(juce::Rectangle<float> a, juce::Rectangle<float> b, float tolerance = 1.0e-3f) {
  return std::abs(a.getX() - b.getX()) <= tolerance && std::abs(a.getY() - b.getY()) <= tolerance &&
         std::abs(a.getWidth() - b.getWidth()) <= tolerance && std::abs(a.getHeight() - b.getHeight()) <= tolerance;
}

// An empty result is replaced by the next fill instead of being joined with it, so the origin is
// not drawn in: a single fill at (2, 2) of size 3 x 3 gives just that rectangle. No fills give an
// empty one.
juce::Rectangle<float> unionOfFills(const RecordingGraphics& recording) {
  juce::Rectangle<float> result;
  for (const auto& fill : recording.fills()) result = result.isEmpty() ? fill.bounds : result.getUnion(fill.bounds);
  return result;
}

// ---- Filter icons and logos -------------------------------------------------

struct PictureCase {
  // Becomes the last part of the test's name, so it must be unique and consist of letters, digits
  // or underscores.
  std::string name;
  // A factory and not a component: GoogleTest copies the parameters, which a unique_ptr would
  // prevent, and each test needs a component of its own.
  std::function<std::unique_ptr<juce::Component>()> make;
  const char* svg;
  // Selects the one base class, FilterIcon or Logo, that the picture must have; it must not have
  // the other.
  bool isFilterIcon;
};

template <typename Picture>
std::function<std::unique_ptr<juce::Component>()> makePicture() {
  return [] { return std::make_unique<Picture>(); };
}

class Pictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(Pictures, StretchesItsDrawingToFillTheComponentExactly) {
  const auto& param = GetParam();
  const auto picture = param.make();
  picture->setSize(120, 30);
  RecordingGraphics recording(120, 30);
  recording.paint(*picture);

  RecordingGraphics expected(120, 30);
  // The reference: the same SVG stretched over the same area without regard to its proportions.
  createDrawableFromSvg(param.svg)->drawWithin(expected.graphics(), {0.0f, 0.0f, 120.0f, 30.0f},
                                               juce::RectanglePlacement::stretchToFit, 1.0f);
  const auto fills = recording.fills();
  const auto expectedFills = expected.fills();
  // Two empty recordings would agree with each other, so something must have been drawn. The equal
  // sizes then make the shared index valid.
  ASSERT_FALSE(fills.empty());
  ASSERT_EQ(fills.size(), expectedFills.size());
  for (std::size_t i = 0; i < fills.size(); ++i) {
    EXPECT_TRUE(near(fills[i].bounds, expectedFills[i].bounds)) << i << ": " << fills[i].bounds.toString();
    EXPECT_EQ(fills[i].colour(), expectedFills[i].colour());
  }
}

TEST_P(Pictures, BelongsToItsOwnFamilyOnly) {
  const auto picture = GetParam().make();
  EXPECT_EQ(dynamic_cast<FilterIcon*>(picture.get()) != nullptr, GetParam().isFilterIcon);
  EXPECT_EQ(dynamic_cast<Logo*>(picture.get()) != nullptr, !GetParam().isFilterIcon);
}

TEST_P(Pictures, PaintsNothingAtZeroSize) {
  const auto picture = GetParam().make();
  picture->setSize(0, 0);
  // Larger than the picture, so that anything drawn in spite of the zero size has pixels to land
  // on. The pixels are checked as well because the fills alone would miss other kinds of drawing,
  // such as images.
  RecordingGraphics recording(4, 4);
  recording.paint(*picture);
  EXPECT_TRUE(unionOfFills(recording).isEmpty()) << unionOfFills(recording).toString();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(recording.image().getPixelAt(x, y).getAlpha(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    AllPictures, Pictures,
    ::testing::Values(
        PictureCase{"LowShelfFilterIcon", makePicture<LowShelfFilterIcon>(), corvUIArtwork::lowShelfFilterIcon_svg,
                    true},
        PictureCase{"BellFilterIcon", makePicture<BellFilterIcon>(), corvUIArtwork::bellFilterIcon_svg, true},
        PictureCase{"HighShelfFilterIcon", makePicture<HighShelfFilterIcon>(), corvUIArtwork::highShelfFilterIcon_svg,
                    true},
        PictureCase{"CorvanePictureLogo", makePicture<CorvanePictureLogo>(), corvUIArtwork::corvanePictureLogo_svg,
                    false},
        PictureCase{"CorvaneTextLogo", makePicture<CorvaneTextLogo>(), corvUIArtwork::corvaneTextLogo_svg, false},
        PictureCase{"VelmoraLogo", makePicture<VelmoraLogo>(), corvUIArtwork::velmoraLogo_svg, false},
        PictureCase{"VelmoraMicroLogo", makePicture<VelmoraMicroLogo>(), corvUIArtwork::velmoraMicroLogo_svg, false},
        PictureCase{"OrvoLogo", makePicture<OrvoLogo>(), corvUIArtwork::orvoLogo_svg, false}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

TEST(FilterIcon, IgnoresTheAspectRatioOfItsDrawing) {
  // The drawings are twice as wide as high; the icon is four times.
  for (const auto& make :
       {makePicture<LowShelfFilterIcon>(), makePicture<BellFilterIcon>(), makePicture<HighShelfFilterIcon>()}) {
    const auto icon = make();
    // Keeping the 2:1 proportions would cover only 60 x 30 of this area.
    icon->setSize(120, 30);
    RecordingGraphics recording(120, 30);
    recording.paint(*icon);
    EXPECT_TRUE(near(unionOfFills(recording), {0.0f, 0.0f, 120.0f, 30.0f}, 1.0e-2f))
        << unionOfFills(recording).toString();
  }
}

TEST(Picture, WithoutADrawingPaintsNothing) {
  // A null drawing is a valid argument and means an empty picture.
  FilterIcon icon(nullptr);
  icon.setSize(10, 10);
  RecordingGraphics recording(10, 10);
  recording.paint(icon);
  EXPECT_TRUE(recording.fills().empty());
}

// ---- Resizable corner -------------------------------------------------------

struct Corner {
  // Declared before the corner, which is given its address: members are destroyed in reverse
  // order, so the target outlives the corner.
  juce::Component target;
  ResizableCorner corner{&target, nullptr};

  juce::Drawable& grip() {
    // Relies on the grip being the corner's child at index 0. A child inserted behind it would be
    // picked up instead.
    auto* drawable = dynamic_cast<juce::Drawable*>(corner.getChildComponent(0));
    EXPECT_NE(drawable, nullptr);
    return *drawable;
  }

  // Where the grip's drawing lands in the corner.
  juce::Rectangle<float> gripArea() { return grip().getDrawableBounds().transformedBy(grip().getTransform()); }
};

TEST(ResizableCorner, InsetsTheGripByATenthOfItsWidthOnEverySide) {
  struct Case {
    int width;
    int height;
    juce::Rectangle<float> grip;
  };
  // The inset comes from the width alone, also vertically.
  for (const auto& c : {Case{10, 10, {1.0f, 1.0f, 8.0f, 8.0f}}, Case{20, 10, {2.0f, 2.0f, 16.0f, 6.0f}},
                        Case{5, 5, {0.5f, 0.5f, 4.0f, 4.0f}}}) {
    // For 20 x 10 the inset is 2 on all sides, which leaves 16 x 6; a tenth of the height would
    // have left 8 pixels vertically. At 5 x 5 the inset is 0.5 and is not rounded to whole pixels.
    Corner corner;
    corner.corner.setSize(c.width, c.height);
    EXPECT_TRUE(near(corner.gripArea(), c.grip))
        << c.width << " x " << c.height << ": " << corner.gripArea().toString();
  }
}

TEST(ResizableCorner, KeepsThePreviousPlacementWhenTheInsetLeavesNoArea) {
  Corner corner;
  // A size with room for the grip comes first, so that there is a placement to keep. Squeezing the
  // drawing to height 0 would give a transform that cannot be inverted.
  corner.corner.setSize(20, 10);
  const auto before = corner.grip().getTransform();
  // An inset of 4 on a height of 6 leaves a target of height 0.
  corner.corner.setSize(40, 6);
  EXPECT_EQ(corner.grip().getTransform(), before);
}

TEST(ResizableCorner, ShowsOnlyTheDotsOfItsDrawingInTheBottomRight) {
  Corner corner;
  corner.corner.setSize(10, 10);
  ASSERT_TRUE(corner.grip().isVisible());
  RecordingGraphics recording(10, 10);
  recording.paint(corner.corner);
  // The grip is buffered: it arrives as an image, and the corner itself draws
  // none of JUCE's grip lines.
  EXPECT_TRUE(recording.fills().empty());
  EXPECT_FALSE(recording.operationsOfKind(RecordingGraphics::Operation::Kind::drawImage).empty());

  // The grip covers (1, 1) to (9, 9) here, so the three dots lie near its corners.
  const auto& image = recording.image();
  // Dots at the right-angled corner and the two far ends of the triangle...
  for (const auto& [x, y] : {std::pair{7, 7}, std::pair{7, 2}, std::pair{2, 7}}) {
    const auto pixel = image.getPixelAt(x, y);
    EXPECT_GT(pixel.getAlpha(), 0x80) << x << ", " << y;
    // The tolerance allows for rounding when a translucent pixel's colour is recovered from its
    // alpha-multiplied form.
    EXPECT_NEAR(pixel.getRed(), 0x80, 2);
  }
  // ...and nothing in the top-left half.
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{4, 2}, std::pair{2, 4}, std::pair{0, 0}})
    EXPECT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << ", " << y;
}

}  // namespace
}  // namespace corvx::corvUI
