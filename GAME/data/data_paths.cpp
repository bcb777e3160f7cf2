/*
 * Reads the four data folders from the ini file and opens data files in them by switching the
 * process's working folder for a while. enter_data_folder keeps the old folder in a WorkingFolder,
 * and the same one must go to leave_data_folder afterwards. open_data_file_quietly does both
 * itself, while open_in_data_folder goes back only when the open fails, so after a success its
 * caller has to leave the folder.
 */
#include "data/data_paths.h"

#include <windows.h>

#include <cstring>

#include "data/table_lines.h"
#include "platform/files/device_names.h"

char ScenarioPath[DATA_PATH_SIZE] = "error";
char CampaignPath[DATA_PATH_SIZE] = "error";
char SaveGamePath[DATA_PATH_SIZE] = "error";
char TablePath[DATA_PATH_SIZE] = "error";

void read_data_paths()
{
    const char *ini = ".\\tarnwick.ini";
    GetPrivateProfileStringA("main", "ScenarioPath", "error", ScenarioPath, DATA_PATH_SIZE, ini);
    GetPrivateProfileStringA("main", "CampaignPath", "error", CampaignPath, DATA_PATH_SIZE, ini);
    GetPrivateProfileStringA("main", "SaveGamePath", "error", SaveGamePath, DATA_PATH_SIZE, ini);
    GetPrivateProfileStringA("main", "TablePath", "error", TablePath, DATA_PATH_SIZE, ini);
}

void enter_data_folder(WorkingFolder *wf, const char *folder)
{
    wf->saved[0] = 0;
    DWORD n = GetCurrentDirectoryA(sizeof wf->saved, wf->saved);
    // GetCurrentDirectoryA returns 0 on failure and the size it needs when the buffer is too
    // small; in both cases saved is emptied, which makes leave_data_folder do nothing.
    if (n == 0 || n >= sizeof wf->saved)
        wf->saved[0] = 0;
    if (folder && folder[0])
        SetCurrentDirectoryA(folder);
}

void leave_data_folder(WorkingFolder *wf)
{
    if (wf->saved[0])
        SetCurrentDirectoryA(wf->saved);
}

FILE *open_data_file_quietly(const char *folder, const char *file_name)
{
    WorkingFolder wf;
    enter_data_folder(&wf, folder);
    char name[260];
    copy_text(name, sizeof name, file_name);
    remove_chars(name, '\n');
    FILE *f = is_device_name(name) ? nullptr : fopen(name, "rt");
    leave_data_folder(&wf);
    return f;
}

FILE *open_in_data_folder(WorkingFolder *wf, const char *folder, const char *file_name, char *name, int size)
{
    enter_data_folder(wf, folder);
    copy_text(name, size, file_name);
    remove_chars(name, '\n');
    // A device name ("aux", "com1.btl") would open the device and hang.
    FILE *f = is_device_name(name) ? nullptr : fopen(name, "rt");
    if (!f) {
        // Back in the game folder before the report: an Abort there writes
        // the logs and the bug save, which belong in the game folder.
        leave_data_folder(wf);
        report_file_not_found(name);
    }
    return f;
}
