// What the layers below ask of the editor.
#pragma once
#include <windows.h>

struct LeaderRecord;

// ---- Pictures ----
// The leader portraits: side 0 from "cleader.lbm", side 1 from "uleader.lbm".
void load_leader_portraits();
// The terrain-modifier pictures at both zoom levels, by day or by night.
void load_terrain_mod_pictures();

// ---- The map description file and the map-size dialog ----
// Lines "xsize=", "ysize=" and "description=" into gMapDesc; 0 read, -1
// when the file is missing or declares a size outside the grid (after a
// message; gMapDesc then keeps what it held).
int read_map_description(const char *file_name);
constexpr int MAP_SIZE_DIALOG = 156;
// Ends with 1 on "Confirm" (size stored), 0 on "Cancel" (size restored).
INT_PTR CALLBACK map_size_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);

// ---- Ids and names of new leaders ----
// Gives the record its side's next leader_id (above the side's highest);
// 0 after a message when no id is left (the id is then 99999).
int assign_new_leader_id(LeaderRecord *leader);
// 1 when the name is blank, or another leader of the same side bears
// exactly the record's name.
int is_leader_name_taken(const LeaderRecord *leader);

// ---- Terrain works: pontoon bridges, abatis, forts and ruins ----
// Each takes (column, row, rebuild flag) and answers 1 on success, 0 when
// the terrain cannot take the change, leaving the hex and its neighbours as
// they were.
int add_pontoon_bridge(int column, int row, int rebuild);
int remove_pontoon_bridge(int column, int row, int rebuild);
int add_abatis(int column, int row, int rebuild);
int remove_abatis(int column, int row, int rebuild);
int remove_fort(int column, int row, int rebuild);
int add_ruins(int column, int row, int rebuild);
// After a fight: a fort becomes ruins, abatis are cleared.
void wreck_fortifications_in_hex(int hexnum);
