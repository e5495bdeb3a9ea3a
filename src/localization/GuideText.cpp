/*
 * Maps a tutorial step to its swipe text; the order of the array is the step numbering, and steps
 * outside 0 to 3 take the nearest end.
 */
#include "localization/GuideText.h"

#include <algorithm>

#include "localization/AllLanguages.h"

namespace Localization {
const std::string& GuideText(int step, int languageIndex) {
    static const AllLanguages::Texts* const kSteps[] = {&AllLanguages::playSwipeLeft, &AllLanguages::playSwipeRight,
                                                        &AllLanguages::playSwipeUp, &AllLanguages::playSwipeDown};
    const AllLanguages::Texts& t = *kSteps[std::clamp(step, 0, 3)];
    return t[static_cast<size_t>(SafeLanguageIndex(languageIndex))];
}
} // namespace Localization
