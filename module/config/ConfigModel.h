/*
 * Describes the configuration JSON as nested plain structs, from small leaf records up to the root
 * that ConfigDocument::Parse asks for. Each struct has a static Fields() tuple pairing its keys
 * with the members that receive them, and a member that is itself a record brings its own tuple,
 * so together they describe the whole tree. Children are held by value, so a child must be defined
 * above its parent, and copying the root copies the whole document. Ranges and formats are not
 * checked here.
 */
#pragma once
// The configuration document as records. Field names are the document's keys, in their case;
// unknown keys are ignored and a missing key leaves its field empty (empty text, 0, false, an
// empty record or list). A nested record the document lacks is held as an empty record, so
// readers never meet an absent one.
//
//   auto parsed = engine::json::Parse<qorvote::ConfigModel>(text);
//   if (parsed.ok()) Use(parsed.value.motm.endpoints.mainData);
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/formats/JsonRecord.h"

namespace qorvote {

// Values that belong to neither feature, under the root's "global" key.
struct Global {
    std::string errorMessage;
    // The initializer matters because a plain bool has no starting value of its own, while the
    // text members start empty without one.
    bool useCache = false;
    std::string crc;

    // This is a function because the struct is still incomplete while its members are declared,
    // yet a member function's body is compiled as if it were finished, so &Global::crc can be
    // named there. It is static and built from member pointers, so no Global object is needed to
    // call it.
    static constexpr auto Fields() {
        using engine::json::Field;
        // Only this pair ties a key to its member. Renaming the member alone leaves the document
        // format unchanged; changing the quoted key turns the old key into an unknown one, whose
        // value is dropped without an error.
        return std::tuple{Field("errorMessage", &Global::errorMessage),
                          Field("useCache", &Global::useCache), Field("crc", &Global::crc)};
    }
};

// One image in several screen shapes.
struct MultipleScreenAssets {
    // False also when the key or the whole record is missing, so those cases look the same as an
    // explicit false.
    bool isActive = false;
    std::string parentUrl;
    // A shape the document leaves out is empty text, so a reader has to test the entry it picks.
    std::string iphonex;
    std::string iphone6p7p;
    std::string iphone67;
    std::string iphone5;
    std::string iphone4;
    std::string ipad;
    std::string ipadretina;
    std::string android;

    static constexpr auto Fields() {
        using engine::json::Field;
        using M = MultipleScreenAssets;
        // For {"isActive": true, "ipad": "a.png"} the result is isActive true, ipad "a.png" and
        // eight empty texts.
        return std::tuple{Field("isActive", &M::isActive),     Field("parentUrl", &M::parentUrl),
                          Field("iphonex", &M::iphonex),       Field("iphone6p7p", &M::iphone6p7p),
                          Field("iphone67", &M::iphone67),     Field("iphone5", &M::iphone5),
                          Field("iphone4", &M::iphone4),       Field("ipad", &M::ipad),
                          Field("ipadretina", &M::ipadretina), Field("android", &M::android)};
    }
};

// Game-server addresses.
struct Endpoints {
    // Kept as plain text without being parsed; an address left out of the document is empty.
    std::string mainData;
    std::string leaderboardData;
    std::string userPrizeData;
    std::string userHistoryData;
    std::string userScoreData;

    static constexpr auto Fields() {
        using engine::json::Field;
        using M = Endpoints;
        return std::tuple{Field("mainData", &M::mainData),
                          Field("leaderboardData", &M::leaderboardData),
                          Field("userPrizeData", &M::userPrizeData),
                          Field("userHistoryData", &M::userHistoryData),
                          Field("userScoreData", &M::userScoreData)};
    }
};

struct HeadlineAreaUI {
    std::string sponsorbar;
    std::string sponsorbarLogo;
    // 0 when the key is missing, which a reader cannot tell from a document that asks for 0.
    float positionY = 0;

    static constexpr auto Fields() {
        using engine::json::Field;
        using M = HeadlineAreaUI;
        return std::tuple{Field("sponsorbar", &M::sponsorbar),
                          Field("sponsorbarLogo", &M::sponsorbarLogo),
                          Field("positionY", &M::positionY)};
    }
};

// A record even though it has one key, because the document nests it: "primaryColors" holds an
// object with "text" inside, not a bare string.
struct PrimaryColors {
    std::string text;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{engine::json::Field("text", &PrimaryColors::text)};
    }
};

