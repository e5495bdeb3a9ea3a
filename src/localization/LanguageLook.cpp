#include "localization/LanguageLook.h"

#include <algorithm>

#include "core/state/Modules.h"
#include "engine/Ui.h"
#include "localization/AllLanguages.h"

namespace Localization {
zs::RenderLook GameRenderLook() {
    zs::RenderLook look;
    look.language = [] { return std::clamp(Modules::indexLanguage, 0, AllLanguages::kLanguageCount - 1); };
    // The language table names the face (font A or B), or the text names its own.
    look.face = [](int language, zs::FontSlot slot, const std::string& ownFace) -> const zs::FontFace* {
        const std::string& name = !ownFace.empty()            ? ownFace
                                  : slot == zs::FontSlot::A ? FontA(language)
                                                            : FontB(language);
        return FindFontFace(name);
    };
    look.flag = [](std::string_view iconName) { return FlagForIconName(iconName); };
    return look;
}
} // namespace Localization
