/*
 * Answers lookups by language index from fixed parallel tables, giving "" or false for an index
 * out of range.
 */
#include "persistence/Languages.h"

namespace zs::languages {
namespace {
// The position is the language index, so all three tables must keep one order. A missing last
// entry would still compile, leaving a null pointer or false.
constexpr const char* kShort[kCount] = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
constexpr bool kSupported[kCount] = {true, true, true, true, true, true, true, true, true, true, true};
constexpr const char* kNoName[kCount] = {"No name",   "Без имени",   "Aucun nom", "Kein name", "Sin nombre", "Nenhum nome",
                                         "لا يوجد اسم", "名前なし", "이름 없음",  "没有名字",  "Vô danh"};
bool InRange(int i) { return i >= 0 && i < kCount; }
} // namespace

const char* ShortCode(int index) { return InRange(index) ? kShort[index] : ""; }

// The match is exact and case-sensitive: "RU" gives 1, "ru" gives -1.
int IndexOfShortCode(const std::string& code) {
    for (int i = 0; i < kCount; ++i)
        if (code == kShort[i]) return i;
    return -1;
}

bool Supported(int index) { return InRange(index) && kSupported[index]; }
const char* NoNameText(int index) { return InRange(index) ? kNoName[index] : ""; }
} // namespace zs::languages
