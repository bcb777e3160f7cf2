// The three 640 by 480 8-bit off-screen surfaces of the game and the
// top-level window's DC through which every copy to the window goes.
#pragma once
#include <cstdint>

#include <windows.h>

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int SCREEN_BYTES = SCREEN_WIDTH * SCREEN_HEIGHT;   // 307200

// Back buffer of every screen; every copy to the window reads from here.
extern uint8_t *gScreenBuffer;
extern HDC gScreenDC;
extern HBITMAP gScreenPrevBitmap;
// Message boxes and small picture windows.
extern uint8_t *gPopupBuffer;
extern HDC gPopupDC;
extern HBITMAP gPopupPrevBitmap;
// The overview map's picture (also the saved-game thumbnail).
extern uint8_t *gOverviewBuffer;
extern HDC gOverviewDC;
extern HBITMAP gOverviewPrevBitmap;

// The top-level window's own DC, taken once at creation.
extern HDC TopLevelDC;

// y times the row pitch (640 unless set_row_pitch changed it).
int row_offset(int y);
// Sets the pitch row_offset uses; returns the previous one.
int set_row_pitch(int pitch);

// A DC with a new top-down 8-bit surface selected, or 0. The bitmap the DC
// held before goes through prev_bitmap.
HDC create_wing_surface(int width, int height, HBITMAP *prev_bitmap);
// The same for the overview surface: keeps the previous bitmap in
// gOverviewPrevBitmap and reports nothing.
HDC create_overview_surface(int width, int height);
// Selects the previous bitmap back, deletes the surface bitmap and the DC.
void delete_wing_surface(HDC dc, HBITMAP prev_bitmap);
// The pixels of the surface selected into dc.
uint8_t *wing_surface_pixels(HDC dc, HBITMAP prev_bitmap);

// Start-up: TopLevelDC := the window's DC, then the screen surface (colour
// 0), the popup surface (colour 10) and the overview surface. Returns 0 when
// all three exist, else 1.
int create_game_surfaces(HWND window);
// Shutdown: the three surfaces, the game palette and TopLevelDC.
void release_game_surfaces(HWND window);