// One element of the list Motm holds under "rewards", so a document can carry none, one or many.
struct Rewards {
    // Stays text, so no calendar check or time zone is applied when the document is read.
    std::string date;
    std::string regularPrizeUrl;
    std::string grandPrizeUrl;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("date", &Rewards::date),
                          Field("regularPrizeUrl", &Rewards::regularPrizeUrl),
                          Field("grandPrizeUrl", &Rewards::grandPrizeUrl)};
    }
};

// The voting texts of one language.
struct appStrings {
    // A text missing from one language stays empty here; nothing at this level falls back to
    // another language.
    std::string at;
    std::string vs;
    std::string vote;
    std::string didNotPredict;
    std::string yourPrediction;
    std::string prizeTitleText;
    std::string thankyouForVoting;
    std::string votingInProgress;
    std::string votingIsOver;
    std::string predictionQuestion;
    std::string confirmationWindowMessage;
    std::string pastGames;
    std::string prizes;
    std::string predict;
    std::string loading;
    std::string internetWarningMessage;
    std::string confirmVote;
    std::string confirmCancel;
    std::string cameraPermission;
    std::string winner;

    static constexpr auto Fields() {
        using engine::json::Field;
        using M = appStrings;
        // The pairs follow the order of the members, which makes a forgotten one easier to spot: a
        // member without a pair still compiles, but no key would fill it.
        return std::tuple{Field("at", &M::at),
                          Field("vs", &M::vs),
                          Field("vote", &M::vote),
                          Field("didNotPredict", &M::didNotPredict),
                          Field("yourPrediction", &M::yourPrediction),
                          Field("prizeTitleText", &M::prizeTitleText),
                          Field("thankyouForVoting", &M::thankyouForVoting),
                          Field("votingInProgress", &M::votingInProgress),
                          Field("votingIsOver", &M::votingIsOver),
                          Field("predictionQuestion", &M::predictionQuestion),
                          Field("confirmationWindowMessage", &M::confirmationWindowMessage),
                          Field("pastGames", &M::pastGames),
                          Field("prizes", &M::prizes),
                          Field("predict", &M::predict),
                          Field("loading", &M::loading),
                          Field("internetWarningMessage", &M::internetWarningMessage),
                          Field("confirmVote", &M::confirmVote),
                          Field("confirmCancel", &M::confirmCancel),
                          Field("cameraPermission", &M::cameraPermission),
                          Field("winner", &M::winner)};
    }
};

// The voting feature.
struct Motm {
    int32_t totalNumberOfImages = 0;
    std::string sponsorImage;
    std::string sponsorImageInstructions;
    std::string multipleWinners;
    float allResultPositionY = 0;
    float votingScreenPositionY = 0;
    std::string rewardsRegularPrize;
    std::string rewardsGrandPrize;
    // 0 also stands for a missing key, so code that repeats work at this interval has to deal with
    // 0 itself.
    int32_t updateInterval = 0;
    int32_t updatePrizeInterval = 0;
    PrimaryColors primaryColors;
    // The sets without a language suffix are records of their own; nothing here copies them into a
    // suffixed set that the document lacks.
    MultipleScreenAssets splash;
    MultipleScreenAssets instructions;
    MultipleScreenAssets background;
    // The suffix is a language code as prefs::LanguagePart gives it: "es-ES" becomes "es", which
    // matches splash_es. The names are fixed members, so a new language needs three image sets
    // here, a text record below and a pair in Fields() for each of the four.
    MultipleScreenAssets splash_en;
    MultipleScreenAssets instructions_en;
    MultipleScreenAssets background_en;
    MultipleScreenAssets splash_es;
    MultipleScreenAssets instructions_es;
    MultipleScreenAssets background_es;
    MultipleScreenAssets splash_ca;
    MultipleScreenAssets instructions_ca;
    MultipleScreenAssets background_ca;
    MultipleScreenAssets splash_eu;
    MultipleScreenAssets instructions_eu;
    MultipleScreenAssets background_eu;
    // Held by value, so motm.endpoints.mainData can be read without a null test even when the
    // document has no "endpoints".
    Endpoints endpoints;
    HeadlineAreaUI headlineArea;
    // A missing list is an empty one: looping over it needs no extra test, but taking its first
    // element does.
    std::vector<std::string> imagesToDownload;
    std::vector<Rewards> rewards;
    // Texts use the bare language code as their key, unlike the images: Spanish has motm.es.vote
    // but motm.splash_es.
    appStrings en;
    appStrings es;
    appStrings ca;
    appStrings eu;

