/*
 * Converts between calendar dates and turn numbers by counting time slots. Days and months count
 * from 0 and no year has a leap day, in date_to_turn as in next_turn_slot, so the two directions
 * agree.
 */
#include "data/calendar.h"

#include "data/turn_time.h"
#include "shell/errors.h"

const int MonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

int month_length(int month)
{
    return (month >= 0 && month < 12) ? MonthLengths[month] : 31;
}

int day_of_year(const TurnDate &d)
{
    int days = d.day;
    for (int m = 0; m < d.month && m < 12; m++)
        days += MonthLengths[m];
    return days;
}

}  // namespace

int date_to_turn(TurnDate start, TurnDate date)
{
    // With 10 slots a day, slot 1 of the day after a start in slot 4 gives 10 - 4 + 1 = 7,
    // returned as turn 8.
    int n = ((date.year * 365 + day_of_year(date)) - (start.year * 365 + day_of_year(start))) * gNumTurnSlots -
            start.time_slot + date.time_slot;
    return n >= 0 ? n + 1 : n;
}

TurnDate *next_turn_slot(TurnDate *out, TurnDate date)
{
    date.time_slot++;
    if (date.time_slot >= gNumTurnSlots) {
        date.time_slot = 0;
        date.day++;
        if (date.day >= month_length(date.month)) {
            date.day = 0;
            date.month++;
            if (date.month > 11) {
                date.month = 0;
                date.year++;
            }
        }
    }
    *out = date;
    return out;
}

TurnDate *turn_to_date(TurnDate *out, int turn)
{
    // A turn of 1 or less gives the first date itself.
    TurnDate d = gBattleInfo.first_date;
    for (int t = 1; t < turn; t++)
        next_turn_slot(&d, d);
    *out = d;
    return out;
}

int check_turn_slots()
{
    if (gNumTurnSlots > 0)
        return 1;
    fatal_error(0, "turntime.txt holds no time slots", "turntime.txt", 0);
    return 0;
}
