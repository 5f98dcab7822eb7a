/*
 * Builds the reward reveal as two overlapping parts under one GainItemWindow: a card for ordinary
 * gains, and a memory part in which seed, dandelion text and photo share the middle. Neither part
 * is hidden here, so the window has to choose what shows, through the objects and canvas groups
 * stored in its fields. ReceiveButton gives each part a button that calls OnReceive and adds it to
 * one list, the card's first and the memory's second. The sprites for each rarity are loaded last.
 */
#include "scenes/home/gain_item_window_view.h"

#include "engine/graphics/particle_system.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "home/gain_item_window.h"
#include "scenes/kit/effects.h"
#include "scenes/kit/theme.h"
#include "ui/localisation/localized_text.h"

namespace scenes {
namespace {

// A burst of sparks from the seed when it arrives; richer for the rarer kinds.
engine::ParticleSystem* SeedBurst(const Node& at, const char* name, int count, engine::Color from,
                                  engine::Color to) {
  // Only sets the burst up: nothing plays it here, and the window gets the pointer. The sorting
  // layer above the canvas keeps the seed's own pictures from covering the sparks.
  return &AddBurst(at.Object(), name,
                   {.count = count,
                    .lifetime = {0.6f, 1.2f},
                    .speed = {1.5f, 3.5f},
                    .size = {0.08f, 0.2f},
                    .colours = {from, to},
                    .inWorld = true,
                    .sortingLayer = engine::Canvas::kSortingLayer + 1});
}

void ReceiveButton(GainItemWindow& window, const Node& parent, glm::vec2 offset,
                   engine::Weak<engine::Text>* caption) {
  parent.Child("Receive", [&](Node button) {
    // A local weak pointer, since the window keeps these buttons in a list and not in a field
    // each. Button must fill it before the listener is attached and the copy is pushed.
    engine::Weak<engine::Button> weak;
    button.Pin({0.5f, 0}, 380, Metrics::buttonHeight, offset).Picture("button-primary").Button(&weak);
    button.Child("Caption", [&](Node n) { n.Fill().Label(Looks::CaptionOnPrimary(), caption); });
    weak->onClick.AddInScene(window, [&window] { window.OnReceive(); });
    window.receiveButtons.push_back(weak);
  });
}

}  // namespace

GainItemWindow& BuildGainItemWindow(const Node& canvas) {
  Node root = canvas.Child("Gain Item Window").Fill();
  auto& window = root.Add<GainItemWindow>();
  HouseWindowMotion(window);
  root.Group(&window.windowCanvasGroup);
  root.Child("Dimmer", [](Node n) { n.Fill().Flat(Palette::dimmer); });

  // Anything but a memory: a card with its picture, name and description.
  root.Child("Non Memory Receive", [&](Node card) {
    window.nonMemoryReceive = &card.Object();
    window.windowFrame = &card.Centre(860, 680).Picture("panel").Rect();
    card.Child("Title", [&](Node n) {
      n.Pin({0.5f, 1}, 760, 80, {0, -48}).Label(Looks::Title(), &window.receiveTitle);
    });
    // Measured from the card's foot, the picture covers about 304 to 524, and the title ends at
    // 680 - 48 - 80 = 552.
    card.Child("Picture", [&](Node n) {
      // Between the title and the name, clear of both.
      n.Pin({0.5f, 0.66f}, 220, 220).Add<engine::Image>().preserveAspect = true;
      window.receiveImage = n.Object().Get<engine::Image>();
    });
    // The name, then its description a line's breath below it, then the button.
    constexpr float kButtonBottom = 40, kGap = 12, kSubHeight = 86;
    // With a button of height H the description stands at 52 + H and ends at 138 + H, and the name
    // starts at 150 + H, so each gap is 12. Changing one of the constants moves what stands above
    // it.
    card.Child("Main", [&](Node n) {
      n.Pin({0.5f, 0}, 760, 64, {0, kButtonBottom + Metrics::buttonHeight + kSubHeight + 2 * kGap})
          .Label(Looks::Title(), &window.receiveTextMain)
          .Fit(Type::label);
    });
    card.Child("Sub", [&](Node n) {
      n.Pin({0.5f, 0}, 720, kSubHeight, {0, kButtonBottom + Metrics::buttonHeight + kGap})
          .Label(Looks::Body(), &window.receiveTextSub)
          .Fit(Type::note);
    });
    ReceiveButton(window, card, {0, kButtonBottom}, &window.receiveButtonText);
  });

  // A memory seed: its rarity's glow and frame with the small photo, then the photo itself.
  root.Child("Memory Receive", [&](Node memory) {
    window.memoryReceive = &memory.Object();
    memory.Fill();
    memory.Child("Card", [](Node n) { n.Centre(860, 640).Picture("panel"); });
    memory.Child("Seed", [&](Node seed) {
      // The seed and the dandelion text below lie on the same centre, each with a canvas group of
      // its own, so one can fade out while the other comes in.
      seed.Pin({0.5f, 0.5f}, 520, 520, {0, 40}).Group(&window.receiveMemoryGroup);
      seed.Child("Glow", [&](Node n) {
        n.Centre(520, 520).Add<engine::Image>();
        window.seedBG = n.Object().Get<engine::Image>();
      });
      seed.Child("Frame", [&](Node frame) {
        frame.Centre(320, 360).Add<engine::Image>();
        window.memoryFrame = frame.Object().Get<engine::Image>();
        frame.Child("Thumb", [&](Node n) {
          n.Pin({0.5f, 1}, 264, 148, {0, -76}).Add<engine::Image>().preserveAspect = true;
          window.memoryThumb = n.Object().Get<engine::Image>();
        });
        frame.Child("Id", [&](Node n) {
          n.Pin({0.5f, 0}, 260, 48, {0, 74}).Label(Looks::Caption(), &window.seedID);
        });
      });
      window.normalMemoryEffect =
          SeedBurst(seed, "Normal Effect", 18, {0.8f, 0.9f, 1, 0.9f}, {1, 1, 1, 0.8f});
      window.rareMemoryEffect =
          SeedBurst(seed, "Rare Effect", 28, {0.6f, 0.9f, 0.8f, 0.95f}, {1, 1, 1, 0.8f});
      window.superRareMemoryEffect =
          SeedBurst(seed, "Super Rare Effect", 40, {0.75f, 0.6f, 1, 0.95f}, {1, 0.95f, 1, 0.9f});
      window.SSRMemoryEffect =
          SeedBurst(seed, "SSR Effect", 64, {1, 0.85f, 0.45f, 1}, {1, 0.98f, 0.85f, 0.95f});
    });
    memory.Child("Turn Dandelion", [&](Node group) {
      group.Pin({0.5f, 0.5f}, 760, 300, {0, 40}).Group(&window.turnDandelionGroup);
      group.Child("Icon", [](Node n) { n.Pin({0.5f, 0.78f}, 120, 120).Picture("icon-dandelion"); });
      group.Child("Text", [&](Node n) {
        n.Pin({0.5f, 0.2f}, 760, 110).Label(Looks::Title(), &window.turnDandelionText).Fit(Type::label);
      });
    });
    // Built after the seed and so over it. A press on the photo closes the window directly,
    // without going through OnReceive.
    memory.Child("Photo", [&](Node n) {
      n.Centre(1120, 630).Add<engine::Image>().preserveAspect = true;
      window.photo = n.Object().Get<engine::Image>();
      n.Button(&window.showPhoto);
      window.showPhoto->onClick.AddInScene(window, [&window] { window.CloseWindow(); });
    });
    // The seed's button always reads "Receive": the layout gives it no caption of its own.
    engine::Weak<engine::Text> caption;
    // In a layout 1080 high the memory card's foot lies at (1080 - 640) / 2 = 220, so 260 keeps
    // the same margin of 40 as on the other card. Built last, or the photo, which reaches down to
    // 225, would cover the button.
    ReceiveButton(window, memory, {0, 260}, &caption);
    if (caption) caption->GetObject().Add<LocalizedText>().key = "Receive";
  });

  window.dandelionSprite = Kit::Picture("icon-dandelion");
  // The braced list must deduce a single pair type, so each field named here has to be of the same
  // type.
  for (auto [slot, name] : {std::pair{&window.normalMemoryFrame, "frame-memory-n"},
                            std::pair{&window.rareMemoryFrame, "frame-memory-r"},
                            std::pair{&window.superRareMemoryFrame, "frame-memory-sr"},
                            std::pair{&window.ssrMemoryFrame, "frame-memory-ssr"},
                            std::pair{&window.darkMemoryFrame, "frame-memory-dark"}})
    *slot = Kit::Picture(name);
  // The China edition's frames are the same cards: the edition has no pictures of its own here.
  window.normalMemoryFrameSC = window.normalMemoryFrame;
  // These copies have to follow the loop; before it the fields they read are not loaded yet.
  window.rareMemoryFrameSC = window.rareMemoryFrame;
  window.superRareMemoryFrameSC = window.superRareMemoryFrame;
  window.ssrMemoryFrameSC = window.ssrMemoryFrame;
  window.darkMemoryFrameSC = window.darkMemoryFrame;
  window.normalSeedBG = Kit::Picture("seed-bg-n");
  window.rareSeedBG = Kit::Picture("seed-bg-r");
  // Of the seed backgrounds only the rare one has a second picture.
  window.rareSeedBGSC = Kit::Picture("seed-bg-r-sc");
  window.superRareSeedBG = Kit::Picture("seed-bg-sr");
  window.ssrSeedBG = Kit::Picture("seed-bg-ssr");
  window.darkSeedBG = Kit::Picture("seed-bg-dark");
  return window;
}

}  // namespace scenes
