// The computer opponent's groups in a saved game, and the reset of its state.
#include "ai/ai_groups_block.h"

#include <cstring>

#include "ai/ai_execute.h"
#include "ai/ai_orders.h"
#include "ai/ai_turn.h"
#include "data/unit_tables.h"
#include "shell/game_state.h"
#include "shell/system_message_box.h"

// The side whose table a game type gives the computer, -1 for none.
static int computer_side_of_game_type(int type)
{
    // Types 2 and 12 also fall to -1 here, but both callers turn them away with a message before
    // asking.
    switch (type) {
    case 0:
    case 10:
        return 1;
    case 1:
    case 11:
        return 0;
    default:
        return -1;
    }
}

// Words 13, 15 and 17 are written as 0 and ignored by load_ai_groups, so the three list counts sit
// at 12, 14 and 16 and the target unit at 18. The order here must match the w[] indexes there.
static void write_record(ByteWriter *w, const AiGroupRecord &g)
{
    const int32_t words[19] = {g.reserved, g.active, g.waiting, g.th, g.sh, g.eh, g.centre_col, g.centre_row,
                               g.kind, g.oatt, g.go, g.ngo, g.nouig, 0, g.nouno, 0, g.noucg, 0, g.target_unit};
    static_assert(sizeof words == AI_GROUP_RECORD_BYTES, "a saved group record is 76 bytes");
    for (int32_t v : words)
        bw_i32(w, v);
}

// Each of the MAX_AI_GROUPS records is written, used or not, and an active one is followed
// directly by its three unit lists. Their lengths are known only from the counts in the record, so
// the loader has to read in the same order.
void save_ai_groups(ByteWriter *w)
{
    if (GameType == 2 || GameType == 12) {
        system_message_box("Cannot do a save game of Computer playing Computer");
        return;
    }
    int side = computer_side_of_game_type(GameType);
    if (side < 0)
        return;
    // Before the computer's first phase no table is current: write the
    // computer side's own (empty) table.
    const AiGroupRecord *t = ai_groups ? ai_groups : ai_group_table(side);
    for (int g = 0; g < MAX_AI_GROUPS; g++) {
        write_record(w, t[g]);
        // The counts of an inactive group may still be non-zero in its record; the loader sets
        // them to 0.
        if (t[g].active != 1)
            continue;
        for (int i = 0; i < t[g].nouig; i++)
            bw_i32(w, t[g].luig[i]);
        for (int i = 0; i < t[g].nouno; i++)
            bw_i32(w, t[g].lung[i]);
        for (int i = 0; i < t[g].noucg; i++)
            bw_i32(w, t[g].lucg[i]);
    }
}

// The caller must have checked count against the list's room, since only the unit numbers are
// tested here.
static bool read_list(ByteReader *r, int32_t count, int32_t *list)
{
    for (int i = 0; i < count; i++) {
        list[i] = br_i32(r);
        if (list[i] < 0 || list[i] >= KAZ_MAX_UNITS)
            return false;
    }
    return r->ok;
}

// Returns 1 on success and also when the game type has no group data to read, 0 when the data is
// short or out of range. Everything is read into a scratch table first, so a failed load leaves
// the live groups as they were.
int load_ai_groups(ByteReader *r)
{
    if (GameType == 2 || GameType == 12) {
        system_message_box("Cannot do a load game with Computer playing Computer without the special password");
        return 1;
    }
    int side = computer_side_of_game_type(GameType);
    if (side < 0)
        return 1;
    static AiGroupRecord read[MAX_AI_GROUPS];
    // The scratch table is static and would otherwise carry over list entries from an earlier
    // load.
    memset(read, 0, sizeof read);
    for (int g = 0; g < MAX_AI_GROUPS; g++) {
        AiGroupRecord &x = read[g];
        int32_t w[19];
        for (int32_t &v : w)
            v = br_i32(r);
        if (!r->ok)
            return 0;
        x.reserved = w[0];
        x.active = w[1];
        x.waiting = w[2];
        x.th = w[3];
        x.sh = w[4];
        x.eh = w[5];
        x.centre_col = w[6];
        x.centre_row = w[7];
        x.kind = w[8];
        x.oatt = w[9];
        x.go = w[10];
        x.ngo = w[11];
        x.nouig = w[12];
        x.nouno = w[14];
        x.noucg = w[16];
        x.target_unit = w[18];
        bool counts_ok = x.nouig >= 0 && x.nouig <= AI_GROUP_LIST_ROOM && x.nouno >= 0 &&
                         x.nouno <= AI_GROUP_LIST_ROOM && x.noucg >= 0 && x.noucg <= AI_GROUP_LIST_ROOM;
        if (x.active != 1) {
            // Lists travel only with active records.
            x.nouig = x.nouno = x.noucg = 0;
            continue;
        }
        if (!counts_ok) {
            system_message_box("The computer opponent's groups in this saved game are damaged (group %d holds "
                               "more than %d units).",
                               g, AI_GROUP_LIST_ROOM);
            return 0;
        }
        if (!read_list(r, x.nouig, x.luig) || !read_list(r, x.nouno, x.lung) || !read_list(r, x.noucg, x.lucg))
            return 0;
    }
    AiGroupRecord *t = ai_group_table(side);
    memcpy(t, read, sizeof read);
    // From here a save writes the loaded table, even before the computer's next phase.
    ai_groups = t;
    return 1;
}

void reset_ai_state()
{
    num_of_ai_orders = 0;
    current_ai_order_num = 0;
    ai_phase_count_a = 0;
    ai_phase_count_b = 0;
    ai_saved_movement = -1;
    gAiTrialUnit = -1;
    ai_ending_turn = 0;
    ai_last_refusal_code = -1;
    ai_current_order = nullptr;
    ai_forget_plan();
    reset_ai_groups();
}
