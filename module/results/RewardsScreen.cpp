#include "module/results/RewardsScreen.h"
