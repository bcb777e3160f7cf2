// Leader and organisation changes between two battles of a campaign: the
// health rolls and the hospital report files, promotions, recoveries,
// deaths and retirements, and the growth of experience, quality and
// ratings from the battle's activity.
#pragma once
#include <cstdint>

struct LeaderDelta {
    int32_t health_change;
    int32_t influence_change;
    int32_t org_rating_change;
    int32_t loyalty_change;
    int32_t hospitalized;
};
static_assert(sizeof(LeaderDelta) == 20, "five 32-bit values");

struct OrgDelta {
    int32_t experience_change;
    int32_t quality_change;
    int32_t purchase_mark;
};
static_assert(sizeof(OrgDelta) == 12, "three 32-bit values");

constexpr int NUM_LEADER_DELTAS = 7000;
constexpr int NUM_ORG_DELTAS = 3000;

extern LeaderDelta *gLeaderDeltas;
extern OrgDelta *gOrgDeltas;
extern const int ReplacementQuality[2][5];

// Rolls the leaders' health, promotes, returns the recovered, buries or
// retires the others and writes the two report files (see
// hospital_report_path). A recovered or dead leader's hit and hospital
// marks are cleared once his news is written, so it is written once; a
// retired one stays marked in hospital, off duty for good. Every hit mark
// is cleared at the end: it tells of the battle just fought.
void write_hospital_reports();
// The battle's activity up the command tree, then the commanders' ratings
// and the organisations' experience and quality. Recruits below the
// organisation's quality lower it.
void apply_battle_experience();
// The report file of a side: the flow file's base and the side, ".txt",
// in the game folder (where the report screen reads it).
void hospital_report_path(int side, char *out, int size);

// Steps, open for the tests.
void roll_leader_health(int leader);
int try_promote_leader(int leader);
void return_leader_to_post(int leader);
void grow_leader_ratings(int leader, int tries);
void grow_org_experience(int org, int tries);
