// The loading routine that the title tap starts: every data table in its fixed order, the save,
// the shared pictures, sounds and dialogue tables, the volumes; then the hand-over to the home
// scene. A failure in it ends in the error dialog that offers to mail the report.
#include "app/cloud/cloud_save_manager.h"
#include "app/save/game_save.h"
#include "app/save/save_records.h"
#include "app/shell/global_manager.h"
#include "app/shell/scene_links.h"
#include "app/shell/start_up_tables.h"
#include "data/csv/csv_factory.h"
#include "data/records/memory_data.h"
#include "engine/assets/asset_cache.h"
#include "engine/assets/asset_package.h"
#include "engine/assets/assets.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text.h"
#include "framework/debugging/easy_log.h"
#include "framework/pools/object_pool_manager.h"
#include "platform/config/config.h"
#include "platform/desktop/device_model.h"
#include "platform/net/open_address.h"
#include "platform/settings/settings_store.h"
#include "ui/localisation/language_loader.h"
#include "ui/windows/confirmation_window.h"

#include <memory>
#include <stdexcept>

namespace {

// Percent-encodes text as a form would (UTF-8, blanks as "+"), then writes every "+" as "%20",
// as mail programs expect in a mailto link.
std::string EncodeForMail(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Works byte by byte, so a UTF-8 letter of two bytes becomes two escapes: "é" is C3 A9 and turns
  // into "%C3%A9". The unsigned type matters, as a negative value would index before the start of
  // kHex and is not allowed for isalnum.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '*' || c == '(' || c == ')') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += "%20";
    } else {
      // The high four bits give the first digit and the low four the second: "&" is hex 26 and
      // becomes "%26". A real plus sign also ends up here and becomes "%2B", so it stays distinct
      // from a blank.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

// Runs in stages over many frames. A failure caught in either try block goes to ErrorPath and ends
// the routine, so loadCompleted stays false and the home scene is not started from here.
engine::Routine GlobalManager::StartToLoad() {
  // The caption set below is a localised text, so the language must be there first. Without a
  // loader the wait ends at once.
  co_await engine::Until([this] { return !languageLoader || languageLoader->loaded; });
  Tabra::CSVFactory factory;
  try {
    if (auto* localization = LocalizationManager::Instance())
      localization->ChangeFontAndLineSpacing(loadText.Get());
    if (loadText) loadText->text = LocalizationManager::GetValue("GoingWorld");
    InitialiseNativeAudio();
    EasyLog::EasyLogger::RecordTime();

    // Each entry names a table and the function that reads it, and they run in the order
    // StartUpTables gives. A missing table throws, which stops the whole start-up instead of
    // leaving a gap for later code to hit.
    for (const auto& [name, load] : StartUpTables()) {
      auto table = tables.find(name);
      if (table == tables.end())
        throw std::runtime_error(std::string("The data table ") + name + " is missing.");
      load(table->second, factory);
    }

    auto save = Aerivale::GameSave::Load();
    if (!save) throw std::runtime_error("The save file could not be read.");
    // Later stages read currentSave again and not this local, because the cloud offer can put
    // another save in its place.
    Aerivale::GameSave::SetCurrent(save);
    // Under the developer switch every memory of the table counts as owned, found and seen.
    if (Aerivale::GameSave::unlockAllMemories) {
      Aerivale::GameSave::completeMemoryList = Aerivale::GameSave::GetCompleteMemoryList();
      for (auto& memory : Aerivale::GameSave::completeMemoryList) memory->newTag = false;
    }
    save->SetAllData();

    PreloadGameObjects();
    PreloadCharacterSprites();
    PreloadMemoryIcons();
    PreloadBGM();
    PreloadCGImages();
    PreloadMemoryPhotos();
    PreloadReviewTutorial();
  } catch (const std::exception& failure) {
    factory.Reset();
    ErrorPath(failure.what());
    co_return;
  }

  try {
    co_await PreloadSFX();
    // No loader means no language tables, and that does not count as a failure.
    if (auto* loader = languageLoader.Get()) {
      loader->LoadLanguage(currentLanguage, factory);
      loader->LoadTutorial(currentLanguage, factory);
    }
  } catch (const std::exception& failure) {
    factory.Reset();
    ErrorPath(failure.what());
    co_return;
  }

  auto& settings = platform::SettingsStore::Instance();
  // A setting that was never stored counts as on. Any stored value other than "y" gives volume 0.
  ChangeBGMVolume(settings.GetString("BGM_ON", "y") == "y" ? 0.5f : 0);
  ChangeSEVolume(settings.GetString("SFX_ON", "y") == "y" ? 0.5f : 0);
  TryCancelTravelNotification();

  if (forChina) {
    // A fade of length 0 does not block the input itself, so the callback does it, before this
    // call returns. The timed fade-out at the end of the routine releases it.
    ScreenFadeInColor(colorToFade, 0, [this] { BlockInput(); }, false);
    // Only a save without any tutorial checkpoint gets the offer, so a player with progress is not
    // asked to replace it.
    auto save = Aerivale::GameSave::currentSave;
    if (save && save->tutorialCheckpoints.empty()) co_await OfferCloudSave();
  }

  // A new player (also one whose restored island has no progress yet) is offered the voice
  // packs; the start-up goes on once they are done.
  if (auto save = Aerivale::GameSave::currentSave;
      save && save->tutorialCheckpoints.empty() && predownloadCV) {
    // Shared and not a plain local, because the button keeps its listener after this routine has
    // ended, and a later press must still find the flag.
    auto settled = std::make_shared<bool>(false);
    predownloadCV->SetActive(true);
    if (auto* finish = predownloadCVENDButton.Get()) {
      finish->onClick.RemoveAllListeners();
      finish->onClick.Add(*this, [this, settled] {
        if (predownloadCV) predownloadCV->SetActive(false);
        *settled = true;
      });
    }
    // Fills the rows and wires their buttons, so it has to run before the wait; the rows refresh
    // themselves from then on.
    UpdateCVState();
    // The second condition ends the wait if the panel is destroyed before the button is pressed.
    co_await engine::Until([this, settled] { return *settled || !predownloadCV; });
  }

  loadCompleted = true;
  // The home scene can go away during any of these waits, so HomeLink::current is tested again
  // after each one. With no home scene the routine goes straight on to the fade.
  co_await engine::Until([] { return !HomeLink::current || HomeLink::current->TiltReady(); });
  if (HomeLink::current) {
    // The same flag that LoadSceneAsync waits for.
    co_await engine::Until([this] { return sceneInitialized; });
    if (HomeLink::current) HomeLink::current->PlayStartEffects();
    PlayAudio("LightCircle");
    if (GuidanceLink::current) GuidanceLink::current->PreTrigger();
  }
  ScreenFadeOutColor(
      colorToFade, 1,
      [] {
        engine::Log::Infof("The island is ready after {:.2f} s of processor time.",
                           engine::Clocks::ProcessCpuSeconds());
        if (!HomeLink::current) return;
        auto* guidance = GuidanceLink::current;
        // The three are tried in this order and the first that returns true stops the chain: when
        // Trigger starts something, TriggerByPurchase is not called. The return from travel is
        // looked at only if none of them started.
        const bool started = guidance && (guidance->RestoreDarkMemoryTutorial() || guidance->Trigger() ||
                                          guidance->TriggerByPurchase());
        if (!started && HomeLink::current) HomeLink::current->CheckReturnOfTravel();
      },
      true);
}

// Waits twice: first for the cloud's answer, then for the player's choice. StartToLoad awaits it,
// so the start-up stands still until both are settled, or goes on at once if there is no cloud
// manager, no save or no panel.
engine::Routine GlobalManager::OfferCloudSave() {
  auto* cloud = Aerivale::CloudSaveManager::Instance();
  if (!cloud) co_return;
  struct Offer {
    bool answered = false;
    std::shared_ptr<Aerivale::GameSave> save;
    bool settled = false;
  };
  auto offer = std::make_shared<Offer>();
  cloud->RetrieveSaveQuiet([offer](std::shared_ptr<Aerivale::GameSave> save) {
    // The first answer counts. A repeated call must not swap the save while the panel is offering
    // it.
    if (offer->answered) return;
    offer->answered = true;
    offer->save = std::move(save);
  });
  co_await engine::Until([offer] { return offer->answered; });
  if (!offer->save || !startupCloudSave) co_return;

  // The listeners stay on the buttons after this routine has ended, so they hold the panel weakly
  // and the offer by shared ownership.
  engine::Weak<engine::Object> panel = startupCloudSave;
  auto settle = [panel, offer] {
    if (panel) panel->SetActive(false);
    offer->settled = true;
  };
  if (auto* yes = startupCloudSaveYes.Get()) {
    yes->onClick.RemoveAllListeners();
    yes->onClick.Add(*this, [offer, settle] {
      // The restored save is made current, applied and written before settle runs, because settle
      // lets StartToLoad go on, and that reads currentSave next.
      Aerivale::GameSave::SetCurrent(offer->save);
      offer->save->SetAllData();
      Aerivale::GameSave::Save(*offer->save);
      settle();
    });
  }
  if (auto* no = startupCloudSaveNo.Get()) {
    no->onClick.RemoveAllListeners();
    // Declining leaves the save loaded from disk current and writes nothing.
    no->onClick.Add(*this, settle);
  }
  startupCloudSave->SetActive(true);
  co_await engine::Until([offer] { return offer->settled; });
}

// ---- the preloads --------------------------------------------------------------------------------

void GlobalManager::PreloadGameObjects() {
  // Without the pool manager or a prefab the pool concerned is skipped, and the start-up goes on.
  auto* pools = Tavrin::ObjectPoolManager::Instance();
  if (pools && memorySeedPrefab)
    pools->CreateObjectPool("Memory Seeds", &GetTransform(), memorySeedPrefab, 250, true, true);
  if (pools && dandelionPrefab)
    pools->CreateObjectPool("UI Dandelions", &GetTransform(), dandelionPrefab, 10, true, true);
}

void GlobalManager::PreloadCharacterSprites() { characterBundle = OpenPlatformPackage("sprites/characters"); }

void GlobalManager::PreloadMemoryIcons() {
  engine::Log::Info(GetPlatformName());
  auto package = OpenPlatformPackage("sprites/memoryphotosml");
  // Emptied before the package is tested, so a package that does not open leaves no icons from an
  // earlier run behind.
  preloadedMemoryIcons.clear();
  if (!package) return;
  for (const char* atlas : {"MemoryPhotoSML_to_100", "MemoryPhotoSML_to_215", "MemoryPhotoSML_to_600",
                            "MemoryPhotoSML_to_686", "MemoryPhotoSML_to_829"}) {
    for (const auto& sprite : package->Sprites()) {
      // An atlas's pages are its name with the page number: "MemoryPhotoSML_to_100_0.png".
      const std::string page = sprite.texture.substr(sprite.texture.rfind('/') + 1);
      // The added "_" keeps an atlas from matching a longer name: "MemoryPhotoSML_to_100" alone
      // would also fit a page called "MemoryPhotoSML_to_1000_0.png". For a texture path without a
      // slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is the page name.
      if (page.rfind(std::string(atlas) + "_", 0) != 0) continue;
      // emplace keeps the first entry and reports false for a second of the same name. The
      // exception is caught in StartToLoad and ends in the error dialog.
      if (!preloadedMemoryIcons.emplace(sprite.name, engine::AssetCache::SpriteOf(sprite)).second)
        throw std::runtime_error("The memory icon " + sprite.name + " is in the atlases twice.");
    }
  }
  StartRoutine(UnloadBundle(2, package));
}

void GlobalManager::PreloadBGM() { preloadedBGM.clear(); }
void GlobalManager::PreloadCGImages() { preloadedCGImages.clear(); }
void GlobalManager::PreloadMemoryPhotos() {
  memoryPhotoBundle = OpenPlatformPackage("sprites/memoryphotos");
  // A photo is decoded when it is shown and let go with the last view of it.
  Aerivale::MemoryData::photoSource = [package = memoryPhotoBundle](std::string_view name) {
    // The lambda holds its own reference to the package, which therefore stays alive as long as
    // this source is installed. If the package did not open, each request gets a null picture.
    return package ? engine::AssetCache::LoadUncachedSprite(*package, name) : nullptr;
  };
}

void GlobalManager::PreloadReviewTutorial() {
  engine::Log::Info(GetPlatformName());
  auto package = OpenPlatformPackage("sprites/reviewtutorial");
  preloadedReviewTutorial.clear();
  if (!package) return;
  for (const auto& sprite : package->Sprites()) {
    if (!preloadedReviewTutorial.emplace(sprite.name, engine::AssetCache::SpriteOf(sprite)).second)
      throw std::runtime_error("The tutorial picture " + sprite.name + " is in its package twice.");
  }
  StartRoutine(UnloadBundle(2, package));
}

// The package is taken by value, so this routine keeps it alive through the delay after the
// preload that opened it has returned.
engine::Routine GlobalManager::UnloadBundle(float delay, std::shared_ptr<engine::AssetPackage> package) {
  co_await engine::Seconds(delay);
  // The pictures taken from it hold their own textures.
  if (!package) co_return;
  engine::Assets::Instance().Unmount(package->Name());
  package->Unload();
}

// ---- the error path ------------------------------------------------------------------------------

void GlobalManager::ErrorPath(const std::string& failure) {
  engine::Log::Error(failure);
  // Failures add up, one to a line, and SendErrorReport mails them all.
  errorReport += failure + "\n";
  // The dialog waits for the end of the fade, when the cover is clear and the input is released;
  // opened earlier, it would sit behind the blockers.
  ScreenFadeOutColor(colorToFade, 1, [this] { ShowErrorDialog(); }, true);
}

void GlobalManager::ShowErrorDialog() {
  // The dialog belongs to the home scene. Without that scene the failure stays in the log and in
  // errorReport.
  if (!HomeLink::current) return;
  auto& dialog = HomeLink::current->SharedDialog();
  // With no mail address configured, the button gets neither a caption nor an action, and the
  // dialog only informs.
  const bool canMail = !Configuration().makerMail.empty();
  dialog.SetCloseButton(true);
  dialog.SetButtonName(canMail ? LocalizationManager::GetValue("SendReportThroughEmail") : "", "");
  dialog.SetConfirmation("", nullptr, LocalizationManager::GetValue("SomeShitHappened"),
                         canMail ? engine::Action([this] { SendErrorReport(); }) : engine::Action(), nullptr);
  dialog.OpenWindow();
}

void GlobalManager::SendErrorReport() const {
  const std::string& mail = Configuration().makerMail;
  if (mail.empty()) return;
  // Subject and body are encoded separately, before they are joined, so that a "&" or a line break
  // in a failure text is not read as part of the link's own syntax.
  platform::OpenAddress("mailto:" + mail +
                        "?subject=" + EncodeForMail("Error Report from " + platform::DeviceModel()) +
                        "&body=" + EncodeForMail(errorReport));
}
