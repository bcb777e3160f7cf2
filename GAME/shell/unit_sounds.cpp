/*
 * Searches the sound table for the row that fits a unit and an event, and passes that row's number
 * to the sound player to start or stop it.
 */
#include "shell/unit_sounds.h"

#include "data/data_services.h"
#include "shell/sound.h"

int find_unit_sound(int unit, int event)
{
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits)
        return -1;
    const UnitDataRecord &u = gUnitDataTable[unit];
    for (int i = 0; i < gNumSounds; i++) {
        const SoundDesc &row = gSoundTable[i];
        // Wildcard rows match on equal terms with exact ones, so a specific row must stand earlier
        // in the table to win.
        if ((row.formation == u.formation || row.formation == ANY_FORMATION) &&
            (row.unit_type_id == u.unittype_id || row.unit_type_id == ANY_UNIT_TYPE) &&
            row.event == event)
            return i;
    }
    return -1;
}

void play_unit_sound(int unit, int event, int loops)
{
    int row = find_unit_sound(unit, event);
    if (row >= 0)
        play_sound_effect(row, loops);
}

// Looks the row up afresh, so the unit must still have the formation it had when the sound was
// started.
void stop_unit_sound(int unit, int event)
{
    int row = find_unit_sound(unit, event);
    if (row >= 0)
        stop_sound_effect(row);
}
