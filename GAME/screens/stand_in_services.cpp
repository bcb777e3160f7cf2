// Stand-in: least bodies of the services of other subsystems that the
// screens around the battle call (see screens/stand_in_services.h). They do
// nothing and report success.
#include "screens/stand_in_services.h"

