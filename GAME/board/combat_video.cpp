/*
 * Turns the events of a board combat into clip numbers and queues them. choose_combat_video_clip
 * maps an event, a unit's type or class and a terrain kind to a clip, and add_combat_video_clip
 * files a clip under a side. Neither calls the other, so the caller carries the number across,
 * including the -1 that means no clip matched. The per-role strength class and terrain kind are
 * copied at the moment of queueing, so they must already describe the current combat.
 */
#include "board/combat_video.h"

#include "board/board_tables.h"
#include "board/combat_state.h"
#include "board/unit_placement.h"
#include "shell/errors.h"
#include "shell/game_state.h"

int gVideoSide[2];
int gVideoStrengthClass[2];
int gVideoTerrainKind[2];
int gArtilleryDuelClip;

// A further clip past the 25 places is reported and dropped.
static BoardClipEntry *next_entry()
{
    if (NumVideoClips >= MAX_VIDEO_CLIPS) {
        assert_failed(0, "NumVideoClips <= MAX_VIDEO_CLIPS", __FILE_NAME__, __LINE__);
        return nullptr;
    }
    // The place counts as used from here on, so the caller has to fill the entry it gets back.
    BoardClipEntry *e = &gBoardClipQueue[NumVideoClips++];
    e->clip = -1;
    e->side = 0;
    e->strength_class = -1;
    e->terrain_kind = 0;
    return e;
}

void add_combat_video_clip(int clip, int side)
{
    if (!combat_in_progress)
        return;
    BoardClipEntry *e = next_entry();
    if (!e)
        return;
    // The side whose turn it is counts as the attacker, role 0, and the other side as role 1.
    int role = side == CurrentPlayer ? 0 : 1;
    e->clip = clip;
    e->side = side;
    // These four are the clips the firing tables give for classes 0 and 4; the rest carry -1, no
    // strength class.
    e->strength_class = (clip == 1 || clip == 2 || clip == 43 || clip == 44) ? gVideoStrengthClass[role] : -1;
    e->terrain_kind = gVideoTerrainKind[role];
}

int clip_terrain_kind(int hexnum)
{
    KAZ_ASSERT(hexnum >= 0);
    KAZ_ASSERT(hexnum < 5050);
    const BoardHexCell *c = board_cell_of_hex(hexnum);
    if (!c)
        return 0;
    // Terrain 1, 3 and 7 select the second row of the clip tables; a hex without a cell counts as
    // kind 0.
    return (c->terrain == 1 || c->terrain == 3 || c->terrain == 7) ? 1 : 0;
}

// Events 1 and 2 index their table by unit type, events 3 to 7 by unit class, taking unit a, or b
// when a is negative. Event 4 on terrain kind 1 with class 3 gives kDefHand[1][3], clip 50.
int choose_combat_video_clip(int event, int a, int b, int t)
{
    static const int kFallBack[2][4] = {{33, 34, 35, 36}, {61, 62, 63, 64}};
    static const int kFlees[2][4] = {{37, 38, 39, 40}, {61, 62, 63, 64}};
    static const int kDefFires[2][7] = {{1, 5, 12, 19, 1, 8, 13}, {43, 47, 49, 50, 43, 48, 49}};
    static const int kDefHand[2][7] = {{4, 7, 12, 21, 4, 11, 13}, {46, 47, 49, 50, 46, 48, 49}};
    static const int kAttFires[2][7] = {{2, 6, 12, 18, 2, 9, 13}, {44, 47, 49, 51, 44, 48, 49}};
    static const int kDefHandFire[2][7] = {{3, 10, 12, 20, 3, 10, 13}, {45, 47, 49, 50, 45, 48, 49}};
    static const int kOneOnOne[2][7] = {{28, 29, 39, 32, 28, 30, 31}, {58, 58, 39, 60, 58, 58, 59}};
    static const int kGunOnOne[2][7] = {{22, 24, 39, 25, 22, 23, 26}, {52, 54, 39, 55, 52, 53, 56}};
    t = t ? 1 : 0;
    int unit = a >= 0 ? a : b;
    bool valid = unit >= 0 && unit < NumOfUnitsOnBoard;
    int type = valid ? s_unit_data[unit].unit_type : -1;
    int cls = valid ? get_unit_class_board(unit) : -1;
    int clip = -1;
    bool cls_ok = cls >= 0 && cls <= 6;
    switch (event) {
    case 1: if (type >= 0 && type <= 3) clip = kFallBack[t][type]; break;
    case 2: if (type >= 0 && type <= 3) clip = kFlees[t][type]; break;
    case 3:
        // In an artillery duel the clip is 27 whatever the class or terrain kind.
        if (gArtilleryDuelClip) clip = 27;
        else if (cls_ok) clip = kDefFires[t][cls];
        break;
    case 4: if (cls_ok) clip = kDefHand[t][cls]; break;
    case 5:
    case 6: if (cls_ok) clip = kAttFires[t][cls]; break;
    case 7: if (cls_ok) clip = kDefHandFire[t][cls]; break;
    // Unit a's class picks the table, with classes 2 and 6 using kGunOnOne, while unit b's class
    // picks the column.
    case 8: {
        int ca = (a >= 0 && a < NumOfUnitsOnBoard) ? get_unit_class_board(a) : -1;
        int cb = (b >= 0 && b < NumOfUnitsOnBoard) ? get_unit_class_board(b) : -1;
        if (cb < 0 || cb > 6)
            break;
        if (ca == 2 || ca == 6) {
            clip = kGunOnOne[t][cb];
            if (gArtilleryDuelClip && (cb == 2 || cb == 6))
                clip = t ? 57 : 27;
        } else if (ca == 0 || ca == 1 || ca == 3 || ca == 4 || ca == 5) {
            clip = kOneOnOne[t][cb];
        }
        break;
    }
    case 9: if (gArtilleryDuelClip) clip = 27; break;
    default: break;
    }
    if (clip == -1)
        assert_failed(0, "clip_num != -1", __FILE_NAME__, __LINE__);
    return clip;
}

