// Streamed music: a tune chosen by music id, fed from its wave file in two
// 16000-byte buffers by the refill, which every loop and a 100 ms timer call.
#include "shell/sound.h"

#include <windows.h>

#include <cstring>

#include "shell/program_state.h"
#include "platform/sound/sound_lib.h"
#include "shell/config.h"
#include "shell/data_files.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/random.h"

MusicEntry *gMusicTable;
int gCurrentMusicId = NO_MUSIC;
int gLastTune;
int gMusicPlaying;
SndSample *gMusicSample;
FILE *gMusicFile;
uintptr_t gMusicTimer;
int gMusicResume;
long gMusicResumePos;
int gLastFixedTrack;

static long music_data_end;        // file offset where the sound data ends
// Keeps its text after the stream stops, which is why music_tune_playing tests gMusicPlaying
// first.
static char playing_tune[SOUND_NAME_SIZE];
static int playing_type, playing_mode;
// The paused tune, restarted at gMusicResumePos by resume_music.
static char resume_tune[SOUND_NAME_SIZE];
static int resume_type, resume_mode;
// The last start of the current id could not open its tune: the refill
// then does not ask again and again.
static int music_start_failed;

const char *music_tune_playing()
{
    return gMusicPlaying ? playing_tune : "";
}

long skip_to_wave_data(FILE *file)
{
    // The first 12 bytes are the RIFF header; after them come chunks, each with a 4-byte name and
    // a 4-byte size.
    if (fseek(file, 12, SEEK_SET) != 0)
        return -1;
    for (;;) {
        unsigned char header[8];
        if (fread(header, 1, 8, file) != 8)
            return -1;
        // The size is little-endian. Where long has 32 bits, as on Windows, a size of 2^31 or more
        // turns negative and is refused below.
        long size = (long)(header[4] | header[5] << 8 | header[6] << 16 | (uint32_t)header[7] << 24);
        if (size < 0)
            return -1;
        if (memcmp(header, "data", 4) == 0)
            return size;
        // Chunks are padded to an even length, so a chunk of 5 bytes is skipped as 6.
        if (fseek(file, size + (size & 1), SEEK_CUR) != 0)
            return -1;
    }
}

// Fills at most one buffer per call, so it has to be called often enough to keep ahead of
// playback.
static void feed_music_stream()
{
    // A negative index means that neither buffer is waiting for data.
    int index = snd_sample_buffer_ready(gMusicSample);
    if (index < 0 || !gMusicFile)
        return;
    long pos = ftell(gMusicFile);
    // Counts to the end of the data chunk, not of the file, so that chunks after it are not played
    // as noise. 40000 bytes of sound go out as 16000, 16000 and 8000.
    long left = music_data_end - pos;
    // At the end nothing more is loaded; the sample runs out and music_stream_service then closes
    // the stream.
    if (left <= 0)
        return;
    size_t want = left < MUSIC_BUFFER_SIZE ? (size_t)left : MUSIC_BUFFER_SIZE;
    size_t n = fread(gMusicBuffers[index], 1, want, gMusicFile);
    if (n > 0)
        snd_load_sample_buffer(gMusicSample, index, gMusicBuffers[index], (uint32_t)n);
}

static void CALLBACK music_timer_proc(HWND, UINT, UINT_PTR, DWORD)
{
    music_refill();
}

static bool music_allowed()
{
    return gSoundReady && !MusicOff && !SoundFxOff && GameOptions.music != 0;
}

void stop_music_stream()
{
    // Stop the stream before switching music off: once the option is 0 this returns without
    // touching it.
    if (!gSoundReady || MusicOff || GameOptions.music == 0)
        return;
    if (gMusicTimer)
        KillTimer(nullptr, gMusicTimer);
    gMusicTimer = 0;
    if (gMusicSample) {
        snd_end_sample(gMusicSample);
        snd_release_sample(gMusicSample);
        gMusicSample = nullptr;
    }
    if (gMusicFile)
        fclose(gMusicFile);
    gMusicFile = nullptr;
    // gCurrentMusicId is left alone, so the refill goes on to another tune of the same id.
    // stop_music clears the id to prevent that.
    gMusicPlaying = 0;
}

