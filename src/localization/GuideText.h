// The tutorial's line by its step: 0 swipe left, 1 right, 2 up, 3 down, in a language of the
// table. The step, not the text, says which swipe the guide asks for.
#pragma once
#include <string>

namespace Localization {
const std::string& GuideText(int step, int languageIndex);
} // namespace Localization
