#include "corvUI/internal/ToggleButtons.h"

#include <utility>

namespace corvx::corvUI::internal {

TextToggleBase::TextToggleBase(std::unique_ptr<TextToggleLookAndFeelBase> ownLookAndFeel)
    : lookAndFeel(std::move(ownLookAndFeel)) {
  setLookAndFeel(lookAndFeel.get());
}

// Detached here, before the member is deleted, so that the button never refers
// to a destroyed look-and-feel.
TextToggleBase::~TextToggleBase() { setLookAndFeel(nullptr); }

}  // namespace corvx::corvUI::internal
