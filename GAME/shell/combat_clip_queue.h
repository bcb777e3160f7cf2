// The queue of combat clips that the hex-world combat fills during one
// attack and plays after it.
#pragma once

// One clip for the unit, its target hex and the action, while an attack
// order executes.
void queue_combat_video(int unit, int hexnum, int action);
// Plays the queued clips (when clips are switched on) and empties the queue.
void play_video_queue();
