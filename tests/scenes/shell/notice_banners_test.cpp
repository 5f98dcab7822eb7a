// The notice banners as the shell builds them, over stand-ins for the home screen's corner
// controls: both banners in English and Chinese at 16:9, 4:3 and 21:9, with their texts whole,
// clear of the corners and of each other; and the medal flying into the achievement button.
#include "scenes/shell/notice_banners.h"

#include "app/notices/achievement_button_host.h"
#include "app/notices/notification_controller.h"
#include "data/csv/csv_factory.h"
#include "engine/assets/assets.h"
#include "engine/core/format.h"
#include "engine/text/font.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "scenes/kit/theme.h"
#include "support/canvas_harness.h"

#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

using Aerivale::Notification;
using Aerivale::NotificationController;

// The shipped text table of a language, key to text.
std::map<std::string, std::string> Texts(const std::string& language) {
  std::ifstream in(std::string(AERIVALE_TEST_DATA) + "/../../content/text/TEXT_" + language + ".csv");
  std::stringstream text;
  text << in.rdbuf();
  Tabra::CSVFactory factory;
  factory.ReadCSV(text.str());
  factory.DefineField("key", Tabra::CSVFieldInfo::CSVDataType::String);
  factory.DefineField("value", Tabra::CSVFieldInfo::CSVDataType::String);
  std::map<std::string, std::string> texts;
  for (int row = 0; row < factory.ColumnCount(); ++row) {
    std::string key, value;
    factory.GetString("key", row, key);
    factory.GetString("value", row, value);
    texts[key] = value;
  }
  return texts;
}

// The home screen's achievement button as the notices see it.
class StandInHome : public Aerivale::AchievementButtonHost {
 public:
  engine::Object* button = nullptr;
  int dots = 0;
  glm::vec3 AchievementButtonPosition() const override {
    auto corners = button->transform.WorldCorners();
    return (corners[0] + corners[2]) / 2.0f;
  }
  void ShowDotIfYes() override { ++dots; }
};

class NoticeBannersTest : public testing_support::CanvasHarness {
 protected:
  explicit NoticeBannersTest(int width = 1280, int height = 720) : CanvasHarness(width, height) {
    for (const char* package : {"ui", "fonts"}) engine::Assets::Instance().Mount(package);
    BuildCorners();
    controller = &scenes::BuildNoticeBanners(scenes::Node(canvasObject()));
    Step();
  }
  ~NoticeBannersTest() override { Aerivale::AchievementButtonHost::Unregister(&home); }

  // The home screen's corners as its look places them: the dandelion counter on the left, the
  // log, achievement and settings buttons on the right.
  void BuildCorners() {
    using scenes::Metrics;
    scenes::Node canvas(canvasObject());
    canvas.Child("Counter", [&](scenes::Node counter) {
      counter.Pin({0, 1}, 232, Metrics::iconButton, {Metrics::margin, -Metrics::margin})
          .Picture("button-secondary");
      counter.Child("Icon", [](scenes::Node n) {
        n.Pin({0, 0.5f}, Metrics::iconButton, Metrics::iconButton).Picture("icon-dandelion");
      });
      corners.push_back(&counter.Object());
    });
    for (int i = 0; i < 3; ++i) {
      canvas.Child("Corner Button", [&](scenes::Node button) {
        button
            .Pin({1, 1}, Metrics::iconButton, Metrics::iconButton,
                 {-Metrics::margin - i * (Metrics::iconButton + Metrics::gap), -Metrics::margin})
            .Picture("button-icon");
        corners.push_back(&button.Object());
      });
    }
    home.button = corners[2];  // the middle one of the three
  }

  engine::Rect ScreenRect(const engine::Object& widget) {
    canvas().UpdateLayout();
    return canvas().ScreenRect(widget.transform);
  }
  static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }
  bool OnScreen(const engine::Rect& r) {
    // A pixel's worth of rounding at the screen's edge is not off the screen.
    glm::vec2 screen = display().Size();
    return r.x >= -1 && r.y >= -1 && r.x + r.width <= screen.x + 1 && r.y + r.height <= screen.y + 1;
  }
  NotificationController* controller = nullptr;
  std::vector<engine::Object*> corners;
  StandInHome home;
};

