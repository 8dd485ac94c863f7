// The double-dummy search compiled for processors with POPCNT, BMI1 and LZCNT: LocalDoubleDummy
// chooses this copy at run time where the processor has them but runs BMI2 slowly or not at all.
#define QV_SEARCH_KIND bmi1
#define QV_SEARCH_BMI2 0
#define QV_SEARCH_POPCNT 1
#define QV_SEARCH_TARGET "popcnt,bmi,lzcnt"
#include "engine/LocalDoubleDummyCopy.h"
