#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "shell/config.h"
#include "shell/data_files.h"
#include "shell/trace_log.h"
#include "shell/box_script.h"

namespace {

std::string here;   // the test's folder, ending in a backslash

// Creates every folder of the path and the file itself.
void make_file(const std::string &path)
{
    for (size_t i = 3; i < path.size(); i++)
        if (path[i] == '\\')
            CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fputs("x", f);
    fclose(f);
}

// The found path, or "" (the copy is freed here).
std::string found(const char *name, int type, int mode)
{
    char *path = find_data_file(name, type, mode);
    std::string out = path ? path : "";
    free(path);
    return out;
}

class DataFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        install_box_script();
        char cwd[MAX_PATH];
        GetCurrentDirectoryA(sizeof cwd, cwd);
        here = std::string(cwd) + "\\";
        snprintf(GamePath, sizeof GamePath, "%sG\\", here.c_str());
        snprintf(CdRootPath, sizeof CdRootPath, "%sCD\\TARNWICK\\", here.c_str());
        snprintf(LanguageDir, sizeof LanguageDir, "english\\");
        extended_dir = "gettys\\";
        CommonDirectory = "common\\";
    }
    std::string hd(const char *folder) { return std::string(GamePath) + folder; }
    std::string cd(const char *folder) { return std::string(CdRootPath) + "english\\" + folder; }

    // Creates the candidates from the last to the first: each time the
    // newly made file, the earliest that exists, must be the one found.
    void check_order(const char *name, int type, int mode, const std::vector<std::string> &order)
    {
        for (const std::string &p : order)
            DeleteFileA(p.c_str());
        EXPECT_EQ(found(name, type, mode), "");
        for (size_t i = order.size(); i-- > 0;) {
            make_file(order[i]);
            EXPECT_EQ(found(name, type, mode), order[i]) << "mode " << mode << " step " << i;
        }
    }
};

}  // namespace

TEST_F(DataFiles, SearchOrdersByMode) {
    check_order("a.lbm", FT_PICS, 2,
                {hd("gettys\\pics\\a.lbm"), hd("common\\pics\\a.lbm")});
    // Mode 5 with the CD type still tries the hard disk first.
    check_order("b.lbm", FT_CDPICS, 5,
                {hd("gettys\\pics\\b.lbm"), cd("gettys\\cdpics\\b.lbm"),
                 hd("common\\pics\\b.lbm"), cd("common\\cdpics\\b.lbm")});
    check_order("c.wav", FT_SOUND, 6,
                {hd("common\\sound\\c.wav"), cd("common\\cdsound\\c.wav")});
    check_order("d.udt", FT_DATA, 7,
                {hd("gettys\\data\\d.udt"), cd("gettys\\cddata\\d.udt")});
    check_order("e.lbm", FT_PICS, 8,
                {hd("common\\pics\\e.lbm"), cd("common\\cdpics\\e.lbm")});
    check_order("f.smk", FT_CDVIDEO, 8,
                {hd("common\\video\\f.smk"), cd("common\\cdvideo\\f.smk")});
    check_order("g.wav", FT_MUSIC, 8,
                {hd("common\\music\\g.wav"), cd("common\\cdmusic\\g.wav")});
    // Other modes: once, the battle folder for mode 1, "common\" otherwise.
    check_order("h.sav", FT_SAVEGAME, 1, {hd("gettys\\savegame\\h.sav")});
    check_order("i.sav", FT_SAVEGAME, 3, {hd("common\\savegame\\i.sav")});
    check_order("j.lbm", FT_CDPICS, 4, {cd("common\\cdpics\\j.lbm")});
}

TEST_F(DataFiles, NotFoundIsReported) {
    command_line_no_wibra_log = 1;
    back_log_free(&gTraceBackLog);
    EXPECT_EQ(found("none.lbm", FT_PICS, 8), "");
    ASSERT_EQ(gShownBoxes.size(), 1u);
    std::string want = "Unable to find file none.lbm with file_type=1, and search=8\n"
                       "root_dir=common\\\nextended_dir=cdpics\\\n"
                       "Fullly Qualified=common\\cdpics\\none.lbm";
    EXPECT_EQ(gShownBoxes[0].text, want);
    EXPECT_EQ(std::string(gTraceBackLog.slots[0]), "Log Type =(12348)  Additional String ()");
    EXPECT_EQ(std::string(gTraceBackLog.slots[1]), want + "\n");
    command_line_no_wibra_log = 0;
}

