// Start-up of the order bus and the number of order targets (listed with
// the rules' services, since the data layer's start-up sets them).
#pragma once
#include "rules/rules_services.h"
