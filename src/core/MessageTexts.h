// Localized texts of the revive, pause and result screens. Until the language tables are
// in, a key reads as itself, so the screens show which text goes where.
#pragma once
#include <string>

inline std::string Tr(const char* key) { return key; }
