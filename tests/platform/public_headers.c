// The public headers must compile as C, with the same record sizes.
#include "noxa/dsplib.h"
#include "noxa/extio.h"
#include "noxa/fx3basic.h"