// resume: seek to the kept position of the paused tune.
static void start_stream(const char *tune, int file_type, int mode, bool resume)
{
    if (!music_allowed())
        return;
    if (gMusicPlaying)
        stop_music_stream();
    // Failure is assumed here and withdrawn only once the wave data is found, so that each early
    // return below leaves the flag set.
    music_start_failed = 1;
    char *path = find_data_file(tune, file_type, mode);
    if (!path)
        return;
    gMusicSample = snd_allocate_sample(gSoundDriver);
    if (!gMusicSample) {
        free(path);
        assert_failed(0, "1 > 2", __FILE_NAME__, __LINE__);
        return;
    }
    snd_init_sample(gMusicSample);
    snd_set_sample_volume(gMusicSample, 100);
    // The format is fixed at 8 bits, one channel and 22050 Hz. The file's own format chunk is
    // skipped unread, so the tunes must match it.
    snd_set_sample_type(gMusicSample, 8, 1);
    snd_set_sample_rate(gMusicSample, 22050);
    gMusicFile = fopen(path, "rb");
    free(path);
    long size = gMusicFile ? skip_to_wave_data(gMusicFile) : -1;
    if (size < 0) {
        if (gMusicFile)
            fclose(gMusicFile);
        gMusicFile = nullptr;
        snd_release_sample(gMusicSample);
        gMusicSample = nullptr;
        return;
    }
    long data_start = ftell(gMusicFile);
    music_data_end = data_start + size;
    // A kept position outside this file's sound data is ignored, and the tune then starts from its
    // beginning.
    if (resume && gMusicResume && gMusicResumePos >= data_start && gMusicResumePos <= music_data_end)
        fseek(gMusicFile, gMusicResumePos, SEEK_SET);
    gMusicResume = 0;
    snprintf(playing_tune, sizeof playing_tune, "%s", tune);
    playing_type = file_type;
    playing_mode = mode;
    music_start_failed = 0;
    // Sound is loaded before gMusicPlaying is set; otherwise a refill could find the sample idle
    // and stop the stream at once.
    feed_music_stream();
    // A full buffer lasts about 0.73 s (16000 bytes at 22050 per second), so there are some seven
    // ticks in which to refill it.
    gMusicTimer = SetTimer(nullptr, 0, 100, music_timer_proc);
    gMusicPlaying = 1;
}

void start_music_stream(const char *tune)
{
    start_stream(tune, FT_MUSIC, 8, false);
}

static void music_stream_service()
{
    if (gMusicPlaying && snd_sample_status(gMusicSample) != SND_PLAYING)
        stop_music_stream();
}

int play_music(int id)
{
    // Asking for the id already current does nothing, so callers can repeat the request without
    // restarting the tune.
    if (!gMusicTable || id == NO_MUSIC || id == gCurrentMusicId)
        return 0;
    gCurrentMusicId = id;
    // Only the local id is replaced by 15 to 18. gCurrentMusicId stays MUS_SCROLL, so the refill
    // chooses again by the side and option of that moment.
    if (id == MUS_SCROLL) {
        int side = GameType == 3 ? CurrentPlayer : HumanSide;
        if (GameOptions.music == 1)
            id = side != 0 ? 15 : 16;
        else if (GameOptions.music == 2)
            id = 17;
        else
            id = 18;
    }
    if (id < 0 || id > MUS_SCROLL) {
        assert_failed(0, "id<MUS_SCROLL", __FILE_NAME__, __LINE__);
        return 0;
    }
    const MusicEntry &entry = gMusicTable[id];
    if (entry.num_tunes < 1)
        return 0;   // the reader found no good row for this id and said so
    int tune = 0;
    // Draws until the tune differs from the last one, which can end only with two tunes or more.
    // With three tunes and gLastTune 1 the result is 0 or 2. gLastTune is shared by all ids.
    if (entry.num_tunes > 1) {
        do
            tune = rt_rand() % entry.num_tunes;
        while (tune == gLastTune);
        gLastTune = tune;
    }
    start_music_stream(entry.tune_names[tune]);
    return 0;
}

