// Removing a unit record; later records move down by one.
#pragma once

void delete_unit_record(int unit);