TEST_F(DataFiles, PairFileTypes) {
    const int pairs[14][2] = {{0, 0},  {1, 6},   {2, 13}, {3, 3},  {4, 7},
                              {5, 8},  {1, 6},   {4, 7},  {5, 8},  {9, 10},
                              {9, 10}, {12, 11}, {12, 11}, {-1, -1}};
    for (int type = 1; type <= 13; type++) {
        int hd_type = 0, cd_type = 0;
        pair_file_types(type, &hd_type, &cd_type);
        EXPECT_EQ(hd_type, pairs[type][0]) << type;
        EXPECT_EQ(cd_type, pairs[type][1]) << type;
    }
    ASSERT_EQ(gShownBoxes.size(), 1u);   // only type 13
    EXPECT_EQ(gShownBoxes[0].text, "unknown file type");
}

// A type without a pair is "not found" in modes 5 to 8, whatever exists.
TEST_F(DataFiles, TypeWithoutPairIsNotFound) {
    make_file(cd("common\\cddata\\k.dat"));
    make_file(cd("gettys\\cddata\\k.dat"));
    for (int mode = 5; mode <= 8; mode++)
        EXPECT_EQ(found("k.dat", FT_CDDATA, mode), "") << mode;
    EXPECT_EQ(found("k.dat", FT_CDDATA, 3), cd("common\\cddata\\k.dat"));
}

TEST_F(DataFiles, UnknownTypeIsAnAssertion) {
    EXPECT_EQ(build_data_file_path("x", 14, 1), nullptr);
    ASSERT_EQ(gShownBoxes.size(), 2u);
    EXPECT_EQ(gShownBoxes[0].text, "Unknown file type of 14");
    EXPECT_NE(gShownBoxes[1].text.find("1 > 44"), std::string::npos);
}

// Names and battle folders come from data files: none may lead out of the
// game's folders, even to a file that exists.
TEST_F(DataFiles, NamesThatLeaveTheFoldersAreRefused) {
    make_file(hd("common\\secret.txt"));
    make_file(hd("common\\pics\\ok.lbm"));
    ASSERT_EQ(found("..\\secret.txt", FT_PICS, 3), "");
    const char *names[] = {"..\\secret.txt", "../secret.txt", "x\\..\\..\\secret.txt",
                           "",
                           "\\pics\\ok.lbm", "/pics/ok.lbm"};
    std::string absolute = std::string(GamePath) + "common\\pics\\ok.lbm";
    names[3] = absolute.c_str();
    for (const char *name : names)
        EXPECT_EQ(build_data_file_path(name, FT_PICS, 3), nullptr) << name;

    make_file(hd("gettys\\pics\\sub.lbm"));
    EXPECT_NE(build_data_file_path("sub.lbm", FT_PICS, 1), nullptr);
    const char *folders[] = {"..\\gettys\\", "\\gettys\\", "C:\\gettys\\"};
    for (const char *folder : folders) {
        extended_dir = folder;
        EXPECT_EQ(build_data_file_path("sub.lbm", FT_PICS, 1), nullptr) << folder;
    }
    // Names with ".." inside a word are fine.
    extended_dir = "gettys\\";
    make_file(hd("gettys\\pics\\a..b.lbm"));
    EXPECT_NE(build_data_file_path("a..b.lbm", FT_PICS, 1), nullptr);
}

// A device name opens the device (and a read blocks), whatever its folder,
// extension or case: never a data file.
TEST_F(DataFiles, DeviceNamesAreRefused) {
    const char *names[] = {"com1", "AUX", "aux.lbm", "Nul.txt", "lpt1.lbm", "con .lbm",
                           "sub\\prn.lbm", "CONOUT$"};
    for (const char *name : names)
        EXPECT_EQ(build_data_file_path(name, FT_PICS, 3), nullptr) << name;
    extended_dir = "com2\\";
    EXPECT_EQ(build_data_file_path("ok.lbm", FT_PICS, 1), nullptr);
    extended_dir = nullptr;
}

TEST_F(DataFiles, OverlongNameIsNotFound) {
    std::string name(DATA_FILE_PATH_SIZE, 'n');
    EXPECT_EQ(build_data_file_path(name.c_str(), FT_PICS, 3), nullptr);
    EXPECT_EQ(found(name.c_str(), FT_PICS, 8), "");
}
