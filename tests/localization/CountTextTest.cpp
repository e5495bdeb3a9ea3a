// Amounts in each language's count forms ("1 Key", "2 Keys", "22 ключа", "11 مفتاح"), and
// every counted text of the table giving exactly the forms its language has.
#include <gtest/gtest.h>

#include <string>

#include "localization/AllLanguages.h"
#include "localization/Counting.h"

namespace {
// Checks how an amount is written in each language. The first test passes CountText one language's
// text from rewardItemCount and a number, and compares the whole result. The second walks
// AllLanguages::keys and holds each counted text to the number of '|'-separated forms that
// CountFormCount gives for its language. The enum values index the language columns, so they must
// follow the table's order.
enum Lang { EN = 0, RU = 1, FR = 2, DE = 3, SA = 6, JP = 7, VN = 10 };
constexpr size_t kKeys = 1, kCoins = 0;
} // namespace

TEST(CountText, EachLanguageTakesItsOwnForm) {
    struct Case {
        int lang;
        size_t item;
        long long n;
        const char* shown;
    };
    // In Russian the last digit picks the form (21 like 1, 22 like 2), except that 11 and 112 join
    // 5. In Arabic 103 goes like 10, while 100 goes like 11.
    const Case cases[] = {
        {EN, kKeys, 1, "1 Key"},       {EN, kKeys, 2, "2 Keys"},       {EN, kKeys, 0, "0 Keys"},
        {EN, kCoins, 500, "500 Coins"}, {DE, kCoins, 1, "1 Münze"},     {DE, kCoins, 500, "500 Münzen"},
        {FR, kKeys, 0, "0 clé"},       {FR, kKeys, 1, "1 clé"},        {FR, kKeys, 2, "2 clés"},
        {RU, kKeys, 1, "1 ключ"},      {RU, kKeys, 2, "2 ключа"},      {RU, kKeys, 5, "5 ключей"},
        {RU, kKeys, 11, "11 ключей"},  {RU, kKeys, 21, "21 ключ"},     {RU, kKeys, 22, "22 ключа"},
        {RU, kKeys, 112, "112 ключей"}, {RU, kCoins, 1000, "1000 монет"},
        {SA, kKeys, 1, "1 مفتاح"},     {SA, kKeys, 2, "2 مفاتيح"},     {SA, kKeys, 10, "10 مفاتيح"},
        {SA, kKeys, 11, "11 مفتاح"},   {SA, kKeys, 100, "100 مفتاح"},  {SA, kKeys, 103, "103 مفاتيح"},
        {JP, kKeys, 1, "1 カギ"},      {JP, kKeys, 2, "2 カギ"},       {VN, kCoins, 1, "1 xu"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Localization::CountText(AllLanguages::rewardItemCount[c.item][static_cast<size_t>(c.lang)], c.lang, c.n),
                  c.shown)
            << c.lang << " " << c.n;
    // A translation short of forms still reads: its last form serves the rest.
    EXPECT_EQ(Localization::CountText("{n} ключ|{n} ключа", RU, 5), "5 ключа");
    // Without a {n} there is nowhere to put the amount, so the text comes back unchanged.
    EXPECT_EQ(Localization::CountText("no number", EN, 3), "no number");
}

TEST(CountText, CountedTextsGiveTheirLanguagesForms) {
    for (const TextKeyInfo& key : AllLanguages::keys) {
        // A key with items 0 still has one text, in slot 0.
        const int items = key.items == 0 ? 1 : key.items;
        for (int item = 0; item < items; ++item) {
            // The English column decides whether a key is counted: it needs both a {n} and a '|'.
            if (key.texts[item][0].find("{n}") == std::string::npos || key.texts[item][0].find('|') == std::string::npos)
                continue; // not a counted text
            for (int lang = 0; lang < AllLanguages::kLanguageCount; ++lang) {
                const std::string& text = key.texts[item][static_cast<size_t>(lang)];
                size_t forms = 1, numbers = 0;
                // Forms are separators plus one, so "{n} Key|{n} Keys" gives 2 forms and 2
                // numbers. The ++at steps past each match; without it find would return the same
                // place forever.
                for (size_t at = 0; (at = text.find('|', at)) != std::string::npos; ++at) ++forms;
                for (size_t at = 0; (at = text.find("{n}", at)) != std::string::npos; ++at) ++numbers;
                EXPECT_EQ(forms, static_cast<size_t>(Localization::CountFormCount(lang))) << key.name << " " << lang << ": " << text;
                EXPECT_EQ(numbers, forms) << key.name << " " << lang << ": " << text;
            }
        }
    }
}