int stop_music()
{
    stop_music_stream();
    // Forgotten, so that the refill does not start the id again.
    gCurrentMusicId = NO_MUSIC;
    return 0;
}

void music_refill()
{
    // Blocks nested calls: a timer tick handled while this call is still at work returns at once.
    static int busy;
    if (MusicOff || SoundFxOff || !AppActive || busy)
        return;
    busy = 1;
    if (gMusicPlaying) {
        // Feeding comes before the status check, so that a tune with data left gets its next
        // buffer before it is judged finished.
        feed_music_stream();
        music_stream_service();
    }
    // The next tune of the same id; not while a tune waits to resume, nor
    // again after its tune could not be opened.
    if (!gMusicPlaying && !gMusicResume && !music_start_failed && music_allowed() &&
        gCurrentMusicId != NO_MUSIC) {
        int id = gCurrentMusicId;
        // play_music ignores the current id, so it is cleared first; play_music then sets it
        // again.
        gCurrentMusicId = NO_MUSIC;
        play_music(id);
    }
    busy = 0;
}

void pause_music()
{
    if (!gMusicPlaying || !gMusicFile)
        return;
    // Must be read before stop_music_stream closes the file. Reading runs ahead of playback, so
    // bytes buffered but not yet heard are skipped on resuming.
    gMusicResumePos = ftell(gMusicFile);
    snprintf(resume_tune, sizeof resume_tune, "%s", playing_tune);
    resume_type = playing_type;
    resume_mode = playing_mode;
    stop_music_stream();
    // Keeps the refill from starting another tune during the pause.
    gMusicResume = 1;
}

void resume_music()
{
    if (!gMusicResume)
        return;
    start_stream(resume_tune, resume_type, resume_mode, true);
    // start_stream clears the flag on success; this also clears it when the tune could not start,
    // so a failed resume is not tried again.
    gMusicResume = 0;
}

void play_fixed_track(int track)
{
    static const struct {
        int id;
        const char *name;
    } tracks[] = {
        {110, "cmdtent.wav"}, {115, "eog.wav"},    {120, "camp1.wav"},  {125, "intro.wav"},
        {130, "casrpt.wav"},  {135, "camp2.wav"},  {140, "night1.wav"}, {141, "night2.wav"},
        {150, "objectiv.wav"},
    };
    char name[SOUND_NAME_SIZE] = "";
    // Tracks 100 to 104 map to numbers 1 to 5: track 102 gives "scrl3a.wav" or "scrl3h.wav". Mode
    // 1 always takes the a, mode 2 takes it for half of the 32768 possible draws, and other modes
    // take the h.
    if (track >= 100 && track <= 104) {
        bool alternate = GameOptions.music_mode == 1 ||
                         (GameOptions.music_mode == 2 && rt_rand() >= 16384);
        snprintf(name, sizeof name, "scrl%d%c.wav", track - 99, alternate ? 'a' : 'h');
    } else {
        for (const auto &t : tracks)
            if (t.id == track)
                snprintf(name, sizeof name, "%s", t.name);
    }
    // An unknown track leaves the running music and gLastFixedTrack as they were.
    if (!name[0]) {
        debug_message_box("%s %d", message_text(366), track);
        return;
    }
    // gCurrentMusicId is not changed, so when this track ends the refill returns to the id that
    // was current, if there is one.
    gLastFixedTrack = track;
    if (track == 150)
        start_stream(name, FT_SPEECH, 7, false);
    else
        start_stream(name, FT_MUSIC, 8, false);
}
