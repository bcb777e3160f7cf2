// The victory-point settings of tarnwick.ini and the markers.
#pragma once

int read_vp_settings();
