// Texts with a number in them: "1 Key" / "2 Keys", "21 ключ" / "22 ключа" / "25 ключей".
// A counted text in the table gives its language's forms split by '|' (see data/lang/keys.txt)
// with "{n}" where the number goes; languages without plural forms give one.
#pragma once
#include <string>
#include <string_view>

namespace Localization {
// How many forms a counted text of the language gives (1, 2 or 3).
int CountFormCount(int language);
// Which form (0-based) a count takes in the language.
int CountForm(int language, long long n);
// The form of `forms` for n, with "{n}" replaced by the number. A text with fewer forms
// than its language has gives its last one, so a short translation still reads.
std::string CountText(std::string_view forms, int language, long long n);
// The same written into `out`, whose room is reused (a toast in a run builds no new text).
void CountTextInto(std::string_view forms, int language, long long n, std::string& out);
// `text` with its first "{field}" replaced by `value` (unchanged without one).
std::string FillField(std::string_view text, std::string_view field, std::string_view value);
void FillFieldInto(std::string_view text, std::string_view field, std::string_view value, std::string& out);
} // namespace Localization
