// The board model's single-file scenarios and saved games: the 216-byte
// file header, the section table and the sections, their writer and reader.
#pragma once
#include <cstdint>

#include "board/board_services.h"

constexpr int BOARD_FILE_SCENARIO = 6;
constexpr int BOARD_FILE_SAVED_GAME = 8;
constexpr uint16_t FILE_ID_SAVED_GAME = 4993;
constexpr uint16_t FILE_ID_OTHER = 9999;
constexpr int FILE_HEADER_SIZE = 216;
constexpr int BOARD_SECTION_ENTRIES = 37;
constexpr int BOARD_SECTIONS_START = FILE_HEADER_SIZE + BOARD_SECTION_ENTRIES * 4;  // 364
constexpr int BOARD_HEX_BLOCK_SIZE = BOARD_CELLS * 6;
constexpr int BOARD_TRAILER_SIZE = 1000;
constexpr int BOARD_LABEL_SIZE = 20;

// The two stamps that every file of this kind carries (no end mark).
extern const char kBoardFileNameStamp[17];
extern const char kBoardFileMakerStamp[21];

#pragma pack(push, 1)
struct FileHeader {
    uint16_t file_id;           // 0: 4993 saved game, 9999 anything else
    char name_stamp[16];        // 2
    char maker_stamp[20];       // 18
    uint8_t reserved38[2];      // 38
    int32_t zero40;             // 40
    int32_t kind;               // 44: 6 scenario, 8 saved game
    uint8_t reserved48[4];      // 48
    char description[61];       // 52
    uint8_t byte113;            // 113
    uint8_t reserved114[3];     // 114
    char author1[20];           // 117
    char author2[20];           // 137
    uint8_t zero157[56];        // 157
    uint8_t reserved213[3];     // 213
};
#pragma pack(pop)
static_assert(sizeof(FileHeader) == FILE_HEADER_SIZE);

// Section table entries.
enum BoardSection {
    BS_SCENARIO = 0, BS_HEXES = 1, BS_TERRAINS = 2, BS_VALUE_COUNT = 3, BS_VALUES = 4,
    BS_UNIT_COUNT = 5, BS_UNITS = 6, BS_AREA_COUNT = 7, BS_AREAS = 8, BS_STATE = 15,
    BS_LABEL1 = 16, BS_LABEL2 = 17, BS_TRAILER_SIZE = 19, BS_TRAILER = 20, BS_TEXTS = 30,
    BS_LEADER_COUNT = 31, BS_LEADERS = 32, BS_WEAPON_COUNT = 33, BS_WEAPONS = 34,
    BS_TERRMOD_COUNT = 35, BS_TERRMODS = 36,
};

extern int32_t BoardSectionTable[BOARD_SECTION_ENTRIES];
extern int32_t BoardFileValues[4];
extern int BoardFileCount2;
extern char *BoardFileText1;
extern char *BoardFileText2;
extern char *BoardFileText3;
extern char BoardFileLabel1[BOARD_LABEL_SIZE];
extern char BoardFileLabel2[BOARD_LABEL_SIZE];
extern int gShowLoadProgress;
// Why the last board file was refused (empty after a good load).
extern char gBoardFileError[256];

void make_file_header(FileHeader *header, const char *description, int kind, int value0, int byte113,
                      const char *author1, const char *author2);
void write_file_header(int file, const FileHeader *header);
int create_data_file(const char *path, const char *description, int kind, int byte113, int control_value,
                     const char *author1, const char *author2);
// 0 match, 1 name stamp differs, 2 maker stamp differs, 3 kind differs.
int check_file_header(int file, FileHeader *header, const char *name, int expected_kind);
int check_file_header_image(const FileHeader *header, int expected_kind);
int open_data_file(const char *path, int expected_kind);
int get_data_file_id();
int read_data_file_block(int file, const char *name, void *buffer, int offset, int length);

// The writer and reader proper, without screens: 1 on success. The reader
// checks every count, index and hex number before it changes any table, and
// on a refusal leaves the tables as they were and explains in
// gBoardFileError.
int write_board_file(const char *path, int saved_game);
int read_board_file(const char *path, int saved_game, int campaign);

int save_scenario_file(const char *path, int saved_game);
int save_board_game(const char *path);
// 1 when loaded; 0 when refused (the reason is shown in a message box).
int load_scenario_file(const char *path, int saved_game, int campaign);
int load_saved_game_file(const char *path);
void finish_board_file_load(int saved_game);

int write_board_units(int file, int *count);
void write_board_hex_block(int file, const char *name);
void read_board_terrain_block(int file, const char *name);
void init_board_hex_grid();
void show_pct_complete(int percent);
void draw_pct_loaded_hash(int percent);
