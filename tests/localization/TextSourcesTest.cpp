// The text sources are checked when the table is built: a missing key or language file
// stops the build with a message naming the file and the key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FileText.h"

namespace fs = std::filesystem;

namespace {
using test::ReadAll;

// Runs the table generator on `dir`; returns its exit status and fills `messages`.
int Generate(const fs::path& dir, std::string& messages) {
    const fs::path tool = fs::path(ZANTHOR_BIN).parent_path() / "zs_langgen";
    const fs::path log = dir / "generator.log";
    const std::string cmd = "\"" + tool.string() + "\" \"" + dir.string() + "\" \"" + (dir / "out").string() + "\" 2> \"" +
                            log.string() + "\"";
    const int status = std::system(cmd.c_str());
    messages = ReadAll(log);
    return status;
}
} // namespace

TEST(TextSources, MissingKeyOrLanguageFailsNamingFileAndKey) {
    const fs::path dir = fs::temp_directory_path() / ("zs_lang_sources_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir);
    fs::copy(fs::path(ZANTHOR_DATA_DIR) / "lang", dir, fs::copy_options::recursive);

    std::string messages;
    ASSERT_EQ(Generate(dir, messages), 0) << messages; // the shipped sources build

    std::string fr = ReadAll(dir / "fr.txt");
    const size_t at = fr.find("\nmenuApply\t");
    ASSERT_NE(at, std::string::npos);
    fr.erase(at + 1, fr.find('\n', at + 1) - at);
    std::ofstream(dir / "fr.txt", std::ios::binary) << fr;
    fs::remove(dir / "jp.txt");

    EXPECT_NE(Generate(dir, messages), 0);
    EXPECT_NE(messages.find("fr.txt: missing key 'menuApply'"), std::string::npos) << messages;
    EXPECT_NE(messages.find("jp.txt: cannot read the texts of language JP"), std::string::npos) << messages;
    fs::remove_all(dir);
}
