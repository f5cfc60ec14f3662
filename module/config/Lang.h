#pragma once
// The voting texts a LanguagePicker may be set to show, by their index in the scene.
namespace qorvote {

enum class Lang {
    at = 0,
    vs = 1,
    didNotPredict = 2,
    yourPrediction = 3,
    prizeTitleText = 4,
    thankyouForVoting = 5,
    votingInProgress = 6,
    votingIsOver = 7,
    predictionQuestion = 8,
    confirmationWindowMessage = 9,
    pastGames = 10,
    prizes = 11,
    predict = 12,
};

}  // namespace qorvote
