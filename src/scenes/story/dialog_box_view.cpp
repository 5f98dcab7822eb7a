#include "scenes/story/dialog_box_view.h"

#include "engine/assets/asset_cache.h"
#include "engine/audio/audio_source.h"
#include "engine/dialogue/say_box.h"
#include "engine/dialogue/typewriter.h"
#include "engine/dialogue/typewriter_text.h"
#include "engine/text/font.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "scenes/kit/theme.h"
#include "story/dialog_control.h"

namespace scenes {
namespace {

// Over the home scene's windows, under the shell's notices and loading display.
constexpr int kDialogueCanvasOrder = 800;
constexpr int kFocusSlots = 2;
// The typing sound, and how many letters (spaces aside) each of its ticks stands for.
constexpr const char* kTypingSound = "Typing";
constexpr int kLettersPerTick = 4;

using M = DialogueMetrics;

// A fixed size whose centre sits `x` from the screen's centre and `y` above its bottom.
const Node& FromBottom(const Node& node, float width, float height, float x, float y) {
  return node.Pin({0.5f, 0}, width, height, {x, y - height / 2});
}

void Portrait(const Node& box, const char* name, float x, DialogControl& player) {
  box.Child(name, [&](Node slot) {
    FromBottom(slot, M::portrait, M::portrait, x, M::portraitMiddle);
    auto& image = slot.Add<engine::Image>();
    image.preserveAspect = true;
    image.raycastTarget = false;
    image.color = engine::Color{1, 1, 1, 0};
    player.characterPortraits.emplace_back(&image);
  });
}

// The tag and its name are one object, so that the player shows and hides them together.
void NameTag(const Node& box, const char* name, float x, engine::Weak<engine::Text>* out) {
  box.Child(name, [&](Node tag) {
    FromBottom(tag, M::tagWidth, M::tagHeight, x, M::tagMiddle)
        .Picture("name-tag")
        .Label({Kit::Bold(), Type::label, Palette::onPrimary}, out)
        .Fit(Type::note)
        .Hidden();
  });
}

}  // namespace

DialogControl& BuildDialogBox(engine::Object& root, MainUI& hub) {
  (void)hub;  // the hub reaches the player through its instance
  return BuildDialogBox(root);
}

DialogControl& BuildDialogBox(engine::Object& root) {
  auto& canvasObject = root.AddChild("Dialogue Canvas");
  canvasObject.Add<engine::Canvas>().sortOrder = kDialogueCanvasOrder;
  Node canvas(canvasObject);

  Node stage = canvas.Child("Dialogue").Fill();
  auto& player = stage.Add<DialogControl>();
  player.sizeCap = Type::dialogue;

  stage.Child("CG", [&](Node cg) {
    cg.Fill().Flat(Palette::paper, &player.CGImage).Hidden();
    player.CGImage->preserveAspect = true;
  });
  // Keeps a tap meant for the tutorial's line from reaching what lies behind it.
  stage.Child("Double Dialog Block", [&](Node block) {
    block.Fill().Flat(engine::Color::Clear(), &player.doubleDialogBlock).Hidden();
  });

  Node box = stage.Child("Say Box").Fill();
  box.Add<engine::Image>().color = engine::Color::Clear();  // a tap anywhere goes on
  auto& group = box.Add<engine::CanvasGroup>();
  auto& typewriter = box.Add<engine::Typewriter>();
  typewriter.charactersPerSecond = Motion::typing;
  auto& say = box.Add<engine::SayBox>();
  auto& input = box.Add<engine::SayBoxInput>();
  input.writer = &typewriter;

  box.Child("Focus Items", [&](Node row) {
    FromBottom(row, kFocusSlots * M::focus + Metrics::gap, M::focus, 0, M::focusMiddle).Row(Metrics::gap);
    for (int i = 0; i < kFocusSlots; ++i) {
      row.Child("Focus Item", [&](Node item) {
        item.Prefer(M::focus, M::focus).Picture("slot-paper");
        item.Child("Picture", [&](Node picture) {
          picture.Fill({16, 16, 16, 16});
          auto& image = picture.Add<engine::Image>();
          image.preserveAspect = true;
          player.focusItems.emplace_back(&image);
        });
        item.Hidden();
        player.focusItemObjs.emplace_back(&item.Object());
      });
    }
  });

  box.Child("Panel", [&](Node panel) {
    FromBottom(panel, M::panelWidth, M::panelHeight, M::panelCentre, M::panelBottom + M::panelHeight / 2)
        .Picture("panel");
  });
  Portrait(box, "Portrait Left", M::portraitCentre, player);
  Portrait(box, "Portrait Right", 2 * M::panelCentre - M::portraitCentre, player);
  NameTag(box, "Name Left", M::tagCentre, &player.characterNameLeft);
  NameTag(box, "Name Right", 2 * M::panelCentre - M::tagCentre, &player.characterNameRight);

  engine::TypewriterText* storyText = nullptr;
  box.Child("Story Text", [&](Node n) {
    n.Pin({0.5f, 0}, M::textWidth, M::textHeight, {M::textLeft + M::textWidth / 2, M::textBottom});
    n.Add<engine::CanvasGroup>();
    auto& text = n.Add<engine::TypewriterText>();
    text.font = Kit::Medium();
    text.fontSize = Type::dialogue;
    text.minSize = Type::note;
    // The theme gives the line in ems of the type size; the text counts in the face's own
    // lines, which are shorter.
    if (text.font) text.lineSpacing = M::lineSpacing / text.font->Primary().LineHeight();
    text.color = Palette::ink;
    text.verticalAlignment = engine::VerticalAlign::Middle;
    text.raycastTarget = false;
    storyText = &text;
  });
  box.Child("Continue Mark", [&](Node mark) {
    FromBottom(mark, M::mark, M::mark, M::markCentre, M::markMiddle).Picture("icon-next").Hidden();
    say.continueMark = &mark.Object();
  });
  box.Child("Skip", [&](Node skip) {
    skip.Pin({1, 1}, M::skipWidth, Metrics::buttonHeight, {-Metrics::margin, -Metrics::margin})
        .Picture("button-secondary")
        .Button(&player.interruptButton);
    skip.Child("Caption", [&](Node n) { n.Fill().Label(Looks::Caption(), nullptr, "»"); });
    skip.Hidden();
  });

  // The voices play on the player's own source: the box stops its voice-over at every line.
  auto& voice = stage.Add<engine::AudioSource>();
  // The writer's typing sound, a tick every few letters at the effects' volume (the player keeps
  // it there); a line that is sung has its voice instead. The clip is read at the first tick.
  auto& typing = stage.Child("Typing").Add<engine::AudioSource>();
  typewriter.charactersPerSound = kLettersPerTick;
  typewriter.onType = [typing = engine::Weak<engine::AudioSource>(&typing),
                       voice = engine::Weak<engine::AudioSource>(&voice), tried = false]() mutable {
    if (!typing || (voice && voice->IsPlaying())) return;
    if (!typing->Clip()) {
      if (tried) return;
      tried = true;
      typing->SetClip(engine::AssetCache::LoadClip(kTypingSound));
    }
    typing->PlayOneShot(typing->Clip());
  };
  typewriter.target = storyText;
  say.writer = &typewriter;
  say.storyText = storyText;
  say.group = &group;
  box.Object().SetActive(false);

  player.writer = &typewriter;
  player.dialogInput = &input;
  player.sayDialog = &say;
  player.cvPlayer = &voice;
  player.audio = &typing;
  player.interruptButton->onClick.AddInScene(player, [&player] { player.Interrupt(); });
  return player;
}

}  // namespace scenes
