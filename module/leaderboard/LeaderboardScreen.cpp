#include "module/leaderboard/LeaderboardScreen.h"
