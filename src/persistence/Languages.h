// The interface languages as the saves know them: the short code stored under
// "SaveSetLanguage" for each language index, whether the index may be chosen, and the
// "no name" text a player without a profile is shown under. Same order as the text tables.
#pragma once
#include <string>

namespace zs::languages {
constexpr int kCount = 11;
// "EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN".
const char* ShortCode(int index);     // "" outside 0..10
int IndexOfShortCode(const std::string& code); // -1 when not a short code
bool Supported(int index);
const char* NoNameText(int index);    // "" outside 0..10
} // namespace zs::languages
