#pragma once
// The vocabulary shared with the host's analytics service: each constant's value is its own name,
// except BLANK, the empty text in every group.
//
//   analytics.TrackCustomWithResource(AnalyticsResources::TypeMajor::BUTTON_CLICK,
//       AnalyticsResources::TypeMinor::PLAY_AGAIN, AnalyticsResources::ResourceMajor::LEADERBOARD,
//       AnalyticsResources::ResourceMinor::BLANK);
namespace qorvote::AnalyticsResources {

namespace TypeMajor {
inline constexpr const char* V = "V";
inline constexpr const char* BUTTON_CLICK = "BUTTON_CLICK";
inline constexpr const char* GAME_IMP = "GAME_IMP";
inline constexpr const char* GAME_25 = "GAME_25";
inline constexpr const char* GAME_50 = "GAME_50";
inline constexpr const char* GAME_75 = "GAME_75";
inline constexpr const char* GAME_100 = "GAME_100";
inline constexpr const char* BLANK = "";
}  // namespace TypeMajor

namespace TypeMinor {
inline constexpr const char* ENTER = "ENTER";
inline constexpr const char* LEADERBOARD = "LEADERBOARD";
inline constexpr const char* EXIT = "EXIT";
inline constexpr const char* WEEKLY_PRIZE = "WEEKLY_PRIZE";
inline constexpr const char* PLAY_AGAIN = "PLAY_AGAIN";
inline constexpr const char* BLANK = "";
}  // namespace TypeMinor

namespace ResourceMajor {
inline constexpr const char* AR_LANDING = "AR_LANDING";
inline constexpr const char* AR_GAME_ONBOARDING = "AR_GAME_ONBOARDING";
inline constexpr const char* AR_ONBOARDING = "AR_ONBOARDING";
inline constexpr const char* UNITY_AR_CAMERA = "UNITY_AR_CAMERA";
inline constexpr const char* UNITY_AR_GAME = "UNITY_AR_GAME";
inline constexpr const char* WEEKLY_PRIZES = "WEEKLY_PRIZES";
inline constexpr const char* LEADERBOARD = "LEADERBOARD";
inline constexpr const char* BLANK = "";
}  // namespace ResourceMajor

namespace ResourceMinor {
inline constexpr const char* BLANK = "";
}  // namespace ResourceMinor

}  // namespace qorvote::AnalyticsResources
