#include <gtest/gtest.h>
#include <cstddef>
#include "shell/game_state.h"

// The option bytes sit at the positions "flags.cfg" and saved games use.
TEST(GameOptions, FieldsAtTheirBytes) {
    EXPECT_EQ(offsetof(GameOptionsRecord, play_level), 8u);
    EXPECT_EQ(offsetof(GameOptionsRecord, FOW), 11u);
    EXPECT_EQ(offsetof(GameOptionsRecord, time_limit), 14u);
    EXPECT_EQ(offsetof(GameOptionsRecord, anim_step), 22u);
    EXPECT_EQ(offsetof(GameOptionsRecord, auto_resolution), 28u);
    EXPECT_EQ(offsetof(GameOptionsRecord, labels_overlay), 30u);
}
