/*
 * Builds scene 0 of the common build and registers it over the module's own. The builder makes the
 * two screens first, then the dispatcher, which gets pointers to them and two ready texts, so it
 * needs no lookup by name to show a screen or write a label. The words are picked by Say while the
 * scene is being built, so labels already made keep their language until the scene is built again.
 */
#include "scenes/CommonScenes.h"

#include "module/common/SceneIndices.h"
#include "module/dispatch/PelloraCommonSceneDispatcher.h"
#include "scenes/Scenes.h"
#include "scenes/SceneTexts.h"
#include "scenes/WarningPanel.h"

namespace qorvote::scenes {

// The scene's words: the label before the dispatcher writes it, the camera-permission screen's
// own label (no operation writes it), the back button and the label for "scene_id" -2.
namespace text {
// The strings stand in the order English, Spanish, Catalan, Basque and carry no language tag, so a
// new entry must keep that order.
constexpr Words PleaseWait{"Please wait", "Espera, por favor", "Espera, si us plau", "Itxaron, mesedez"};
constexpr Words CameraNeeded{"Camera access is needed for this experience.",
                             "Esta experiencia necesita acceso a la c\u00e1mara.",
                             "Aquesta experi\u00e8ncia necessita acc\u00e9s a la c\u00e0mera.",
                             "Esperientzia honek kamerarako sarbidea behar du."};
constexpr Words Back{"Back", "Atr\u00e1s", "Enrere", "Atzera"};
constexpr Words Loading{"LOADING...", "CARGANDO...", "CARREGANT...", "KARGATZEN..."};
constexpr Words CameraPermission{
    "Seems like we don\u2019t have permission to access your camera.Please go to your device settings to enable "
    "camera access to enjoy this augmented reality experience! Go to Settings > Apps > [App Name] > Permissions > "
    "Camera.",
    "Parece que no tenemos permiso para acceder a tu c\u00e1mara. Ve a los ajustes del dispositivo y activa el acceso "
    "a la c\u00e1mara para disfrutar de esta experiencia de realidad aumentada. Ve a Ajustes > Aplicaciones > "
    "[Nombre de la app] > Permisos > C\u00e1mara.",
    "Sembla que no tenim perm\u00eds per accedir a la c\u00e0mera. Ves a la configuraci\u00f3 del dispositiu i activa "
    "l'acc\u00e9s a la c\u00e0mera per gaudir d'aquesta experi\u00e8ncia de realitat augmentada. Ves a "
    "Configuraci\u00f3 > Aplicacions > [Nom de l'app] > Permisos > C\u00e0mera.",
    "Badirudi ez dugula zure kamerara sartzeko baimenik. Joan gailuaren ezarpenetara eta gaitu kamerarako sarbidea "
    "errealitate areagotuko esperientzia honekin gozatzeko. Joan Ezarpenak > Aplikazioak > [Aplikazioaren izena] > "
    "Baimenak > Kamera."};
}  // namespace text

namespace box {
// Fractions of the screen, centred both ways: 0.92 - 0.08 = 0.84 wide and 0.65 - 0.35 = 0.3 high.
constexpr Box CameraText{{0.08f, 0.35f}, {0.92f, 0.65f}};
}

void BuildCommonDispatcherScene() {
    using engine::GameObject;
    auto& canvas = Canvas();

    // Full screen, hidden until the dispatcher shows it.
    WarningPanel warning = BuildWarningPanel(canvas, Say(text::PleaseWait), Say(text::Back));
    // The camera-permission screen, inactive until the dispatcher opens it.
    auto& errorScreen = Picture(canvas, "ErrorScreen", Box::Full(), {.color = engine::Color(0.08f, 0.08f, 0.1f, 0.92f), .catchesTouches = true});
    auto& cameraLabel = Label(errorScreen.gameObject(), "errorTextCameraScreen", box::CameraText, Say(text::CameraNeeded));
    // Made after the warning panel, so once active it draws over that panel and, as it catches
    // touches, keeps taps from the back button beneath.
    errorScreen.gameObject().SetActive(false);

    // The new object is active, so the dispatcher's Awake runs inside AddComponent, before the
    // fields below are set; code that needs them has to run later.
    auto& dispatcher = GameObject::Create("SceneDispatcher").AddComponent<PelloraCommon::SceneDispatcher>();
    dispatcher.WarningPanel = &warning.group;
    dispatcher.errorText = &warning.label;
    dispatcher.errorScreen = &errorScreen.gameObject();
    dispatcher.errorTextCameraScreen = &cameraLabel;
    dispatcher.loadingMessage = Say(text::Loading);
    dispatcher.cameraPermissionText = Say(text::CameraPermission);
    warning.back.button.onClick.Add(dispatcher, [&dispatcher] { dispatcher.Back(); });
}

void AddCommonDispatcherScene(engine::SceneRegistry& registry) {
    registry.Add(SceneIndex::Dispatcher, "CommonDispatcher", BuildCommonDispatcherScene);
}

void AddCommonScenes(engine::SceneRegistry& registry) {
    // Has to come first: both calls register SceneIndex::Dispatcher and the later one holds the
    // slot, so the reverse order would start the module's dispatcher.
    AddScenes(registry);
    AddCommonDispatcherScene(registry);  // replaces the module's own dispatcher scene
}

}  // namespace qorvote::scenes
