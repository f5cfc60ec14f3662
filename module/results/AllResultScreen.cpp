#include "module/results/AllResultScreen.h"
