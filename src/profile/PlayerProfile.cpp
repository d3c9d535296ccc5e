// Profile members are plain data for now.
#include "profile/PlayerProfile.h"
