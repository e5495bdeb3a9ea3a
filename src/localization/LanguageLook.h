// The game's render look: the language in use, its fonts and the flag pictures, as the
// back end asks for them (zs::RenderLook).
#pragma once
#include "engine/RenderLook.h"

namespace Localization {
zs::RenderLook GameRenderLook();
}
