// The order of battle as the editor changes it: new ids, name clashes,
// appending records within the tables' room, the units of organisations and
// their placing, replacement pools, and the derived command names.
#pragma once
#include "data/unit_tables.h"

// Each shows why when it refuses (0).
int assign_new_org_id(OrgRecord *org);
// The first free id of the side's block (1000-1999, 2000-2999); -1 (after a
// message) when the block is full.
int assign_new_unit_id(UnitDataRecord *unit);
int is_org_name_taken(const OrgRecord *org);
// 1 when the text holds nothing but spaces.
int is_blank(const char *text);

// Append within the table's room: the new index, or -1 after a message.
int append_org(const OrgRecord *org);
int append_leader(const LeaderRecord *leader);
int append_unit(const UnitDataRecord *unit);

int delete_leader(void *dialog, int leader);
int add_leader_to_pool(void *dialog, int leader, int org);
int remove_leader_from_pool(void *dialog, int leader, int org);

int count_brigade_regiments(int org);
void refresh_org_command_names();
void update_unit_from_org(const OrgRecord *org);
void update_brigade_regiments(int brigade);
void prepare_org_unit_for_placing(const OrgRecord *org, int org_index);
int place_editor_unit_on_hex(int x, int y);
// 1 when the unit may stand at x, y: at most one other unit of its arrival
// turn there, of its side and another non-zero stacking class, and terrain
// it may enter.
int editor_unit_fits_hex(const UnitDataRecord *unit, int x, int y);
// 1 when the commander being placed may attach to the unit: a lower
// organisation of his division (brigade scale) or brigade (regiment scale)
// arriving on his turn.
int commander_fits_unit(const UnitDataRecord *placing, int unit);
// Puts an organisation (with everything below it) under a new parent one
// level up on its side; 1 moved, 0 refused after a message.
int move_org(int org, int parent);
// Removes an organisation with nothing below it, its unit on the map and
// its commander's assignment; 1 deleted, 0 refused after a message.
int delete_org(int org);
// link_tables over the game's own tables.
void relink_tables();
// The editor's "error" box.
void editor_error_box(const char *text, const char *caption = "error");
