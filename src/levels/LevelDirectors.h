#pragma once

// The directors of levels 2 to 18, for code that meets all of them: the level items that
// raise their counters and the registration list.

#include "levels/GMLevel10.h"
#include "levels/GMLevel11.h"
#include "levels/GMLevel12.h"
#include "levels/GMLevel13.h"
#include "levels/GMLevel14.h"
#include "levels/GMLevel15.h"
#include "levels/GMLevel16.h"
#include "levels/GMLevel17.h"
#include "levels/GMLevel18.h"
#include "levels/GMLevel2.h"
#include "levels/GMLevel3.h"
#include "levels/GMLevel4.h"
#include "levels/GMLevel5.h"
#include "levels/GMLevel6.h"
#include "levels/GMLevel7.h"
#include "levels/GMLevel8.h"
#include "levels/GMLevel9.h"
