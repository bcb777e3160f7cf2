// What the layers below ask of the editor.
#pragma once
#include <windows.h>

struct LeaderRecord;

// Pictures: the leader portraits of both sides (side 0 from "cleader.lbm",
// side 1 from "uleader.lbm") and the terrain-modifier pictures at both zoom
// levels, by day or by night.
void load_leader_portraits();
void load_terrain_mod_pictures();

// The map description file: lines "xsize=", "ysize=" and "description="
// into gMapDesc; 0 read, -1 when the file is missing or declares a size
// outside the grid (after a message; gMapDesc then keeps what it held).
int read_map_description(const char *file_name);

// The map-size dialog of a new map: ends with 1 on "Confirm" (size
// stored), 0 on "Cancel" (size restored).
constexpr int MAP_SIZE_DIALOG = 156;
INT_PTR CALLBACK map_size_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);

// Leaders: gives the record its side's next leader_id (above the side's
// highest); 0 after a message when no id is left (the id is then 99999).
// 1 when the name is blank, or another leader of the same side bears
// exactly the record's name.
int assign_new_leader_id(LeaderRecord *leader);
int is_leader_name_taken(const LeaderRecord *leader);

// Terrain works that the rules ask for: pontoon bridges, abatis, forts and
// ruins. Each takes (column, row, rebuild flag) and answers 1 on success, 0
// when the terrain cannot take the change, leaving the hex and its
// neighbours as they were. After a fight a fort becomes ruins and abatis
// are cleared.
int add_pontoon_bridge(int column, int row, int rebuild);
int remove_pontoon_bridge(int column, int row, int rebuild);
int add_abatis(int column, int row, int rebuild);
int remove_abatis(int column, int row, int rebuild);
int remove_fort(int column, int row, int rebuild);
int add_ruins(int column, int row, int rebuild);
void wreck_fortifications_in_hex(int hexnum);
