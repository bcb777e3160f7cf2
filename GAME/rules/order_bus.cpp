/*
 * Carries each unit action from a plain record to its execution, here and at the other targets. A
 * builder fills the record, post_order stamps it, and order_ring_put sends it to a peer or stores
 * it in the local ring. dispatch_orders takes in the peer's orders, empties the ring and runs the
 * executor for each letter. A tentative order is queued only here and goes to the others as a
 * commit when the next order is posted; until then undo_last_order can write back the unit records
 * saved with it.
 */
#include "rules/order_bus.h"

#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "screens/screen_services.h"
#include "shell/view_state.h"
#include "data/terrain_tables.h"
#include "modem/modem_services.h"
#include "rules/order_executors.h"
#include "rules/order_targets.h"
#include "rules/unit_removal.h"
#include "rules/unit_cycle_list.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/random.h"
#include "shell/sound.h"
#include "shell/ui_controls.h"
#include "TOLV/tolv_services.h"

const OrderTypeRecord OrderTypeTable[NUM_ORDER_TYPES] = {
    {'M', 12}, {'F', 4}, {'A', 36}, {'D', 12}, {'R', 12}, {'Y', 8},
    {'B', 8},  {'C', 12}, {'N', 4}, {'T', 4},  {'E', 4},  {'G', 12},
};

int ring_busy = 0;
int dispatch_busy = 0;
int undo_available = 0;
OrderRecord pending_order;
int order_executing = 0;
int attack_executing = 0;
OrderClockHook gOrderClockHook = nullptr;

// The queue starts with the room of 100 orders and doubles whenever a put
// would fill it, so no order is ever overwritten and they leave in order.
static OrderRecord order_ring_start[ORDER_RING_START_ROOM];
static OrderRecord *order_ring = order_ring_start;
static int order_ring_room = ORDER_RING_START_ROOM;
// The next free slot. Equal to ring_read it means an empty ring, so one slot stays free and a room
// of 100 holds 99 orders.
static int ring_write = 0;
static int ring_read = 0;

// Every unit record a tentative order may change: the unit, and for an
// attachment the unit that gives up the commander as well.
struct UndoSnapshot {
    int count;
    int unit[2];
    UnitDataRecord record[2];
};
static UndoSnapshot undo_snapshot;

// The 16 bytes are the fixed words: 4 for letter to echo, and 4 each for unit, stamp and length.
// An 'A' order gives 36 + 16 = 52, the whole record; an 'M' order gives 12 + 16 = 28.
int order_length(int letter)
{
    for (const OrderTypeRecord &t : OrderTypeTable)
        if (t.letter == letter)
            return t.payload_bytes + 16;
    return -1;
}

// One static record per letter: words a builder does not write keep what
// they held, and nothing else writes them.
static OrderRecord *builder_record(int letter)
{
    static OrderRecord records[NUM_ORDER_TYPES];
    static bool ready = false;
    if (!ready) {
        memset(records, 0, sizeof records);
        for (int i = 0; i < NUM_ORDER_TYPES; i++)
            if (OrderTypeTable[i].letter == 'G')
                records[i].unit = NO_NOTHING;
        ready = true;
    }
    for (int i = 0; i < NUM_ORDER_TYPES; i++)
        if (OrderTypeTable[i].letter == letter) {
            records[i].letter = (uint8_t)letter;
            return &records[i];
        }
    return &records[0];
}

static uint8_t echo_of(int final_order)
{
    return final_order ? ECHO_FINAL : ECHO_TENTATIVE;
}

OrderRecord build_move_order(int unit, int destination, int value, int final_order)
{
    OrderRecord *r = builder_record('M');
    r->echo = echo_of(final_order);
    r->unit = unit;
    r->payload[0] = unit;
    r->payload[1] = destination;
    r->payload[2] = value;
    return *r;
}

OrderRecord build_formation_order(int unit, int final_order)
{
    OrderRecord *r = builder_record('F');
    r->echo = echo_of(final_order);
    r->unit = unit;
    r->payload[0] = unit;
    return *r;
}

