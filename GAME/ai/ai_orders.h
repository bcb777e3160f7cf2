// The computer opponent's plan for one phase: the AI order list, and the
// group tables of both sides that gather units under a group order.
#pragma once
#include <cstdint>

#include "ai/ai_services.h"   // reset_ai_groups, renumber_ai_units_after_delete

constexpr int MAX_AI_ORDERS = 5200;
constexpr int MAX_AI_GROUPS = 50;
constexpr int AI_GROUP_LIST_ROOM = 35;
constexpr int AI_UNGROUPED_ROOM = 1280;

// Order codes.
constexpr int AI_ORD_DO_NOTHING = 1;
constexpr int AI_ORD_GET_IN_LINE = 2;
constexpr int AI_ORD_MOVE_UNIT = 3;
constexpr int AI_ORD_DIG_IN = 4;
constexpr int AI_ORD_REST_UNIT = 5;
constexpr int AI_ORD_FIGHT = 6;
constexpr int AI_ORD_FORCED_FIGHT = 7;
constexpr int AI_ORD_AFTER_COMBAT_MOVE = 8;
constexpr int AI_ORD_DEFEND = 9;
constexpr int AI_ORD_DEFEND_IN_PLACE = 10;
constexpr int AI_ORD_CHARGE = 70;
constexpr int AI_ORD_RALLY = 71;
constexpr int AI_ORD_CHANGE_FORMATION = 72;
constexpr int AI_ORD_END_TURN = 73;
constexpr int AI_ORD_SELECT_UNIT = 74;
constexpr int AI_ORD_GOTO_HIGH_POINT = 75;
constexpr int AI_ORD_GET_IN_GROUP = 76;

struct AiOrderRecord {
    int32_t unit_num;
    int32_t order;
    int32_t of;
    int32_t f;
    int32_t sh;            // start hex
    int32_t ah;            // target hex, -1 none
    int32_t done;          // 1: the unit was removed, skip
    int32_t spare;
    int32_t ptr_to_group;  // group index 1-49, 0 none
};
static_assert(sizeof(AiOrderRecord) == 36, "an AI order is nine words");

// Group kinds.
constexpr int AI_KIND_BOARD_OLD = 2001;
constexpr int AI_KIND_COMBAT = 2002;
constexpr int AI_KIND_SUPPORT = 2003;
constexpr int AI_KIND_RAID = 2004;
constexpr int AI_KIND_COMMAND = 2005;
constexpr int AI_KIND_RANGED = 2006;
constexpr int AI_KIND_SUPPLY = 2007;
constexpr int AI_KIND_ENGINEER = 2008;

constexpr int AI_GROUP_RECORD_BYTES = 76;

// One group. The saved block holds the nineteen words of the record (the
// three list words as 0); the lists follow it there.
struct AiGroupRecord {
    int32_t reserved;
    int32_t active;
    int32_t waiting;       // board: updates at which the first list held units
    int32_t th;            // target hex
    int32_t sh;            // start hex of the combat line
    int32_t eh;            // end hex
    int32_t centre_col;    // board
    int32_t centre_row;    // board
    int32_t kind;
    int32_t oatt;
    int32_t go;            // group order, 99999 none
    int32_t ngo;           // next group order
    int32_t nouig;
    int32_t nouno;
    int32_t noucg;
    int32_t target_unit;
    int32_t luig[AI_GROUP_LIST_ROOM];
    int32_t lung[AI_GROUP_LIST_ROOM];
    int32_t lucg[AI_GROUP_LIST_ROOM];
};

extern AiOrderRecord ai_orders[MAX_AI_ORDERS];
extern int num_of_ai_orders;
extern int current_ai_order_num;
extern int ai_phase_count_a;
extern int ai_phase_count_b;

extern AiGroupRecord ai_groups_side0[MAX_AI_GROUPS];
extern AiGroupRecord ai_groups_side1[MAX_AI_GROUPS];
// The table of the side being planned for; null when none.
extern AiGroupRecord *ai_groups;

// Appends one order (done 0); a unit at or above the unit count is ignored,
// a full list refuses the order. Returns 1 when appended.
int queue_ai_order(int unit, int of, int f, int sh, int code, int ah, int group);
// Appends the end-of-turn marker; 0 when the list is full.
int append_ai_end_marker(int unit, int sh, int group);

void free_ai_group(int group);
int find_group_of_unit(int unit, int ignored);
int remove_unit_from_list(int unit, int count, int32_t *list);
int count_side_units_near(int side, int hex, int radius, int *last);
int enemy_near_unit(int unit);

// The table of a side (0 or 1).
AiGroupRecord *ai_group_table(int side);

const char *ai_order_name(int code);
int log_ai_order(int kind, const AiOrderRecord *order);
void log_ai_groups();