    static constexpr auto Fields() {
        using engine::json::Field;
        using M = Motm;
        // Numbers, texts, records and lists are paired in the same way, and the type comes from
        // the member pointer. Changing a member's type therefore also changes what the document is
        // expected to hold under that key.
        return std::tuple{Field("totalNumberOfImages", &M::totalNumberOfImages),
                          Field("sponsorImage", &M::sponsorImage),
                          Field("sponsorImageInstructions", &M::sponsorImageInstructions),
                          Field("multipleWinners", &M::multipleWinners),
                          Field("allResultPositionY", &M::allResultPositionY),
                          Field("votingScreenPositionY", &M::votingScreenPositionY),
                          Field("rewardsRegularPrize", &M::rewardsRegularPrize),
                          Field("rewardsGrandPrize", &M::rewardsGrandPrize),
                          Field("updateInterval", &M::updateInterval),
                          Field("updatePrizeInterval", &M::updatePrizeInterval),
                          Field("primaryColors", &M::primaryColors),
                          Field("splash", &M::splash),
                          Field("instructions", &M::instructions),
                          Field("background", &M::background),
                          Field("splash_en", &M::splash_en),
                          Field("instructions_en", &M::instructions_en),
                          Field("background_en", &M::background_en),
                          Field("splash_es", &M::splash_es),
                          Field("instructions_es", &M::instructions_es),
                          Field("background_es", &M::background_es),
                          Field("splash_ca", &M::splash_ca),
                          Field("instructions_ca", &M::instructions_ca),
                          Field("background_ca", &M::background_ca),
                          Field("splash_eu", &M::splash_eu),
                          Field("instructions_eu", &M::instructions_eu),
                          Field("background_eu", &M::background_eu),
                          Field("endpoints", &M::endpoints),
                          Field("headlineArea", &M::headlineArea),
                          Field("imagesToDownload", &M::imagesToDownload),
                          Field("rewards", &M::rewards),
                          Field("en", &M::en),
                          Field("es", &M::es),
                          Field("ca", &M::ca),
                          Field("eu", &M::eu)};
    }
};

// The consent popup's texts of one language.
struct PopUpStrings {
    std::string title;
    std::string subHeader;
    std::string photoText;
    std::string storageText;
    std::string subFooter;
    std::string accept;

    static constexpr auto Fields() {
        using engine::json::Field;
        using M = PopUpStrings;
        return std::tuple{Field("title", &M::title),         Field("subHeader", &M::subHeader),
                          Field("photoText", &M::photoText), Field("storageText", &M::storageText),
                          Field("subFooter", &M::subFooter), Field("accept", &M::accept)};
    }
};

// Joins what the languages share, the link and the button colour, with one set of texts for each
// language.
struct PopUp {
    std::string privacyLink;
    std::string popUpButtonColor;
    // The same codes as the voting texts, but another record type: facepaint.popUp.en is a
    // PopUpStrings, motm.en an appStrings.
    PopUpStrings en;
    PopUpStrings es;
    PopUpStrings ca;
    PopUpStrings eu;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("privacyLink", &PopUp::privacyLink),
                          Field("popUpButtonColor", &PopUp::popUpButtonColor),
                          Field("en", &PopUp::en), Field("es", &PopUp::es),
                          Field("ca", &PopUp::ca), Field("eu", &PopUp::eu)};
    }
};

// The facepaint consent popup.
struct Fp {
    // Only an explicit true in the document sets this; a missing key leaves it false.
    bool showPopUpAlways = false;
    PopUp popUp;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("showPopUpAlways", &Fp::showPopUpAlways),
                          Field("popUp", &Fp::popUp)};
    }
};

// The root of the document.
struct ConfigModel {
    // A root that no document has filled holds the defaults of all its records, which is what
    // Config::Model() returns when nothing is stored.
    Global global;
    Motm motm;
    Fp facepaint;

    static constexpr auto Fields() {
        using engine::json::Field;
        // For {"motm": {"updateInterval": 30}} the root keeps global and facepaint at their
        // defaults, sets motm.updateInterval to 30 and leaves the rest of motm at its defaults.
        return std::tuple{Field("global", &ConfigModel::global), Field("motm", &ConfigModel::motm),
                          Field("facepaint", &ConfigModel::facepaint)};
    }
};

}  // namespace qorvote
