// Shared helpers of the game data tests: files in the test's own folder and
// a quiet fatal-error box.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>

#include "data/data_paths.h"
#include "shell/box_script.h"

inline void write_text(const char *path, const std::string &text)
{
    FILE *f = fopen(path, "wt");
    if (f) {
        fputs(text.c_str(), f);
        fclose(f);
    }
}

// The fatal-error boxes whose text (the file name sits in the box) holds part.
inline int boxes_naming(const char *part)
{
    int n = 0;
    for (const ShownBox &b : gShownBoxes)
        if (b.text.find(part) != std::string::npos)
            n++;
    return n;
}

// Readers work in the test's folder; every box answers Ignore.
inline void quiet_data_folders()
{
    install_box_script();
    SaveGamePath[0] = 0;
    ScenarioPath[0] = 0;
}

// Copies a file byte for byte; false when the source cannot be read.
inline bool copy_file(const std::string &from, const std::string &to)
{
    FILE *in = fopen(from.c_str(), "rb");
    if (!in)
        return false;
    FILE *out = fopen(to.c_str(), "wb");
    if (!out) {
        fclose(in);
        return false;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, in)) > 0)
        fwrite(buf, 1, n, out);
    fclose(in);
    fclose(out);
    return true;
}

// The game's tables copied into folder (relative to the test's folder, with
// its final backslash); the tile table comes from the fixture when the game
// folder has none yet. False when a table is missing.
inline bool copy_sample_tables(const char *folder, const char *fixtures)
{
    CreateDirectoryA(std::string(folder).substr(0, strlen(folder) - 1).c_str(), nullptr);
    static const char *kNames[] = {"unittype.txt", "weapon.txt", "rank.txt", "branch.txt",
                                   "turntime.txt", "terrfx.txt", "transfx.txt", "soundfx.txt",
                                   "music.txt", "video.txt"};
    std::string game = std::string(VORTREL_GAME_DIR) + "/tables/";
    for (const char *name : kNames)
        if (!copy_file(game + name, std::string(folder) + name))
            return false;
    if (!copy_file(game + "tileinfo.txt", std::string(folder) + "tileinfo.txt"))
        return copy_file(std::string(fixtures) + "/tileinfo.txt", std::string(folder) + "tileinfo.txt");
    return true;
}
