// The scenario description before a battle (phase 994) and the objectives
// report during one (phase 992), and the start of the chosen scenario.
#pragma once
#include <windows.h>

#include "screens/screen_services.h"
#include "shell/game_type.h"   // gModemDescWait, gModemDescDone
extern struct UiControl *gDescControls;
// The text state: first line shown, wrapped lines in all, lines that fit.
extern int gDescFirstLine;
extern int gDescTotalLines;
extern int gDescLinesShown;

LRESULT CALLBACK scenario_desc_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Loads the battle and enters phase 928; the scenario loader's result.
int load_selected_scenario(HWND window, int index);
// Frees the records of ScenarioList with their texts.
void free_scenario_list();
// The text shown: the battle's text file when it has one, else its
// description ("" without a list).
const char *scenario_desc_text();
