#include "scenes/shell/shell_view.h"

#include "app/downloads/aliyun_open_services_manager.h"
#include "app/downloads/iap_manager.h"
#include "app/publisher/zendo_sdk_interface.h"
#include "app/shell/global_manager.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/animation/tween.h"
#include "engine/assets/asset_cache.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/text.h"
#include "framework/assets/asset_package_manager.h"
#include "framework/input/universal_event_system.h"
#include "framework/pools/object_pool_manager.h"
#include "home/accelerometer_control.h"
#include "platform/net/http.h"
#include "rhythm/songs/global_music_downloader.h"
#include "scenes/kit/builder.h"
#include "scenes/kit/effects.h"
#include "scenes/kit/theme.h"
#include "scenes/memories/memory_seed_view.h"
#include "scenes/shell/cloud_save_view.h"
#include "scenes/shell/developer_console_view.h"
#include "scenes/shell/notice_banners.h"
#include "scenes/shell/rewarded_videos_view.h"
#include "scenes/shell/voice_pack_panel_view.h"
#include "ui/controls/edition_switches.h"
#include "ui/localisation/language_loader.h"
#include "ui/localisation/localization_manager.h"
#include "ui/localisation/localized_text.h"
#include "ui/windows/ui_window.h"

namespace scenes {

const ShippedLanguage kShippedLanguages[3] = {
    {"ENG", "English"},
    {"SC", "简体中文"},
    {"TC", "繁體中文"},
};

namespace {

// The canvases of the shell lie above every scene's interface; the cover's canvas above all.
constexpr int kDialogCanvasOrder = 900;
constexpr int kGlobalCanvasOrder = 1000;

// The health notice the China edition shows at start, in the form the edition requires, and in
// two lines under the loading display.
constexpr const char* kHealthNotice =
    "抵制不良游戏，拒绝盗版游戏。\n注意自我保护，谨防受骗上当。\n适度游戏益脑，沉迷游戏伤身。\n合理安排时间，"
    "享受健康生活。";
constexpr const char* kHealthNoticeTwoLines =
    "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。\n适度游戏益脑，沉迷游戏伤身。合理安排时间，享受"
    "健康生活。";

TextLook Look(float size, engine::Color color, bool bold = false) {
  return {bold ? Kit::Bold() : Kit::Medium(), size, color, engine::HorizontalAlign::Centre, true};
}

// A text bound to a localisation key, refreshed whenever the language's table loads.
void Localized(const Node& node, const char* key) {
  auto& bound = node.Add<LocalizedText>();
  bound.key = key;
}

Node Canvas(engine::Object& root, const char* name, int order) {
  auto& object = root.AddChild(name);
  auto& canvas = object.Add<engine::Canvas>();
  canvas.sortOrder = order;
  return Node(object);
}

void BuildSplash(GlobalManager& manager, const Node& canvas) {
  Node splash = canvas.Child("Splash").Fill();
  manager.splashScreen = &splash.Object();
  splash.Flat(Palette::paper, &manager.splashPicture);
  splash.Child("Game Logo", [&](Node logo) {
    logo.Centre(1000, 560).Group(&manager.gameLogo);
    logo.Child("Picture",
               [&](Node n) { n.Pin({0.5f, 0.62f}, 900, 420).Picture("logo-game", &manager.gameLogoImg); });
    logo.Child("Health Notice Under Logo", [&](Node n) {
      manager.healthCareUnderLogo = &n.Object();
      n.Pin({0.5f, 0.08f}, 1000, 60)
          .Label(Look(Type::note, Palette::quietInk), nullptr, "本游戏适合8岁以上的玩家进入");
    });
  });
  splash.Child("Publisher Logo", [&](Node logo) {
    logo.Centre(900, 420).Group(&manager.peloraLogo);
    logo.Child("Picture", [](Node n) { n.Fill().Picture("logo-studio"); });
  });
  splash.Child("Health Notice", [&](Node notice) {
    notice.Centre(1200, 520).Group(&manager.healthCare);
    notice.Child("Title", [](Node n) {
      n.Pin({0.5f, 1}, 1200, 90).Label(Look(Type::title, Palette::ink, true), nullptr, "健康游戏忠告");
    });
    notice.Child("Text", [](Node n) {
      n.Pin({0.5f, 0}, 1200, 380).Label(Look(Type::dialogue, Palette::ink), nullptr, kHealthNotice);
    });
  });
}

void BuildTitlePage(GlobalManager& manager, const Node& canvas) {
  Node title = canvas.Child("Title Page").Fill().Group(&manager.titleCanvasGroup);
  manager.titlePage = &title.Object();
  // The whole page is the button: a tap anywhere begins.
  title.Flat(engine::Color::Clear()).Button(&manager.titleButton);
  engine::Object* logo = nullptr;
  title.Child("Logo", [&logo](Node n) {
    n.Pin({0.5f, 0.72f}, 820, 390).Picture("logo-game");
    logo = &n.Object();
  });
  // The logo drifts with the device's tilt over the island, which drifts behind it.
  title.Child("Tilt").Add<AccelerometerUIControl>().movableContent = {logo};
  title.Child("Tap To Begin", [](Node pill) {
    pill.Pin({0.5f, 0.09f}, 620, Metrics::buttonHeight).Picture("button-secondary");
    pill.Child("Caption", [](Node n) {
      n.Fill().Label(Look(Type::button, Palette::ink, true));
      Localized(n, "Title_TapToBegin");
    });
    // A slow breath, so the page says it waits for a touch: 15% in 3 s, as the house's glows
    // breathe, so that the ink stays dark on its paper.
    auto& group = pill.Add<engine::CanvasGroup>();
    engine::Weak<engine::CanvasGroup> weak(&group);
    engine::Tweens::Value(group, 1, 0.85f, 1.5f,
                          [weak](float alpha) {
                            if (weak) weak->alpha = alpha;
                          })
        ->SetLoops(-1, engine::LoopKind::Yoyo)
        .SetEase(engine::Ease::InOutSine);
  });
}

void BuildLanguageChooser(GlobalManager& manager, const Node& canvas) {
  Node chooser = canvas.Child("Choose Language").Fill().Group(&manager.chooseLanguageCanvas);
  manager.chooseLanguage = &chooser.Object();
  // The island's own sky stands behind the choice: the island is not awake yet.
  HomeSky(chooser);
  chooser.Child("Veil", [](Node n) { n.Fill().Flat(engine::Color{1, 0.98f, 0.94f, 0.25f}); });
  chooser.Child("Frame", [&](Node frame) {
    frame.Centre(760, 560).Picture("panel").Column(Metrics::gap, Metrics::padding);
    frame.Child("Title", [](Node n) {
      n.Prefer(640, 80).Label(Look(Type::title, Palette::ink, true), nullptr, "Language · 语言");
    });
    for (const auto& language : kShippedLanguages) {
      frame.Child(language.code, [&](Node button) {
        engine::Weak<engine::Button> weak;
        button.Prefer(520, Metrics::buttonHeight).Picture("button-secondary").Button(&weak);
        button.Child("Caption", [&](Node n) {
          n.Fill().Label(Look(Type::button, Palette::ink, true), nullptr, language.name);
        });
        manager.languageButtons.emplace_back(weak, language.code);
      });
    }
  });
}

void BuildCover(GlobalManager& manager, const Node& canvas) {
  Node cover = canvas.Child("Full Screen Cover").Fill().Group(&manager.fullScreenCoverCG);
  cover.Flat(engine::Color::White(), &manager.fullScreenCover);
  manager.fullScreenCover->raycastTarget = false;
  manager.fullScreenCoverCG->blocksRaycasts = false;
  cover.Child("Load Icon", [&](Node n) {
    n.Pin({1, 0}, 220, 220, {-120, 90});
    auto& figure = n.Add<engine::SkeletonGraphic>();
    figure.skeleton.SetData(engine::AssetCache::LoadSkeleton("veyla"));
    if (auto* state = figure.State()) state->SetAnimation(0, "walk", true);
    figure.raycastTarget = false;
    manager.loadIcon = &figure;
    n.Hidden();
  });
  cover.Child("Load Text", [&](Node n) {
    n.Pin({1, 0}, 640, 70, {-300, 40})
        .Label(Look(Type::label, GlobalManager::normalLoadingTextColor), &manager.loadText);
    manager.loadText->alignment = engine::HorizontalAlign::Right;
    Localized(n, "GoingWorld");
    n.Hidden();
  });
  cover.Child("China Group", [&](Node group) {
    manager.chinaGroup = &group.Object();
    group.Pin({0.5f, 1}, 1000, 110, {0, -36}).Hidden();
    // The group goes with every loading display; what it holds is the China edition's.
    group.Child("Health Notice", [&](Node n) {
      n.Fill().Label(Look(Type::note, engine::Color::Black()), &manager.healthCareChina,
                     kHealthNoticeTwoLines);
      n.Add<DisableOtherThanChina>();
    });
  });
}

void BuildBlockers(GlobalManager& manager, const Node& canvas) {
  for (auto [name, out] :
       {std::pair{"UI Block", &manager.uiBlock}, std::pair{"Raycast Block", &manager.raycastBlock}}) {
    Node blocker = canvas.Child(name).Fill().Flat(engine::Color::Clear());
    *out = &blocker.Object();
    blocker.Hidden();
  }
}

void BuildLoadingWindow(GlobalManager& manager, const Node& canvas) {
  Node root = canvas.Child("Loading Window").Fill();
  auto& window = root.Add<UIWindow>();
  HouseWindowMotion(window);
  root.Group(&window.windowCanvasGroup);
  root.Child("Dimmer", [](Node n) { n.Fill().Flat(Palette::dimmer); });
  root.Child("Frame", [&](Node frame) {
    window.windowFrame = &frame.Centre(480, 300).Picture("panel").Rect();
    frame.Child("Figure", [](Node n) {
      n.Pin({0.5f, 0.62f}, 180, 180);
      auto& figure = n.Add<engine::SkeletonGraphic>();
      figure.skeleton.SetData(engine::AssetCache::LoadSkeleton("veyla"));
      if (auto* state = figure.State()) state->SetAnimation(0, "walk", true);
    });
    frame.Child("Text", [](Node n) {
      n.Pin({0.5f, 0.16f}, 420, 60).Label(Look(Type::label, Palette::ink));
      Localized(n, "Loading_Wait");
    });
  });
  manager.loadingWindow = &window;
}

void BuildClickParticle(GlobalManager& manager, engine::Object& root) {
  manager.mouseClickParticle = &AddBurst(root, "Click Particle",
                                         {.count = 7,
                                          .duration = 0.4f,
                                          .lifetime = {0.35f, 0.55f},
                                          .speed = {1.2f, 2.2f},
                                          .size = {0.08f, 0.16f},
                                          .colours = {{1, 0.97f, 0.86f, 0.95f}, {0.98f, 0.85f, 0.62f, 0.9f}},
                                          .radius = 0.05f,
                                          .inWorld = true,
                                          .sortingLayer = engine::Canvas::kSortingLayer + 1});
}

// A package asked for by address comes through the game's HTTP client.
std::shared_ptr<Tavrin::PackageRequest> DownloadPackage(const std::string& uri) {
  auto request = std::make_shared<Tavrin::PackageRequest>();
  std::weak_ptr<Tavrin::PackageRequest> weak = request;
  auto sent = platform::Http::Instance().Get(uri, nullptr, [weak](const platform::HttpResponse& response) {
    auto waiting = weak.lock();
    if (!waiting) return;
    if (response.Succeeded()) {
      waiting->bytes.assign(response.body.begin(), response.body.end());
    } else {
      waiting->error = response.error.empty() ? platform::HttpOutcomeName(response.outcome) : response.error;
    }
    waiting->done = true;
  });
  request->release = [sent] {
    if (sent && !sent->Finished()) sent->Cancel();
  };
  return request;
}

}  // namespace

GlobalManager& BuildShell(engine::Scene& scene) {
  auto& root = scene.AddRoot("Global Manager");
  auto& manager = root.Add<GlobalManager>();
  auto& config = GlobalManager::Configuration();
  manager.forChina = config.forChina;
  manager.chinaTest = config.chinaTest;
  manager.liteVersion = config.liteVersion;
  manager.unlockAllMemories = config.unlockAllMemories;
  manager.versionCode = manager.zendoVersionCode = AERIVALE_VERSION;
  manager.gameLogoNonChina = manager.gameLogoChina = "logo-game";

  // The kit's event system: the mouse and the keys both act at once, so a key pressed between two
  // taps costs neither tap; the developer console switches interface input off while it is shown.
  auto& events = root.AddChild("Event System");
  events.Add<Tavrin::UI::UniversalInputModule>().allowConcurrentModules = true;
  events.Add<Tavrin::UI::UniversalEventSystem>();
  root.Add<Tavrin::ObjectPoolManager>();
  // The bonsai loads the song headers through it when the shell has not loaded them yet.
  root.Add<Tavrin::AssetPackageManager>();
  Tavrin::AssetPackageManager::downloader = DownloadPackage;
  // The dandelion that flies to the counter; the pool parks its copies under the manager.
  engine::Weak<engine::Object> owner(&root);
  manager.dandelionPrefab = [owner]() -> Tavrin::PoolEntry {
    if (!owner) return {};
    auto& icon = owner->AddChild("UI Dandelion");
    icon.transform.MakeRect();
    icon.transform.SetSizeDelta({Metrics::flyingIcon, Metrics::flyingIcon});
    auto& image = icon.Add<engine::Image>();
    image.sprite = Kit::Picture("icon-dandelion");
    image.preserveAspect = true;
    image.raycastTarget = false;
    return icon;
  };
  // The memory tree's seeds, 250 of them, made once and lent to every visit of the tree.
  manager.memorySeedPrefab = MemorySeedTemplate(owner);
  // Both house faces fall back per character to every shipped script, so no language swaps a
  // text's face: a title or a button keeps its bold in every language.
  root.Add<LocalizationManager>();
  auto& loader = root.AddChild("Language Loader").Add<LanguageLoader>();
  manager.languageLoader = &loader;

  // A copy that comes with a reloaded home scene destroys itself at once: it loads nothing.
  const bool copy = GlobalManager::Instance() != nullptr;
  // Every data table, by name, from the tables package.
  if (auto tables = copy ? nullptr : engine::Assets::Instance().Package("tables"); tables) {
    for (const auto& name : tables->Names(engine::AssetType::Text)) {
      if (auto asset = tables->Load(name, engine::AssetType::Text))
        manager.tables[name] = std::string(asset->Text());
    }
  }

  auto& bgm = root.AddChild("BGM Player").Add<engine::AudioSource>();
  bgm.SetGroup(engine::AudioGroup::Music);
  bgm.SetLoop(true);
  manager.bgmPlayer = &bgm;
  manager.sePlayer = &root.AddChild("SE Player").Add<engine::AudioSource>();
  manager.audioLibrary = &root.AddChild("Audio Library");
  // The main theme is long: it decodes off the main thread and arrives a few frames later. The
  // dark one is decoded when it is first asked for (GlobalManager::FadeInDark).
  // A theme that fails (its error logged by the decoder) or is missing leaves the game silent.
  if (auto asset = copy ? nullptr : engine::Assets::Instance().Find("MainBGM", engine::AssetType::Sound)) {
    engine::Weak<GlobalManager> weak(&manager);
    // It keeps its stored bytes, so that its samples can go for a song and come back after it.
    engine::AudioClip::DecodeAsync(
        asset->bytes, "MainBGM", manager,
        [weak](std::shared_ptr<engine::AudioClip> clip) {
          if (!weak) return;
          weak.Get()->mainBGMFailed = !clip;
          if (!weak.Get()->mainBGM) weak.Get()->mainBGM = std::move(clip);
        },
        true);
  } else if (!copy) {
    engine::Log::Error("The main theme is missing from the packages: the game plays without music.");
    manager.mainBGMFailed = true;
  }
  BuildClickParticle(manager, root);
  BuildRewardedVideos(root);
  // The publisher's messages go to this object by its name.
  if (manager.forChina) root.AddChild("ZendoSDKInterface").Add<ZendoSDKInterface>();
  root.AddChild("Object Storage").Add<Aerivale::AliyunOpenServicesManager>();
  root.AddChild("Song Downloader").Add<GlobalMusicDownloader>();
  root.AddChild("Content Packs").Add<Aerivale::IAPManager>();

  Node dialog = Canvas(root, "Dialog Canvas", kDialogCanvasOrder);
  manager.dialogCanvas = &dialog.Object();
  BuildNoticeBanners(dialog);
  BuildLoadingWindow(manager, dialog);

  Node global = Canvas(root, "Global Canvas", kGlobalCanvasOrder);
  manager.globalCanvas = &global.Object();
  BuildTitlePage(manager, global);
  BuildCover(manager, global);
  BuildSplash(manager, global);
  BuildBlockers(manager, global);
  BuildStartupCloudSave(manager, global);
  BuildLanguageChooser(manager, global);
  // Above the cover and the blockers: the new player's voice offer and its download window.
  BuildVoicePackPanel(manager, global);
  // Its own root, kept across scenes like the manager; none unless the configuration asks.
  if (!copy) BuildDeveloperConsole(scene, config);
  if (manager.titleButton)
    manager.titleButton->onClick.AddInScene(manager, [&manager] { manager.LoginAndLoad(); });
  return manager;
}

}  // namespace scenes
