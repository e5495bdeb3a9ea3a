// Plain types of the built-in text table that are not texts: flag pictures the renderer
// draws from shapes, and the font faces behind the per-language font slot names. They are
// the engine's render look types, so the back end draws them without knowing the table.
#pragma once
#include "engine/RenderLook.h"

using zs::FlagIcon;
using zs::FlagShape;
using zs::FlagShapeKind;
using zs::FontFace;
