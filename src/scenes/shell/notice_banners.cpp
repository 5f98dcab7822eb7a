#include "scenes/shell/notice_banners.h"

#include "app/notices/notification_controller.h"
#include "engine/scene/world.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/image.h"
#include "scenes/kit/theme.h"

namespace scenes {
namespace {

// The pill inside the banner picture, whose shadow reaches past it: left, bottom, right, top.
constexpr glm::vec4 kPill{NoticeMetrics::shadow, 23, NoticeMetrics::shadow, 17};
// The paper's centre lies this far above the picture's, the lip and the shadow being below it.
constexpr float kPillRaise = 3;
// Each banner is a clear strip from the screen's side with the pill inside at the screen margin,
// so that one strip width beside its resting place the banner is wholly off the screen.
constexpr float kInset = Metrics::margin - NoticeMetrics::shadow;
// The badge's centre lies a little further in than the centre of the pill's round end, so that
// the medal's ring keeps clear of the pill's edge; the text takes the rest of the pill.
constexpr float kBadgeCentre = kPill.x + (NoticeMetrics::height - kPill.y - kPill.w) / 2 + 8;
constexpr float kTextLeft = kBadgeCentre + NoticeMetrics::medal / 2 + Metrics::gap;
constexpr glm::vec4 kText{kTextLeft, kPill.y + 8, kPill.z + Metrics::gap + 8, kPill.w + 8};

// Anchored at the centre of its left side, `size` across, centred on the badge's place.
void Badge(const Node& n, float size) { n.Pin({0, 0.5f}, size, size, {kBadgeCentre - size / 2, kPillRaise}); }

// A notice only tells: taps go through its banner to whatever lies behind.
void PassTaps(engine::Object& object) {
  if (auto* graphic = object.Get<engine::Graphic>()) graphic->raycastTarget = false;
  for (const auto& child : object.Children()) PassTaps(*child);
}

}  // namespace

Aerivale::NotificationController& BuildNoticeBanners(const Node& canvas) {
  engine::World::Build build;  // the controller checks its references once everything stands
  Node layer = canvas.Child("Notices").Fill();
  auto& controller = layer.Add<Aerivale::NotificationController>();

  layer.Child("General Notice", [&](Node banner) {
    banner.Pin({0, 1}, kInset + NoticeMetrics::generalWidth, NoticeMetrics::height,
               {0, -NoticeMetrics::generalTop});
    controller.notification = &banner.Object();
    banner.Child("Plate", [&](Node plate) {
      plate.Fill({kInset, 0, 0, 0}).Picture("banner");
      plate.Child("Spark", [](Node n) {
        Badge(n, NoticeMetrics::badge);
        n.Picture("icon-notice");
      });
      plate.Child("Text",
                  [&](Node n) { n.Fill(kText).Label(Looks::Notice(), &controller.content).Fit(Type::note); });
    });
  });

  layer.Child("Achievement Notice", [&](Node banner) {
    banner.Pin({1, 1}, kInset + NoticeMetrics::achievementWidth, NoticeMetrics::height,
               {0, -NoticeMetrics::achievementTop});
    controller.achievementNotification = &banner.Object();
    banner.Child("Plate", [&](Node plate) {
      plate.Fill({0, 0, kInset, 0}).Picture("banner");
      plate.Child("Text", [&](Node n) {
        n.Fill(kText).Label(Looks::Notice(), &controller.achievementContent).Fit(Type::note);
      });
      // Last, so that it flies over everything on its way to the button.
      plate.Child("Medal", [&](Node n) {
        Badge(n, NoticeMetrics::medal);
        n.Picture("icon-achievement", &controller.achievementIcon);
        controller.achievementIcon->preserveAspect = true;
      });
    });
  });
  PassTaps(layer.Object());
  return controller;
}

}  // namespace scenes
