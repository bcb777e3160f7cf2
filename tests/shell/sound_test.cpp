// Sound tables, effect slots, unit and board sounds, the music choice and
// stream, and sound start-up, on the silent device of the sound layer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "TOLV/program.h"
#include "board/board_tables.h"
#include "data/unit_tables.h"
#include "platform/sound/sound_lib.h"
#include "shell/board_sounds.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/random.h"
#include "shell/sound.h"
#include "shell/sound_tables.h"
#include "shell/unit_sounds.h"
#include "shell/box_script.h"

namespace {

// The binary default writes CR LF, lone LF and embedded NUL bytes just as given, which the
// line-end and wave tests depend on. A failed ASSERT here returns only from this helper, so the
// calling test still runs on.
void write_file(const char *path, const std::string &text, const char *mode = "wb")
{
    FILE *f = fopen(path, mode);
    ASSERT_NE(f, nullptr);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

// A file that cannot be opened gives an empty string, the same result as an empty file, so callers
// must check the content.
std::string read_binary_file(const char *path)
{
    std::string out;
    FILE *f = fopen(path, "rb");
    if (!f)
        return out;
    char chunk[4096];
    size_t n;
    // The last read is usually short, so only n bytes are appended: a 5000-byte file gives 4096,
    // then 904, then 0, which ends the loop.
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        out.append(chunk, n);
    fclose(f);
    return out;
}

const std::string kGameTables = std::string(VORTREL_GAME_DIR) + "/tables/";

// Shared by both hooks below; a test sets it to 0 before start-up and reads it afterwards.
int device_calls;
int no_devices()
{
    device_calls++;
    return 0;
}
// Reports a device as present, so a start-up that did ask would go on and leave a count behind.
int count_devices()
{
    device_calls++;
    return 1;
}

// Ready sound on the silent device, with the shipped sound table.
class SoundOn : public ::testing::Test {
protected:
    // Switches, options and the silent device are set before sound_startup, which depends on them.
    // A failed ASSERT here makes gtest skip the test body, though TearDown still runs.
    void SetUp() override
    {
        install_box_script();
        strcpy(GamePath, "D:\\game\\");
        SoundFxOff = MusicOff = 0;
        AppActive = 1;
        GameOptions.music = 1;
        GameOptions.sound_effects = 1;
        GameOptions.music_mode = 0;
        gSndNullDevice = 1;
        // The hook is a global, so one left set by a start-up test must not decide the device
        // count here.
        gSndDeviceCountHook = nullptr;
        allocate_music_buffers();
        sound_startup();
        ASSERT_EQ(gSoundReady, 1);
        ASSERT_GT(load_sound_table((kGameTables + "soundfx.txt").c_str()), 0);
    }
    // Sound is shut down first, while the device flag and the music table it ran with are still in
    // place.
    void TearDown() override
    {
        sound_shutdown();
        gSndNullDevice = 0;
        // Tests that never read a music table leave a null pointer here, which free accepts.
        // Clearing the pointer afterwards keeps the next test from using or freeing the old block.
        free(gMusicTable);
        gMusicTable = nullptr;
        // Without this reset, a later test asking for the same id could be taken as asking for the
        // tune already current, and nothing would start.
        gCurrentMusicId = NO_MUSIC;
        gLastTune = 0;
    }
    // A slot counts only if its own flag is set and the device still reports the sample as
    // playing, so a flag left over from a finished sound is not counted.
    int playing_slots()
    {
        int n = 0;
        for (const EffectSlot &s : gEffectSlots)
            n += s.playing && snd_sample_status(s.sample) == SND_PLAYING;
        return n;
    }
};

}  // namespace

TEST(SoundTable, RowsColumnsAndLineEnds)
{
    install_box_script();
    // Eight lines give four rows. The two headings and the numbers 0 and 10000 are not rows and
    // use up no id, so charge.wav, on the seventh line, gets id 2.
    write_file("sfx.txt",
               "Sound effects\r\nUnitType\tFormation\tEvent\tWave\r\n"
               "9999\t9\t99\tclick.wav\r\n"      // CR LF: the name loses both
               "1\t0\t3\t\tmusket.wav\n"         // a run of tabs is one separator
               "0\t1\t1\tnever.wav\n"            // leading number 0: not a row
               "10000\t1\t1\tnever.wav\n"        // above 9999: not a row
               "5\t1\t4\tcharge.wav\textra\n"    // further columns ignored
               "11\t1\t6\trest.wav");            // the last line has no line break
    ASSERT_EQ(load_sound_table("sfx.txt"), 4);
    ASSERT_EQ(gNumSounds, 4);
    EXPECT_STREQ(gSoundTable[0].wave_name, "click.wav");
    EXPECT_EQ(gSoundTable[1].unit_type_id, 1);
    EXPECT_EQ(gSoundTable[1].event, 3);
    EXPECT_STREQ(gSoundTable[1].wave_name, "musket.wav");
    EXPECT_STREQ(gSoundTable[2].wave_name, "charge.wav");
    EXPECT_EQ(gSoundTable[3].formation, 1);
    EXPECT_STREQ(gSoundTable[3].wave_name, "rest.wav");
    // Lines that are not rows are passed over silently; only a row that starts properly and then
    // fails is reported.
    EXPECT_TRUE(gShownBoxes.empty());
}

TEST(SoundTable, BadRowIsSkippedInItsPlaceAndReportedOnce)
{
    install_box_script();
    const char *broken[] = {
        "9999\t9\t99\tthisnameislonger.wav\n",   // 20 characters
        "9999\t9\t99\t0123456789abcdef\n",       // 16: one too many
        "9999\t9\t99\n",                         // no wave name
        "9999\tnine\t99\tclick.wav\n",
    };
    for (const char *text : broken) {
        gShownBoxes.clear();
        write_file("bad.txt", std::string("1\t0\t3\tfirst.wav\n") + text + "2\t1\t4\tlast.wav\n");
        // The bad row is included in the count. Sounds are addressed by row position, so dropping
        // it would shift last.wav from id 2 to id 1.
        EXPECT_EQ(load_sound_table("bad.txt"), 3) << text;
        ASSERT_EQ(gShownBoxes.size(), 1u) << text;
        EXPECT_NE(gShownBoxes[0].text.find("line 2"), std::string::npos) << gShownBoxes[0].text;
        ASSERT_EQ(gNumSounds, 3);
        EXPECT_STREQ(gSoundTable[0].wave_name, "first.wav");
        EXPECT_STREQ(gSoundTable[1].wave_name, "") << "the bad row keeps its id but holds no wave";
        EXPECT_EQ(gSoundTable[1].event, -1) << "and matches no unit sound";
        EXPECT_STREQ(gSoundTable[2].wave_name, "last.wav") << "the next row keeps its id";
        EXPECT_EQ(gSoundTable[2].event, 4);
    }
    // Several bad rows: still one notice.
    gShownBoxes.clear();
    // Rows 1 and 3 are bad and row 2 is good, so the single notice gives the number of bad rows
    // and ok.wav stays at id 1.
    write_file("bad.txt", "9999\t9\t99\n9999\t9\t99\tok.wav\n9999\tx\t99\ty.wav\n");
    EXPECT_EQ(load_sound_table("bad.txt"), 3);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_NE(gShownBoxes[0].text.find("2 rows"), std::string::npos) << gShownBoxes[0].text;
    EXPECT_STREQ(gSoundTable[1].wave_name, "ok.wav");
    gShownBoxes.clear();
    write_file("bad.txt", "9999\t9\t99\t0123456789abcde\n");   // 15 fits
    EXPECT_EQ(load_sound_table("bad.txt"), 1);
    EXPECT_TRUE(gShownBoxes.empty());
}

TEST(SoundTable, ShippedTableKeepsTheFixedRowsAndEveryWaveIsThere)
{
    install_box_script();
    // Ids run from 0, so 1056 rows are the least that make the lookup of row 1055 below valid.
    ASSERT_GE(load_sound_table((kGameTables + "soundfx.txt").c_str()), 1056);
    // Event 99 lies outside the events 0 to 7 checked below, so a fixed row is never the match for
    // one of them.
    auto fixed = [](int i) {
        return gSoundTable[i].unit_type_id == 9999 && gSoundTable[i].formation == 9 &&
               gSoundTable[i].event == 99;
    };
    for (int i = 0; i <= 7; i++)
        EXPECT_TRUE(fixed(i)) << i;
    // The board's move sounds are addressed by ids in this range, such as 1001 to 1007 and 1009,
    // so these rows must not move.
    for (int i = 1001; i <= 1055; i++)
        EXPECT_TRUE(fixed(i)) << i;
    for (int i = 0; i < gNumSounds; i++) {
        std::string path = std::string(VORTREL_GAME_DIR) + "/common/sound/" + gSoundTable[i].wave_name;
        std::string image = read_binary_file(path.c_str());
        SndWaveInfo w;
        // This must be an ASSERT: w has no initial values, and the format checks below may read it
        // only after a successful parse.
        ASSERT_TRUE(snd_parse_wave_image(image.data(), (uint32_t)image.size(), &w)) << path;
        EXPECT_EQ(w.rate, 22050);
        EXPECT_EQ(w.bits, 8);
        EXPECT_EQ(w.channels, 1);
    }
    // Every unit type of the shipped table has its rows for both formations
    // and events 0 to 7, and they lie in the free positions.
    for (int type = 1; type <= 11; type++)
        for (int formation = 0; formation <= 1; formation++)
            for (int event = 0; event <= 7; event++) {
                // Stays -1 when no row matches. The loop condition ends the scan at the first
                // match, the same row order that find_unit_sound follows.
                int found = -1;
                for (int i = 0; i < gNumSounds && found < 0; i++)
                    if (gSoundTable[i].unit_type_id == type && gSoundTable[i].formation == formation &&
                        gSoundTable[i].event == event)
                        found = i;
                // One range check covers both failures: a missing row leaves -1, and a misplaced
                // one falls among the fixed rows.
                EXPECT_TRUE(found > 7 && found < 1001) << type << " " << formation << " " << event;
            }
}

TEST(SoundTable, SkipToWaveDataPassesOtherChunks)
{
    // The four size bytes are filler, so the search has to work from the chunk headers and not
    // from the RIFF size.
    std::string riff = "RIFF????WAVE";
    // The chunk length is little-endian, here 16. The explicit count of 4 is needed because a
    // plain literal would end at its first NUL byte.
    riff += std::string("fmt ") + std::string("\x10\0\0\0", 4) + std::string(16, '\1');
    // An odd-sized chunk is followed by a pad byte that its length leaves out. A reader that steps
    // 5 bytes instead of 6 would look for the next chunk header one byte too early.
    riff += std::string("LIST") + std::string("\x05\0\0\0", 4) + "INFOx" + std::string(1, '\0');
    riff += std::string("data") + std::string("\x03\0\0\0", 4) + "abc";
    write_file("extra.wav", riff);
    FILE *f = fopen("extra.wav", "rb");
    ASSERT_NE(f, nullptr);
    // The result is the length of the data chunk, and the file is left at its first byte, which
    // the read below relies on.
    EXPECT_EQ(skip_to_wave_data(f), 3);
    char got[4] = {};
    EXPECT_EQ(fread(got, 1, 3, f), 3u);
    EXPECT_STREQ(got, "abc");
    fclose(f);
    // The 11 bytes cut off are the data tag (4), its length (4) and the content (3), so the file
    // ends right after the LIST padding.
    write_file("nodata.wav", riff.substr(0, riff.size() - 11));
    f = fopen("nodata.wav", "rb");
    EXPECT_EQ(skip_to_wave_data(f), -1) << "no data chunk: nothing to play";
    fclose(f);
}

TEST_F(SoundOn, IndexBoundsAndOneRowNeverPlaysTwice)
{
    // Valid ids are 0 to gNumSounds - 1, so the count itself is the first one refused.
    EXPECT_EQ(play_sound_effect(gNumSounds, 1), 0);
    EXPECT_EQ(play_sound_effect(-1, 1), 0);
    EXPECT_EQ(playing_slots(), 0);
    EXPECT_EQ(play_sound_effect(gNumSounds - 1, 1), 1);
    EXPECT_EQ(play_sound(gNumSounds - 1, 1), 1);
    EXPECT_EQ(playing_slots(), 1) << "the row's earlier playing ended first";
    // With the option off the request is refused even though the device is ready and the id is
    // valid.
    GameOptions.sound_effects = 0;
    EXPECT_EQ(play_sound(5, 1), 0);
}

TEST_F(SoundOn, FifthEffectReplacesTheSeededRandomSlot)
{
    for (uint32_t seed : {1u, 7u, 12345u}) {
        // A repeat count of 0 plays endlessly, so no slot can fall idle before the fifth request.
        // Ids 1 to 4 land in slots 0 to 3.
        for (int i = 0; i < 4; i++)
            ASSERT_EQ(play_sound(i + 1, 0), 1);
        ASSERT_EQ(playing_slots(), 4);
        // The generator is seeded twice: once to predict the draw, and again so that play_sound
        // makes the same one. Any other rt_rand call before the slot is chosen would break the
        // prediction.
        rt_srand(seed);
        // The mask keeps the draw within slots 0 to 3. Seed 1 draws 41, and 41 & 3 is 1, so id 6
        // replaces id 2 in slot 1 while slots 0, 2 and 3 keep ids 1, 3 and 4.
        int expected = rt_rand() & 3;
        rt_srand(seed);
        ASSERT_EQ(play_sound(6, 1), 1);
        EXPECT_EQ(gEffectSlots[expected].index, 6) << seed;
        for (int s = 0; s < N_FILES; s++) {
            if (s != expected) {
                EXPECT_EQ(gEffectSlots[s].index, s + 1) << seed;
            }
        }
        // Empties the slots so that the next seed fills them from slot 0 again.
        stop_all_sound_effects();
        EXPECT_EQ(playing_slots(), 0);
        // Idle slots are taken first, in order.
        ASSERT_EQ(play_sound(3, 1), 1);
        EXPECT_EQ(gEffectSlots[0].index, 3);
        stop_all_sound_effects();
    }
}

TEST_F(SoundOn, UnitSoundTakesTheFirstMatchingRow)
{
    write_file("units.txt",
               "1\t1\t3\tvolley.wav\n"       // 0: type 1 in line
               "9999\t1\t3\tmusket.wav\n"    // 1: any type in line
               "9999\t9\t3\tcannon.wav\n"    // 2: any type, any formation
               "1\t9\t0\tmarch.wav\n");      // 3: type 1 moving, any formation
    ASSERT_EQ(load_sound_table("units.txt"), 4);
    UnitDataRecord units[2] = {};
    units[0].unittype_id = 1;
    units[0].formation = 1;
    units[1].unittype_id = 5;
    units[1].formation = 0;
    // The global table points at a local array until the end of the test, so the old pointer and
    // count must be put back before units goes out of scope.
    UnitDataRecord *old = gUnitDataTable;
    int old_count = gNumUnits;
    gUnitDataTable = units;
    gNumUnits = 2;
    // Rows 0, 1 and 2 all fit a type 1 unit in formation 1 at event 3; the lowest row wins, so
    // specific rows must stand above general ones.
    EXPECT_EQ(find_unit_sound(0, 3), 0) << "the specific row comes first";
    // Type 5 fails row 0 and formation 0 fails row 1, which leaves row 2.
    EXPECT_EQ(find_unit_sound(1, 3), 2) << "formation 0 skips the line rows";
    EXPECT_EQ(find_unit_sound(0, 0), 3);
    // Row 3 is the only row for event 0 and it asks for type 1, so the type 5 unit has no sound.
    EXPECT_EQ(find_unit_sound(1, 0), -1);
    EXPECT_EQ(find_unit_sound(2, 3), -1) << "no such unit";
    play_unit_sound(0, 0, 0);
    EXPECT_EQ(playing_slots(), 1);
    EXPECT_EQ(gEffectSlots[0].index, 3);
    stop_unit_sound(0, 0);
    EXPECT_EQ(playing_slots(), 0);
    gUnitDataTable = old;
    gNumUnits = old_count;
}

TEST_F(SoundOn, BoardMoveSoundStopsWhenTurnedOff)
{
    int old_count = NumOfUnitsOnBoard;
    int old_mode = HexWorldMode;
    HexWorldMode = 0;
    NumOfUnitsOnBoard = 1;
    s_unit_data[0] = BoardUnitRecord{};
    s_unit_data[0].unit_type = 1;
    // With a cleared status the unit counts as not fleeing, and its id falls in the ordinary move
    // range.
    int id = unit_move_sound_id(0);
    ASSERT_GE(id, 1001);
    ASSERT_LE(id, 1007);
    play_unit_move_sound(0, 1);
    ASSERT_EQ(playing_slots(), 1);
    EXPECT_EQ(gEffectSlots[0].index, id);
    // The unit starts to flee meanwhile: the sound started is still ended.
    s_unit_data[0].status |= US_FLEEING;
    // The id worked out from the status would now be 1009, not the one started. The stop has to go
    // by the id that was started, or the endless sound would stay in its slot.
    play_unit_move_sound(0, 0);
    EXPECT_EQ(playing_slots(), 0) << "the endless move sound ends";
    EXPECT_EQ(unit_move_sound_id(0), 1009);
    // Only unit 0 exists, so index 5 must be refused without a sound and, as checked below,
    // without a fatal box.
    play_unit_move_sound(5, 1);
    EXPECT_EQ(playing_slots(), 0) << "a unit outside the board plays nothing";
    EXPECT_EQ(fatal_boxes_shown(), 0);
    NumOfUnitsOnBoard = old_count;
    HexWorldMode = old_mode;
}

namespace {

// A music table whose ids give distinct shipped tunes.
void write_music_table()
{
    // The heading does not start with an id, so it is no row and raises no notice.
    std::string text = "Music\n";
    // Ids 15 to 18 each get a tune of their own, so the tune name shows which id was chosen. Id 2
    // gets three, so that a finished tune has others to follow it.
    for (int id = 0; id < 20; id++) {
        text += std::to_string(id);
        if (id == 15)
            text += "\tscrl1a.wav";
        else if (id == 16)
            text += "\tscrl1h.wav";
        else if (id == 17)
            text += "\tscrl4h.wav";
        else if (id == 18)
            text += "\tscrl5a.wav";
        else if (id == 2)
            text += "\tcamp1.wav\tcamp2.wav\teog.wav";
        else
            text += "\tintro.wav";
        text += "\n";
    }
    write_file("music.txt", text);
}

}  // namespace

TEST(MusicTable, FormatAndBadRowsSkipped)
{
    install_box_script();
    write_music_table();
    ASSERT_EQ(read_music_table("music.txt"), 20);
    ASSERT_NE(gMusicTable, nullptr);
    EXPECT_EQ(gMusicTable[2].num_tunes, 3);
    EXPECT_STREQ(gMusicTable[2].tune_names[2], "eog.wav");
    const char *broken[] = {
        "20\tintro.wav\n",                                      // no such id
        "3\ta.wav\tb.wav\tc.wav\td.wav\te.wav\tf.wav\tg.wav\th.wav\ti.wav\tj.wav\tk.wav\tl.wav\n",
        "3\n",
        "3\tthis-name-is-far-too-long.wav\n",
        "3\t0123456789abcdef\n",                                // 16 characters
        "0\ttwice.wav\n",                                       // id 0 again
    };
    for (const char *text : broken) {
        gShownBoxes.clear();
        write_file("bad_music.txt", std::string("0\tintro.wav\n") + text + "4\tcamp1.wav\tcamp2.wav\n");
        // The result is the number of ids in the table, not of rows read: this file has three rows
        // and still gives 20.
        EXPECT_EQ(read_music_table("bad_music.txt"), 20) << text;
        ASSERT_EQ(gShownBoxes.size(), 1u) << text;
        EXPECT_NE(gShownBoxes[0].text.find("line 2"), std::string::npos) << gShownBoxes[0].text;
        // When id 0 appears twice the first row stands, and the second is reported as bad instead
        // of replacing it or adding a tune.
        EXPECT_EQ(gMusicTable[0].num_tunes, 1) << text;
        EXPECT_STREQ(gMusicTable[0].tune_names[0], "intro.wav") << text;
        EXPECT_EQ(gMusicTable[3].num_tunes, 0) << text;
        EXPECT_EQ(gMusicTable[4].num_tunes, 2) << "the rows after the bad one are kept";
    }
    // An id without tunes plays nothing and asks nothing.
    gShownBoxes.clear();
    // Makes sure that play_music(3) returns 0 because the id has no tunes, not because it is
    // already current.
    gCurrentMusicId = NO_MUSIC;
    EXPECT_EQ(play_music(3), 0);
    EXPECT_TRUE(gShownBoxes.empty());
    ASSERT_EQ(read_music_table((kGameTables + "music.txt").c_str()), 20);
    free(gMusicTable);
    gMusicTable = nullptr;
}

TEST_F(SoundOn, MusicChoiceByIdOptionAndSide)
{
    write_music_table();
    ASSERT_EQ(read_music_table("music.txt"), 20);
    struct Case {
        int music, game_type, human, current;
        const char *tune;
    } cases[] = {
        {2, 6, 0, 0, "scrl4h.wav"},   // 17 whatever the side
        {2, 6, 1, 1, "scrl4h.wav"},
        {1, 6, 0, 1, "scrl1h.wav"},   // 16: the human side 0
        {1, 6, 1, 0, "scrl1a.wav"},   // 15
        {1, 3, 0, 1, "scrl1a.wav"},   // GameType 3: the side to move
        {3, 6, 0, 0, "scrl5a.wav"},   // 18
    };
    // Option 2 leads to id 17 and option 3 to id 18. Option 1 goes by side: 0 gives id 16, 1 gives
    // id 15. In the fifth case the human side 0 would give scrl1h.wav, but GameType 3 goes by the
    // current player 1, hence scrl1a.wav.
    for (const Case &c : cases) {
        GameOptions.music = (uint8_t)c.music;
        GameType = c.game_type;
        HumanSide = c.human;
        CurrentPlayer = c.current;
        // Every case asks for the same id, so without this reset a later request could be taken as
        // a repeat.
        gCurrentMusicId = NO_MUSIC;
        play_music(MUS_SCROLL);
        EXPECT_STREQ(music_tune_playing(), c.tune) << c.music << " " << c.game_type << " " << c.human;
        // The id kept is the one asked for, not the id between 15 and 18 that supplied the tune.
        EXPECT_EQ(gCurrentMusicId, MUS_SCROLL);
        stop_music();
    }
    GameType = 6;
}

TEST_F(SoundOn, RefillStreamsAndFollowsWithAnotherTuneOfTheSameId)
{
    write_music_table();
    ASSERT_EQ(read_music_table("music.txt"), 20);
    GameOptions.music = 1;
    play_music(2);
    ASSERT_EQ(gMusicPlaying, 1);
    std::string first = music_tune_playing();
    // The first buffer has already been read at this point, so the position is past the wave
    // header and that buffer.
    long start = ftell(gMusicFile);
    play_music(2);
    EXPECT_EQ(music_tune_playing(), first) << "the id that plays is not asked again";
    // The call gives the index of a free buffer, or -1 when both are queued. Buffer 0 was filled
    // at the start, so buffer 1 is free.
    EXPECT_EQ(snd_sample_buffer_ready(gMusicSample), 1) << "one buffer queued at the start";
    music_refill();
    EXPECT_EQ(snd_sample_buffer_ready(gMusicSample), -1) << "the refill queued the second";
    EXPECT_EQ(ftell(gMusicFile), start + MUSIC_BUFFER_SIZE);
    std::string last = first;
    for (int k = 0; k < 6; k++) {
        // The tune runs out: the refill starts another tune of id 2.
        fseek(gMusicFile, 0, SEEK_END);
        snd_null_drain();
        music_refill();
        ASSERT_EQ(gMusicPlaying, 1);
        EXPECT_EQ(gCurrentMusicId, 2);
        EXPECT_NE(music_tune_playing(), last) << "never the same tune twice in a row";
        last = music_tune_playing();
    }
    // Pause keeps the position; resume continues there.
    music_refill();
    long pos = ftell(gMusicFile);
    pause_music();
    EXPECT_EQ(gMusicPlaying, 0);
    music_refill();
    EXPECT_EQ(gMusicPlaying, 0) << "a paused tune is not replaced by the refill";
    resume_music();
    ASSERT_EQ(gMusicPlaying, 1);
    EXPECT_EQ(music_tune_playing(), last);
    // Resuming reads one buffer from the kept position at once, so the file stands exactly one
    // buffer further on.
    EXPECT_EQ(ftell(gMusicFile), pos + MUSIC_BUFFER_SIZE) << "continues at the kept position";
    // Music off: neither start nor stop does anything.
    stop_music();
    GameOptions.music = 0;
    start_music_stream("intro.wav");
    EXPECT_EQ(gMusicPlaying, 0);
    GameOptions.music = 1;
    start_music_stream("intro.wav");
    // The option also blocks stopping, so a running tune must be stopped before music is turned
    // off. The test turns the option back on below to end the stream.
    GameOptions.music = 0;
    stop_music_stream();
    EXPECT_EQ(gMusicPlaying, 1);
    GameOptions.music = 1;
    stop_music();
    EXPECT_EQ(gMusicPlaying, 0);
}

TEST_F(SoundOn, StoppedMusicIsNotRestartedByTheRefill)
{
    // Leaving a report phase stops its tune: the next refill stays silent
    // until a screen asks for music again.
    write_music_table();
    ASSERT_EQ(read_music_table("music.txt"), 20);
    GameOptions.music = 1;
    gCurrentMusicId = NO_MUSIC;
    play_music(2);
    ASSERT_EQ(gMusicPlaying, 1);
    stop_music();
    // A tune that runs out is followed by another of its id, so the refill has to tell a stopped
    // tune from a finished one.
    music_refill();
    EXPECT_EQ(gMusicPlaying, 0);
    play_music(2);
    EXPECT_EQ(gMusicPlaying, 1) << "the same id may be asked for again";
    stop_music();
}

TEST(SoundStartup, SwitchSOpensNothingAndShowsNoBox)
{
    install_box_script();
    // The silent device is turned off so that start-up would have to ask for real devices, which
    // the hook would count.
    gSndNullDevice = 0;
    GameOptions.sound_effects = 1;
    GameOptions.music = 1;
    parse_command_line("-s");
    ASSERT_EQ(SoundFxOff, 1);
    ASSERT_EQ(MusicOff, 1);
    device_calls = 0;
    gSndDeviceCountHook = count_devices;
    sound_startup();
    EXPECT_EQ(gSoundReady, 0);
    EXPECT_EQ(device_calls, 0) << "no device is even asked for";
    EXPECT_TRUE(gShownBoxes.empty());
    EXPECT_EQ(play_sound(1, 1), 0);
    // Refill and shutdown are also called when start-up opened nothing, and both must cope with
    // that.
    music_refill();
    sound_shutdown();
    gSndDeviceCountHook = nullptr;
    // The switches are globals, so an empty command line clears them for the tests that follow.
    parse_command_line("");
}

TEST(SoundStartup, NoWaveDeviceGivesOneWarning)
{
    install_box_script();
    parse_command_line("");
    gSndNullDevice = 0;
    GameOptions.sound_effects = 1;
    GameOptions.music = 1;
    device_calls = 0;
    gSndDeviceCountHook = no_devices;
    sound_startup();
    EXPECT_EQ(gSoundReady, 0);
    // One notice that says what and why.
    ASSERT_EQ(gShownBoxes.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the sentence.
    EXPECT_EQ(gShownBoxes[0].text.rfind("Unable to install wave driver.", 0), 0u) << gShownBoxes[0].text;
    EXPECT_NE(gShownBoxes[0].text.find("sound drivers"), std::string::npos) << gShownBoxes[0].text;
    EXPECT_EQ(device_calls, 6) << "three rates, twice";
    EXPECT_EQ(play_sound(1, 1), 0);
    // A failed start-up is also followed by a shutdown, so the second start-up below begins
    // afresh.
    sound_shutdown();
    // With music option 2 and effects off, nothing is told.
    gShownBoxes.clear();
    // The device is still missing; only the options differ from the first start-up, so they alone
    // decide whether the warning appears.
    GameOptions.sound_effects = 0;
    GameOptions.music = 2;
    sound_startup();
    EXPECT_TRUE(gShownBoxes.empty());
    sound_shutdown();
    gSndDeviceCountHook = nullptr;
}
