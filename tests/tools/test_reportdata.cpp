// The staff reports' texts as the reportdata tool writes and checks them:
// the data set passes, a template with a mark too few or too many and a
// phrase line with a stray mark are refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path Exe() { return fs::read_symlink("/proc/self/exe"); }
fs::path Bin(const char* tool) { return Exe().parent_path() / tool; }
fs::path Data() { return fs::path(VV_SOURCE_DIR) / "data" / "reports"; }
fs::path GameDir() { return Exe().parent_path().parent_path() / "gamedir"; }

int RunTool(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()); }

std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ReportData : public ::testing::Test {
protected:
    fs::path work;
    void SetUp() override
    {
        if (!fs::exists(GameDir() / "country.S0")) GTEST_SKIP() << "no game directory built at " << GameDir();
        work = fs::temp_directory_path() / ("vv_reportdata_test_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(work);
        fs::create_directories(work / "src");
        fs::copy(Data(), work / "src", fs::copy_options::recursive);
        // The starting world the check runs the reports on.
        fs::create_directories(work / "game");
        for (const auto& e : fs::directory_iterator(GameDir()))
            if (e.path().extension() == ".S0" || e.path().filename() == "cnames.txt" ||
                e.path().filename() == "rnames.txt" || e.path().filename() == "REGIONS.DAT")
                fs::copy_file(e.path(), work / "game" / e.path().filename());
    }
    void TearDown() override { fs::remove_all(work); }

    int Write() { return RunTool(std::string("'").append(Bin("reportdata").string()) + "' '" + (work / "src").string() + "' '" + (work / "game").string() + "'"); }
    int Check(const std::string& extra = "")
    {
        return RunTool(std::string("'").append(Bin("reportdata").string()) + "' --check '" + (work / "game").string() + "'" + extra);
    }
    void Edit(const fs::path& file, const std::string& from, const std::string& to)
    {
        std::string text = ReadText(file);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(file, std::ios::binary) << text;
    }
};

TEST_F(ReportData, TheDataSetsReportsTakeExactlyTheirMarks)
{
    ASSERT_EQ(Write(), 0);
    EXPECT_EQ(Check(), 0);
    // The written files as the game reads them.
    EXPECT_TRUE(fs::exists(work / "game" / "advrpt3c.txt"));
    EXPECT_TRUE(fs::exists(work / "game" / "advrpt0.txt"));
    EXPECT_EQ(fs::file_size(work / "game" / "Advice0x.idx"), 27u * 4u);
    const std::string phrases = ReadText(work / "game" / "Advice0x.fil");
    const std::string index = ReadText(work / "game" / "Advice0x.idx");
    // Offset 2 is the highest ambition's word.
    const uint32_t at = (uint8_t)index[8] | (uint8_t)index[9] << 8;
    EXPECT_EQ(phrases.substr(at, phrases.find('\n', at) - at), "boundless");
}

TEST_F(ReportData, ATemplateWithAMarkTooFewIsRefused)
{
    ASSERT_EQ(Write(), 0);
    // The Defense country view loses the field of its last nuclear aid column.
    const fs::path t = work / "game" / "advrpt3c.txt";
    std::string text = ReadText(t);
    const size_t last = text.rfind('#');
    text.erase(last, 1);
    const fs::path bad = work / "bad.txt";
    std::ofstream(bad, std::ios::binary) << text;
    EXPECT_NE(Check(" '" + bad.string() + "' 3 2"), 0);
    EXPECT_EQ(Check(" '" + t.string() + "' 3 2"), 0);
}

TEST_F(ReportData, ATemplateWithAMarkTooManyIsRefused)
{
    ASSERT_EQ(Write(), 0);
    for (const char* extra : {"#", "&", "<"}) {
        const fs::path bad = work / "bad.txt";
        std::ofstream(bad, std::ios::binary) << ReadText(work / "game" / "advrpt2w.txt") << "@mS" << extra;
        EXPECT_NE(Check(" '" + bad.string() + "' 2 0"), 0) << extra;
    }
    // The Chief of Staff's one template: a 36th insertion mark.
    const fs::path bad = work / "bad.txt";
    std::ofstream(bad, std::ios::binary) << ReadText(work / "game" / "advrpt0.txt") << "&";
    EXPECT_NE(Check(" '" + bad.string() + "' 0 0"), 0);
}

TEST_F(ReportData, PhraseLinesMayCarryOnlyTheirFillersMarks)
{
    // A mark in a line that carries none, and one missing from a line that
    // must carry it, are refused as the files are written.
    Edit(work / "src" / "advice5l.src", "14|@mS    -  ", "14|@mS  # -  ");
    EXPECT_NE(Write(), 0);
    fs::copy_file(Data() / "advice5l.src", work / "src" / "advice5l.src", fs::copy_options::overwrite_existing);
    Edit(work / "src" / "advice2l.src", "21| &", "21| ");
    EXPECT_NE(Write(), 0);
    fs::copy_file(Data() / "advice2l.src", work / "src" / "advice2l.src", fs::copy_options::overwrite_existing);
    // A line too long, a line given twice.
    Edit(work / "src" / "advice6l.src", "31|Non-aligned ", "31|Non-aligned" + std::string(80, 'x'));
    EXPECT_NE(Write(), 0);
    fs::copy_file(Data() / "advice6l.src", work / "src" / "advice6l.src", fs::copy_options::overwrite_existing);
    Edit(work / "src" / "advice3l.src", "3|not", "3|not\n3|twice");
    EXPECT_NE(Write(), 0);
    fs::copy_file(Data() / "advice3l.src", work / "src" / "advice3l.src", fs::copy_options::overwrite_existing);
    EXPECT_EQ(Write(), 0);
}

TEST_F(ReportData, ATemplateNamePatternMustStayInTheGameDirectory)
{
    Edit(work / "src" / "advicel.src", "0|advrpt0w.txt", "0|..\\rpt0w.txt");
    EXPECT_NE(Write(), 0);
}

} // namespace
