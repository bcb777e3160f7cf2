// What "Save" of the scenario setup dialog checks and stores.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "data/battle_info.h"
#include "data/calendar.h"
#include "data/turn_time.h"
#include "data/world_grid.h"
#include "editor/editor_forms.h"
#include "editor/order_of_battle.h"

// The order month, day, year, time slot has to be the one scenario_form_from fills in.
static void date_of(const int *d, TurnDate *out)
{
    out->month = d[0];
    out->day = d[1];
    out->year = d[2];
    out->time_slot = d[3];
}

// Fills the form from stored data and brings odd values into the choices offered: a first player
// other than 1 becomes 0, a level other than 3 becomes 2. The file name is shown without its
// extension, since store_scenario_form accepts only a plain name.
void scenario_form_from(ScenarioForm *form, const BattleInfo *info, const MapDesc *map)
{
    memset(form, 0, sizeof *form);
    snprintf(form->full_name, sizeof form->full_name, "%s", info->full_filename);
    snprintf(form->file_name, sizeof form->file_name, "%s", info->filename);
    if (char *dot = strchr(form->file_name, '.'))
        *dot = 0;
    snprintf(form->map_title, sizeof form->map_title, "%s", map->description);
    form->first_player = info->first_player == 1 ? 1 : 0;
    form->level = info->level == 3 ? 3 : 2;
    form->historical = info->f_historical ? 1 : 0;
    const TurnDate *d[2] = {&info->first_date, &info->last_date};
    int *out[2] = {form->first, form->last};
    for (int k = 0; k < 2; k++) {
        out[k][0] = d[k]->month;
        out[k][1] = d[k]->day;
        out[k][2] = d[k]->year;
        out[k][3] = d[k]->time_slot;
    }
    for (int s = 0; s < 2; s++) {
        snprintf(form->supply[s], FORM_TEXT, "%d", info->supply[s]);
        snprintf(form->morale[s], FORM_TEXT, "%d", info->morale[s]);
        snprintf(form->vp[s], FORM_TEXT, "%d", info->VP[s]);
    }
}

// Checks no ranges itself; store_scenario_form calls it only after date_ok has passed both dates.
int scenario_form_turns(const ScenarioForm *form)
{
    TurnDate a, b;
    date_of(form->first, &a);
    date_of(form->last, &b);
    return date_to_turn(a, b);
}

// No dot, space or path separator passes, so the name can take an extension and stays within the
// scenario folder.
int is_plain_file_name(const char *name)
{
    size_t n = strlen(name);
    if (n < 1 || n > 15)
        return 0;
    for (size_t i = 0; i < n; i++)
        if (!isalnum((unsigned char)name[i]) && name[i] != '_' && name[i] != '-')
            return 0;
    return 1;
}

// Returns 0 so that a check can report and leave the caller in one statement.
static int refuse(const char *text)
{
    editor_error_box(text, "Error");
    return 0;
}

// The month is tested before it is used as an index into MonthLengths. Months and days count from
// 0, so a month of 31 days takes 0 to 30.
static bool date_ok(const int *d)
{
    return d[0] >= 0 && d[0] < 12 && d[1] >= 0 && d[1] < MonthLengths[d[0]] && d[2] >= 0 && d[2] <= 4 &&
           d[3] >= 0 && d[3] < gNumTurnSlots;
}

// Writes to out only when the text is a number within both limits, which are inclusive.
static bool number_in(const char *text, int low, int high, int32_t *out)
{
    int v = 0;
    if (!read_number_field(text, &v) || v < low || v > high)
        return false;
    *out = v;
    return true;
}

int store_scenario_form(const ScenarioForm *form, BattleInfo *info, MapDesc *map)
{
    // All changes go to this copy, and info is replaced only after the last check, so a refused
    // form leaves both info and map unchanged.
    BattleInfo b = *info;
    if (is_blank(form->full_name))
        return refuse("The scenario needs a full name.");
    // A name as long as the field is refused too, because the terminator needs the last byte.
    if (strlen(form->full_name) >= sizeof b.full_filename)
        return refuse("The full scenario name may have at most 49 characters.");
    if (!is_plain_file_name(form->file_name))
        return refuse("The scenario file name must be 1 to 15 letters, digits, \"_\" or \"-\".");
    if (!date_ok(form->first) || !date_ok(form->last))
        return refuse("Choose a month, a day of that month, a year and a time for both turns.");
    if (scenario_form_turns(form) < 1)
        return refuse("The last turn may not come before the first.");
    if (scenario_form_turns(form) > 99)
        return refuse("A scenario may have at most 99 turns.");
    for (int s = 0; s < 2; s++) {
        if (!number_in(form->supply[s], 0, 999, &b.supply[s]))
            return refuse("Supply must be a number from 0 to 999.");
        if (!number_in(form->morale[s], 1, 99, &b.morale[s]))
            return refuse("Morale must be a number from 1 to 99.");
        if (!number_in(form->vp[s], 0, 9999, &b.VP[s]))
            return refuse("Victory points must be a number from 0 to 9999.");
    }
    snprintf(b.full_filename, sizeof b.full_filename, "%s", form->full_name);
    // Stored without an extension; save_new_scenario sets the name again with ".scf".
    snprintf(b.filename, sizeof b.filename, "%s", form->file_name);
    b.first_player = form->first_player == 1 ? 1 : 0;
    b.level = form->level == 3 ? 3 : 2;
    b.f_historical = form->historical ? 1 : 0;
    date_of(form->first, &b.first_date);
    date_of(form->last, &b.last_date);
    *info = b;
    // Unlike the full name, a map title that is too long is not refused but cut to fit.
    snprintf(map->description, sizeof map->description, "%s", form->map_title);
    return 1;
}