OrderRecord build_attack_order(int attacker, int target_hex, int kind, int artillery_duel, int fire_at_both,
                               int withdraw_artillery, int sighted_weapon, int shot_on_target, int charge_level)
{
    OrderRecord *r = builder_record('A');
    r->echo = ECHO_FINAL;
    // The unit word carries no unit here; the attacker travels in payload[0], and
    // renumber_queued_orders_after_delete relies on that.
    r->unit = 0;
    int words[9] = {attacker,           target_hex,     kind,           artillery_duel, fire_at_both,
                    withdraw_artillery, sighted_weapon, shot_on_target, charge_level};
    memcpy(r->payload, words, sizeof words);
    return *r;
}

OrderRecord build_dig_in_order(int unit, int resupply_choice, int variant, int final_order)
{
    OrderRecord *r = builder_record('D');
    r->echo = echo_of(final_order);
    r->unit = unit;
    r->payload[0] = unit;
    r->payload[1] = resupply_choice;
    r->payload[2] = variant;
    return *r;
}

OrderRecord build_rest_order(int unit, int resupply_choice, int automatic, int final_order)
{
    OrderRecord *r = builder_record('R');
    r->echo = echo_of(final_order);
    r->unit = unit;
    r->payload[0] = unit;
    r->payload[1] = resupply_choice;
    r->payload[2] = automatic;
    return *r;
}

OrderRecord build_rally_order(int unit, int level, int final_order)
{
    OrderRecord *r = builder_record('Y');
    r->echo = echo_of(final_order);
    r->unit = unit;
    r->payload[0] = unit;
    r->payload[1] = level;
    return *r;
}

OrderRecord build_auto_rally_order(int unit, int level, int final_order)
{
    OrderRecord *r = builder_record('B');
    r->echo = echo_of(final_order);
    r->unit = unit;
    r->payload[0] = unit;
    r->payload[1] = level;
    return *r;
}

OrderRecord build_attach_commander_order(int from_unit, int to_unit, int org, int final_order)
{
    OrderRecord *r = builder_record('C');
    r->echo = echo_of(final_order);
    // The receiving unit is the one an undo selects again. The giving unit stays in payload[0],
    // where take_undo_snapshot and undo_last_order look for it.
    r->unit = to_unit;
    r->payload[0] = from_unit;
    r->payload[1] = to_unit;
    r->payload[2] = org;
    return *r;
}

OrderRecord build_end_turn_order(int side)
{
    OrderRecord *r = builder_record('T');
    r->echo = ECHO_FINAL;
    r->unit = 0;
    r->payload[0] = side;
    return *r;
}

OrderRecord build_leave_map_order(int unit, int final_order)
{
    OrderRecord *r = builder_record('E');
    r->echo = echo_of(final_order);
    r->unit = unit;
    r->payload[0] = unit;
    return *r;
}

OrderRecord build_setup_screen_order(int command, int value1, int value2)
{
    OrderRecord *r = builder_record('G');
    r->echo = ECHO_FINAL;
    r->payload[0] = command;
    r->payload[1] = value1;
    r->payload[2] = value2;
    return *r;
}

static bool valid_unit(int unit)
{
    return gUnitDataTable && unit >= 0 && unit < gNumUnits;
}

// Copies whole records before the order is queued, so they hold the state from before its executor
// runs. A number that is no valid unit is left out, and a commander order naming the same unit
// twice saves it once.
static void take_undo_snapshot(const OrderRecord &order)
{
    undo_snapshot.count = 0;
    int units[2] = {order.unit, order.letter == 'C' ? order.payload[0] : -1};
    for (int u : units)
        if (valid_unit(u) && (undo_snapshot.count == 0 || undo_snapshot.unit[0] != u)) {
            undo_snapshot.unit[undo_snapshot.count] = u;
            undo_snapshot.record[undo_snapshot.count] = gUnitDataTable[u];
            undo_snapshot.count++;
        }
}

void drop_undo_chance()
{
    undo_available = 0;
    undo_snapshot.count = 0;
}

static bool accepted_letter(int letter)
{
    // Letter 0 needs its own test because strchr also finds the closing zero of the string. 'N'
    // has a length in the table but is not accepted, so post_order drops it.
    return letter && strchr("ABCDEFGMRTY", letter) != nullptr;
}

