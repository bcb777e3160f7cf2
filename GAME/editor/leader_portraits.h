// The leader portraits of both sides.
#pragma once

void load_leader_portraits();
