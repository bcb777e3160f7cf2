// Pannock: the Korvel product panel.
#include "tools/panel/panel_app.h"

CUtilPanelApp theApp;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow)
{
    return DialogAppMain(instance, cmdLine, cmdShow);
}