void post_order(OrderRecord order)
{
    order.marker = 255;
    if (undo_available == 1) {
        // Cleared before the nested call, or the commit would find the flag still set and post
        // itself again without end. The commit goes out ahead of the new order, which keeps the
        // two in sequence.
        undo_available = 0;
        OrderRecord commit = pending_order;
        commit.echo = ECHO_COMMIT;
        post_order(commit);
    }
    if (order.echo == ECHO_TENTATIVE) {
        undo_available = 1;
        pending_order = order;
        take_undo_snapshot(order);
    }
    int length = order_length(order.letter);
    if (length == -1)
        return;
    if (!accepted_letter(order.letter))
        return;
    // Taken once before the loop, so each target gets the same stamp, from which dispatch_orders
    // seeds the random numbers.
    order.stamp = gOrderClockHook ? gOrderClockHook() : GetTickCount();
    order.length = length;
    for (int t = 1; t <= order_target_count; t++) {
        // With two targets, a tentative order goes to 1 alone, its commit to 2 alone and a final
        // order to both. The commit skips this machine because the order was already queued here
        // as tentative.
        bool deliver = order.echo == ECHO_TENTATIVE ? t == local_player_number
                     : order.echo == ECHO_COMMIT    ? t != local_player_number
                                                    : true;
        if (deliver)
            order_ring_put(&order, t);
    }
}

static bool grow_order_ring()
{
    int room = order_ring_room * 2;
    OrderRecord *bigger = (OrderRecord *)malloc(sizeof(OrderRecord) * room);
    if (!bigger) {
        fatal_error(-2, "Out of memory for the order queue", __FILE_NAME__, __LINE__);
        return false;
    }
    int n = 0;
    // Copying from the oldest order on undoes a wrap. With room 100, read 98 and write 97, slots
    // 98, 99 and 0 to 96 become 0 to 98, and ring_write becomes 99.
    for (int i = ring_read; i != ring_write; i = (i + 1) % order_ring_room)
        bigger[n++] = order_ring[i];
    // The starting array is static and must not be freed; only an array from an earlier growth
    // came from malloc.
    if (order_ring != order_ring_start)
        free(order_ring);
    order_ring = bigger;
    order_ring_room = room;
    ring_read = 0;
    ring_write = n;
    return true;
}

void order_ring_put(const OrderRecord *order, int target)
{
    if (target != local_player_number) {
        send_order_to_peer(order, target);
        return;
    }
    ring_busy++;
    // One more order would bring ring_write onto ring_read, which reads as empty, so the ring
    // grows first: at read 0 and write 99 the room goes from 100 to 200. If that fails, the order
    // is not stored.
    if ((ring_write + 1) % order_ring_room == ring_read && !grow_order_ring()) {
        ring_busy--;
        return;
    }
    order_ring[ring_write] = *order;
    ring_write = (ring_write + 1) % order_ring_room;
    ring_busy--;
}

int order_ring_empty()
{
    return ring_write == ring_read;
}

int order_ring_count()
{
    // Adding the room keeps the difference from going negative after a wrap: room 100, read 98 and
    // write 3 give (3 - 98 + 100) % 100 = 5.
    return (ring_write - ring_read + order_ring_room) % order_ring_room;
}

void order_ring_get(OrderRecord *out)
{
    if (order_ring_empty()) {
        // The zero letter of a cleared record is what ends the loop in dispatch_orders.
        memset(out, 0, sizeof *out);
        return;
    }
    *out = order_ring[ring_read];
    ring_read = (ring_read + 1) % order_ring_room;
}

void renumber_queued_orders_after_delete(int unit)
{
    for (int i = ring_read; i != ring_write; i = (i + 1) % order_ring_room) {
        OrderRecord &o = order_ring[i];
        // The words that hold unit numbers, by letter; an 'A' order's unit
        // word is not a unit.
        int words = o.letter && strchr("MFDRYBE", o.letter) ? 1 : o.letter == 'C' ? 2 : o.letter == 'A' ? 1 : 0;
        if (words == 0)
            continue;
        if (o.letter != 'A')
            renumber_unit_after_delete(&o.unit, unit);
        // For 'C' both payload[0] and payload[1] are units, but payload[2] is an organisation
        // number and must not be shifted.
        for (int k = 0; k < words; k++)
            renumber_unit_after_delete(&o.payload[k], unit);
    }
}

