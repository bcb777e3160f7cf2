// Ostrik: the Korvel product update program.
#include "tools/update/patch_app.h"

CDARVPatchApp theApp;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow)
{
    return DialogAppMain(instance, cmdLine, cmdShow);
}
