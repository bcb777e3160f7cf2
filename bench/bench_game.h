// A benchmark's own copy of the laid-out game folder, so that what it saves
// (save sets, the autosave, logs) never lands in the folder a player uses.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <windows.h>

#include "data/data_paths.h"
#include "shell/config.h"

// The laid-out game folder: D:\game\ of the build's prefix, or
// VORTREL_BENCH_GAME.
inline std::string bench_source_game()
{
    const char *env = getenv("VORTREL_BENCH_GAME");
    std::string game = env && *env ? env : "D:\\game\\";
    if (game.back() != '\\')
        game += '\\';
    return game;
}

inline bool bench_file_exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Removes a folder the benchmark made, with everything in it.
inline void bench_remove_tree(const std::string &folder)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (!strcmp(fd.cFileName, ".") || !strcmp(fd.cFileName, ".."))
                continue;
            std::string path = folder + fd.cFileName;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                bench_remove_tree(path + "\\");
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(folder.c_str());
}

inline bool bench_copy_tree(const std::string &from, const std::string &to)
{
    if (!CreateDirectoryA(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((from + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do {
        if (!strcmp(fd.cFileName, ".") || !strcmp(fd.cFileName, ".."))
            continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = bench_copy_tree(from + fd.cFileName + "\\", to + fd.cFileName + "\\") && ok;
        else
            ok = CopyFileA((from + fd.cFileName).c_str(), (to + fd.cFileName).c_str(), FALSE) && ok;
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return ok;
}

// Copies the game folder to benchrun\<name>\ beside it, points the copy's
// tarnwick.ini at the copy, enters it and reads the paths as the game does.
// Returns the copy's folder, or "" when it cannot be made.
inline std::string bench_enter_private_game(const std::string &source, const char *name)
{
    std::string parent = source.substr(0, source.find_last_of('\\', source.size() - 2) + 1);
    std::string root = parent + "benchrun\\";
    std::string game = root + name + "\\";
    CreateDirectoryA(root.c_str(), nullptr);
    bench_remove_tree(game);
    if (!bench_copy_tree(source, game)) {
        fprintf(stderr, "%s: cannot copy %s to %s\n", name, source.c_str(), game.c_str());
        return "";
    }
    // Every folder the configuration names under the game folder (by the
    // copied folder's path or by its own gamepath) moves to the copy.
    std::string ini = game + "tarnwick.ini";
    char own[300];
    GetPrivateProfileStringA("main", "gamepath", "", own, sizeof own, ini.c_str());
    auto starts = [](const std::string &v, const std::string &prefix) {
        return !prefix.empty() && v.size() >= prefix.size() && _strnicmp(v.c_str(), prefix.c_str(), prefix.size()) == 0;
    };
    for (const char *key : {"cdrootpath", "gamepath", "ScenarioPath", "CampaignPath", "SaveGamePath", "TablePath"}) {
        char value[300];
        GetPrivateProfileStringA("main", key, "", value, sizeof value, ini.c_str());
        std::string v = value;
        if (starts(v, source))
            v = game + v.substr(source.size());
        else if (starts(v, own))
            v = game + v.substr(strlen(own));
        else if (!v.empty() && v.find(':') == std::string::npos)
            v = game + v;
        WritePrivateProfileStringA("main", key, v.c_str(), ini.c_str());
    }
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini.c_str());
    if (!SetCurrentDirectoryA(game.c_str()))
        return "";
    snprintf(GamePath, sizeof GamePath, "%s", game.c_str());
    read_data_paths();
    return game;
}