TEST_F(NoticeBannersTest, TheMedalFliesIntoTheAchievementButton) {
  Aerivale::AchievementButtonHost::Register(&home);
  controller->AddAchievementNotification(
      Notification("Achievement Done!", "Well Travelled - Journeys made: 5", 3));
  RunFor(0.5 + 1.0 + 0.5);  // in, grown, halfway there
  Screenshot("notices-medal-flying");
  RunFor(0.6);
  glm::vec3 at = controller->achievementIcon->GetTransform().Position();
  EXPECT_NEAR(at.x, home.AchievementButtonPosition().x, 0.01f);
  EXPECT_NEAR(at.y, home.AchievementButtonPosition().y, 0.01f);
  EXPECT_EQ(home.dots, 1);
}

TEST_F(NoticeBannersTest, TapsGoThroughABanner) {
  // A button under where the achievement banner rests, built before the banners as the home
  // screen's canvas would be.
  engine::Object* under = nullptr;
  {
    engine::World::Build build;
    scenes::Node(canvasObject()).Child("Under", [&](scenes::Node n) {
      n.Fill().Flat(scenes::Palette::white).Button();
      under = &n.Object();
    });
    under->SetSiblingIndex(0);
  }
  int clicks = 0;
  under->Get<engine::Button>()->onClick.Add(*under->Get<engine::Button>(), [&] { ++clicks; });
  controller->AddAchievementNotification(Notification("Achievement Done!", "medal", 3));
  RunFor(0.6);
  Tap(ScreenRect(*controller->achievementNotification).Center());
  EXPECT_EQ(clicks, 1);
}

using testing_support::ScreenShape;

class NoticeShapeTest : public NoticeBannersTest, public testing::WithParamInterface<ScreenShape> {
 protected:
  NoticeShapeTest() : NoticeBannersTest(GetParam().width, GetParam().height) {}
};

INSTANTIATE_TEST_SUITE_P(Screens, NoticeShapeTest, testing_support::ScreenShapes(),
                         testing_support::ScreenShapeName);

// Both banners at rest, each language's longest achievement stage and the journey's notice.
TEST_P(NoticeShapeTest, BothBannersShowWholeClearOfTheCorners) {
  for (const char* language : {"ENG", "SC"}) {
    auto texts = Texts(language);
    ASSERT_TRUE(texts.count("Back_Desc")) << language;
    std::string stage = engine::FormatOrPattern(texts.at("Achievement_04_Stage"), 600);
    // Longer than the game shows it, so that both banners rest together once the medal has grown.
    controller->AddNotification(Notification("TravelBack", texts.at("Back_Desc"), 2));
    controller->AddAchievementNotification(Notification("Achievement Done!", stage, 3));
    RunFor(0.5 + 1.2);  // both in and the medal grown
    std::string shot = std::string("notices-") + language + "-" + GetParam().name;
    Screenshot(shot);

    SCOPED_TRACE(shot);
    auto general = ScreenRect(*controller->notification);
    auto achievement = ScreenRect(*controller->achievementNotification);
    EXPECT_TRUE(OnScreen(general));
    EXPECT_TRUE(OnScreen(achievement));
    EXPECT_FALSE(Overlap(general, achievement));
    for (auto* corner : corners) {
      EXPECT_FALSE(Overlap(general, ScreenRect(*corner))) << corner->name;
      EXPECT_FALSE(Overlap(achievement, ScreenRect(*corner))) << corner->name;
    }
    for (auto* label : {controller->content.Get(), controller->achievementContent.Get()}) {
      EXPECT_TRUE(label->CurrentLayout().fits) << label->text;
      EXPECT_EQ(testing_support::MissingGlyphs(*label), 0) << label->text;
    }
    RunFor(4);  // both gone
    EXPECT_FALSE(controller->notification->ActiveSelf());
    EXPECT_FALSE(controller->achievementNotification->ActiveSelf());
  }
}

}  // namespace
