// The order bus of the hex-world model: every action that changes units is
// built as an OrderRecord, posted into a queue and executed one by one by
// the dispatcher, in the order it was posted.
#pragma once
#include <cstdint>

#include "rules/rules_services.h"

struct OrderRecord {
    uint8_t letter;     // order type; 0 no order
    uint8_t spare;
    uint8_t marker;     // 255 once post_order has handled the record
    uint8_t echo;       // 0 tentative, 1 commit, 2 final
    int32_t unit;
    uint32_t stamp;     // GetTickCount when posted
    int32_t payload[9];
    int32_t length;     // payload bytes + 16
};
static_assert(sizeof(OrderRecord) == 52, "an order is thirteen 32-bit words");

struct OrderTypeRecord {
    char letter;
    int payload_bytes;
};
constexpr int NUM_ORDER_TYPES = 12;
extern const OrderTypeRecord OrderTypeTable[NUM_ORDER_TYPES];

constexpr int ECHO_TENTATIVE = 0;
constexpr int ECHO_COMMIT = 1;
constexpr int ECHO_FINAL = 2;
constexpr int local_player_number = 1;
constexpr int ORDER_RING_START_ROOM = 100;

// Payload bytes + 16, or -1 for a letter not in the table.
int order_length(int letter);

OrderRecord build_move_order(int unit, int destination, int value, int final_order);
OrderRecord build_formation_order(int unit, int final_order);
OrderRecord build_attack_order(int attacker, int target_hex, int kind, int artillery_duel, int fire_at_both,
                               int withdraw_artillery, int sighted_weapon, int shot_on_target, int charge_level);
OrderRecord build_dig_in_order(int unit, int resupply_choice, int variant, int final_order);
OrderRecord build_rest_order(int unit, int resupply_choice, int automatic, int final_order);
OrderRecord build_rally_order(int unit, int level, int final_order);
OrderRecord build_auto_rally_order(int unit, int level, int final_order);
OrderRecord build_attach_commander_order(int from_unit, int to_unit, int org, int final_order);
// 'T': the side whose phase ends.
OrderRecord build_end_turn_order(int side);
OrderRecord build_leave_map_order(int unit, int final_order);
OrderRecord build_setup_screen_order(int command, int value1, int value2);

void post_order(OrderRecord order);
void order_ring_put(const OrderRecord *order, int target);
void order_ring_get(OrderRecord *out);
int order_ring_empty();
// Orders waiting in the queue.
int order_ring_count();
void reset_order_ring();
// The unit numbers of the queued orders after a unit record was removed:
// an order of the removed unit names -1, and its executor skips it.
void renumber_queued_orders_after_delete(int unit);
void pull_peer_orders();
// 1 when it was already running, else 0 once the ring is empty.
int dispatch_orders();
void flush_orders();

// One level of undo for the last tentative order (menu command Undo).
void undo_last_order();
// Forgets the pending tentative order; the end of a phase and every
// deletion or renumbering of unit records call it, since the snapshot
// would then name the wrong records.
void drop_undo_chance();

extern int ring_busy;
extern int dispatch_busy;
extern int undo_available;
extern OrderRecord pending_order;
extern int order_executing;

// Test seam: when set, post_order stamps orders with this clock instead of
// GetTickCount.
typedef uint32_t (*OrderClockHook)();
extern OrderClockHook gOrderClockHook;