void reset_order_ring()
{
    // Drops the waiting orders but keeps a grown array and its room.
    ring_write = ring_read = 0;
    ring_busy = 0;
}

void pull_peer_orders()
{
    ring_busy++;
    if (ring_busy == 1) {
        for (;;) {
            OrderRecord order;
            memset(&order, 0, sizeof order);
            int received = 0;
            receive_order_from_peer(&order, &received);
            if (!received)
                break;
            ring_busy--;
            order_ring_put(&order, local_player_number);
            ring_busy++;
        }
    }
    ring_busy--;
}

typedef void (*OrderExecutor)(const int *payload);

static OrderExecutor executor_of(int letter)
{
    switch (letter) {
    case 'A': return execute_attack_order;
    case 'B': return execute_auto_rally_order;
    case 'C': return execute_attach_commander_order;
    case 'D': return execute_dig_in_order;
    case 'E': return execute_leave_map_order;
    case 'F': return execute_formation_order;
    case 'G': return execute_setup_screen_order;
    case 'M': return execute_move_order;
    case 'R': return execute_rest_order;
    case 'T': return execute_end_turn_order;
    case 'Y': return execute_rally_order;
    default: return nullptr;
    }
}

int dispatch_orders()
{
    if (dispatch_busy == 1)
        return 1;
    dispatch_busy = 1;
    for (;;) {
        // Pulling on each round lets an order that arrives while an executor runs still be taken
        // in by this same call.
        pull_peer_orders();
        OrderRecord order;
        order_ring_get(&order);
        if (order.letter == 0)
            break;
        OrderExecutor run = order.letter >= 'A' && order.letter <= 'Y' ? executor_of(order.letter) : nullptr;
        if (!run)
            continue;
        // For these letters the executor starts from the seed in the record, so random draws do
        // not depend on what ran before it.
        if (strchr("ABCDMRY", order.letter))
            rt_srand(order.stamp);
        if (order.letter == 'T') {
            // Lowered so that a dispatch started from inside the end of a turn can run orders
            // instead of returning 1. It is raised again afterwards because this loop goes on with
            // whatever is left.
            dispatch_busy = 0;
            run(order.payload);
            dispatch_busy = 1;
            continue;
        }
        run(order.payload);
    }
    dispatch_busy = 0;
    return 0;
}

void flush_orders()
{
    while (!order_ring_empty()) {
        music_refill();
        detect_edge_scroll();
        ui_controls_tick();
        // Inside a running dispatch nothing would ever leave the queue.
        if (dispatch_orders() == 1)
            break;
    }
}

void undo_last_order()
{
    if (undo_available == 0) {
        play_sound(1051, 1);
        return;
    }
    // Write back only records that still are the units they were.
    for (int i = 0; i < undo_snapshot.count; i++) {
        int u = undo_snapshot.unit[i];
        if (valid_unit(u) && gUnitDataTable[u].unit_id == undo_snapshot.record[i].unit_id)
            gUnitDataTable[u] = undo_snapshot.record[i];
    }
    int unit = pending_order.unit;
    // From here on post_order will not send the withdrawn order as a commit, so the other targets
    // do not receive it.
    undo_available = 0;
    undo_snapshot.count = 0;
    // A commander given back: his organisation's headquarters is his old
    // unit again.
    if (pending_order.letter == 'C') {
        int from = pending_order.payload[0];
        // Works only after the records are written back, since the old unit's attached_addr then
        // names the organisation again.
        int org = valid_unit(from) ? gUnitDataTable[from].attached_addr : -1;
        if (gOrgTable && org >= 0 && org < gNumOrgs)
            gOrgTable[org].hq_unit = from;
    }
    if (!valid_unit(unit))
        return;
    CurrentUnit = unit;
    // A written-back record may hold another hex than the one the order left the unit in, so the
    // world is rebuilt from the unit table before the unit is shown.
    rebuild_world(gUnitDataTable, gMapLabels, gTileDesc);
    select_and_show_unit(-1, unit);
    clear_unit_done_mark(unit);
    center_view_on_hex_or_unit(gUnitDataTable[unit].hexnum, -1);
    if (hwndTurnDisplay)
        PostMessageA(hwndTurnDisplay, UM_REFRESH_PANEL, 0, 0);
}
