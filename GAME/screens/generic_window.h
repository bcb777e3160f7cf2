// The full-screen screens outside the battle map: one window class pair
// whose procedure hands each message to the screen of the current phase,
// the picture buffers and globals the screens share, and their common steps.
#pragma once
#include <cstdint>
#include <windows.h>

#include "shell/view_state.h"   // the screens' window handles

// Phases of the full-screen screens.
constexpr int PHASE_COMMAND_TENT = 978;
constexpr int PHASE_INTRO = 980;
constexpr int PHASE_BATTLE_RESULT = 983;
constexpr int PHASE_HOSPITAL_REPORT = 984;
constexpr int PHASE_ARMY_ROSTER = 985;
constexpr int PHASE_WEAPON_PURCHASE = 986;
constexpr int PHASE_CASUALTY_REPORT = 988;
constexpr int PHASE_REINF_REPORT = 989;
constexpr int PHASE_REST_CHOICE = 990;
constexpr int PHASE_COMBAT_REPORT = 991;
constexpr int PHASE_OBJECTIVES = 992;
constexpr int PHASE_BATTLE_SELECTION = 993;
constexpr int PHASE_BRIEFING = 994;
constexpr int PHASE_CAMPAIGN_SELECTION = 995;
constexpr int PHASE_CLOSING = 996;

// 640 by 480 pictures: the current screen's picture, a screen's button
// sheet, and the preview (portraits, campaign pictures).
extern uint8_t *gBackdropBuffer;
extern uint8_t *gPictureSheet;
extern uint8_t *gPreviewBuffer;

extern int gSlideSequence;          // 0 closing slides, 1 the introduction
extern int gSlideIndex;
// The name the shell's menu commands use for the sequence.
inline int &gSlideShow = gSlideSequence;
extern int gReportFromCommandTent;

LRESULT CALLBACK generic_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// ---- Common steps of the screens ----------------------------------------
// Loads a picture of the picture folder into a 640 by 480 buffer, its colour
// map into the working palette when palette is set. 0 loaded, 1 not (the
// locator has reported a missing file; the buffer keeps what it held).
int load_screen_picture(const char *name, uint8_t *buffer, int palette);
// The working palette's picture colours (10 to 245) to the display.
void apply_screen_palette();
// Copies the backdrop into the back buffer.
void copy_backdrop_to_screen();
// Shows the whole back buffer in the window.
void show_screen_frame();
// WM_DESTROY of a screen: a black start for the next main-screen redraw and,
// unless the program is shutting down, a cleared and shown back buffer.
void screen_destroyed();

// ---- Screens built elsewhere that the dispatcher serves -----------------
LRESULT CALLBACK hospital_report_window_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK army_roster_window_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK weapon_purchase_window_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK campaign_result_window_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK reinforcement_report_window_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK rest_choice_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK combat_report_screen(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK show_combat_report(HWND, UINT, WPARAM, LPARAM);
