// The editor's tool palette (dialog 148) and the map click that applies the
// chosen tool.
#pragma once
#include <windows.h>

constexpr int NUM_EDITOR_TOOLS = 25;

struct EditorTool {
    int button;        // control id
    const char *caption;
    int bitmap;        // bitmap resource id
    int row, column;   // place in the palette
};
extern const EditorTool kEditorTools[NUM_EDITOR_TOOLS];

// The tool of a button id, or -1.
int tool_of_button(int button);
// Left button 0, right 1; the tool's result, 0 when nothing changed.
int editor_tool_click(int px, int py, int column, int row, int button);
void place_terrain_tool_dialog(HWND dlg, HWND main_window);
