/*
 * Turns a board unit or a time class, with an on/off flag, into a sound effect to start or stop.
 * Most unit sounds hand a table of ids to class_sound, which checks the unit, gets its class and
 * looks up the id; the attack sound goes by unit type instead. An id of -1, from a failed check or
 * a gap in a table, means silence. The move sound has its own path and remembers the id it
 * started, so that switching it off also works after the unit has changed.
 */
#include "shell/board_sounds.h"

#include "board/board_services.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/sound.h"

static void sound_on_off(int id, int on, int loops)
{
    if (id < 0)
        return;
    if (on)
        play_sound(id, loops);
    else
        stop_looped_sound(id, 1);
}

// A selector outside the table gives -1, the same as a silent entry, so callers need no range
// check; count must not exceed the table's length.
static int pick(const int *ids, int count, int selector)
{
    return selector >= 0 && selector < count ? ids[selector] : -1;
}

void play_time_of_day_sound(int time_class, int on)
{
    static const int ids[] = {1046, -1, 1047, 1048};
    sound_on_off(pick(ids, 4, time_class), on, 1);
}

// The class of a board unit, after the unit checks; -1 for none.
static int checked_class(int unit)
{
    if (HexWorldMode == 1)
        return -1;
    KAZ_ASSERT(unit >= 0);
    KAZ_ASSERT(unit < NumOfUnitsOnBoard);
    // The range is tested again after the asserts, so a bad unit still never reaches the class
    // lookup if they return.
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return -1;
    return get_unit_class_board(unit);
}

// The ids table needs seven entries, one for each class from 0 to 6.
static void class_sound(const int *ids, int unit, int on)
{
    int cls = checked_class(unit);
    if (cls >= 0)
        sound_on_off(pick(ids, 7, cls), on, 1);
}

void play_formation_sound(int unit, int on)
{
    // Class 3 has no formation sound; class 4, for example, plays 1020.
    static const int ids[] = {1019, 1021, 1023, -1, 1020, 1022, 1024};
    class_sound(ids, unit, on);
}

void play_rest_sound(int unit, int on)
{
    static const int ids[] = {1025, 1027, 1029, 1031, 1026, 1028, 1030};
    class_sound(ids, unit, on);
}

void play_unit_order_sound_a(int unit, int on)
{
    static const int ids[] = {1032, 1034, 1036, 1038, 1033, 1035, 1037};
    class_sound(ids, unit, on);
}

void play_unit_order_sound_b(int unit, int on)
{
    static const int ids[] = {1039, 1041, 1043, 1045, 1040, 1042, 1044};
    class_sound(ids, unit, on);
}

void play_dig_in_sound(int unit, int on)
{
    static const int ids[] = {1012, 1014, 1015, 1016, 1013, 1017, 1018};
    class_sound(ids, unit, on);
}

void play_attack_sound(int unit, int on)
{
    static const int ids[] = {1052, 1053, 1054, 1055};
    // The class serves only as a check here: it keeps a bad unit number from indexing s_unit_data
    // below.
    if (checked_class(unit) < 0)
        return;
    sound_on_off(pick(ids, 4, s_unit_data[unit].unit_type), on, 1);
}

int unit_move_sound_id(int unit)
{
    static const int by_type[] = {1008, 1009, 1010, 1011};
    static const int by_class[] = {1001, 1003, 1004, 1005, 1002, 1006, 1007};
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return -1;
    // Fleeing takes precedence over class: a fleeing unit of type 2 gives 1010 whatever its class.
    if (s_unit_data[unit].status & US_FLEEING)
        return pick(by_type, 4, s_unit_data[unit].unit_type);
    return pick(by_class, 7, get_unit_class_board(unit));
}

void play_unit_move_sound(int unit, int on)
{
    // The id that was started, in case the unit's state changed since.
    static int started = -1;
    int id = unit_move_sound_id(unit);
    if (on) {
        if (id >= 0) {
            play_sound(id, 0);
            started = id;
        }
        return;
    }
    if (id >= 0)
        stop_sound_effect(id);
    // If a class 1 unit started 1003 and has since begun to flee, id is now one of 1008 to 1011;
    // stopping that alone would leave 1003 playing.
    if (started >= 0 && started != id)
        stop_sound_effect(started);
    started = -1;
}
