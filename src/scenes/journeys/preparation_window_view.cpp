#include "scenes/journeys/preparation_window_view.h"

#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/text.h"
#include "home/main_ui.h"
#include "journeys/preparation_window.h"
#include "scenes/kit/theme.h"

namespace scenes {
namespace {

using M = JourneyMetrics;

// A slot of 132 with its picture over it. The pictures (the dandelion, the item icons, the empty
// slot) are drawn on the slot's own square, so they fill it.
void Slot(const Node& parent, const char* name, glm::vec2 topLeft, const char* back,
          engine::Weak<engine::Button>* button, engine::Weak<engine::Image>* picture) {
  parent.Child(name, [&](Node slot) {
    slot.Pin({0, 1}, Metrics::slot, Metrics::slot, {topLeft.x, -topLeft.y}).Picture(back).Button(button);
    slot.Child("Picture", [&](Node n) {
      n.Fill().Add<engine::Image>().preserveAspect = true;
      *picture = n.Object().Get<engine::Image>();
      picture->Get()->raycastTarget = false;
    });
  });
}

// Where a slot is not open yet: a flat locked tile under the slot's place, which the slot covers
// once it is shown, so that a row keeps its shape at every stage of the game.
void LockedPlace(const Node& parent, const std::string& name, glm::vec2 topLeft) {
  parent.Child(name, [&](Node n) {
    n.Pin({0, 1}, Metrics::slot, Metrics::slot, {topLeft.x, -topLeft.y}).Picture("slot-locked");
    n.Object().Get<engine::Image>()->raycastTarget = false;
  });
}

// A slot's name and the line under it, to the slot's right: a line set by code, a fixed line, and
// a line shown while the slot is empty, each when asked for.
struct SlotNotes {
  engine::Weak<engine::Text>* note = nullptr;
  const char* noteKey = nullptr;
  engine::Weak<engine::Object>* empty = nullptr;
  const char* emptyKey = nullptr;
};

void SlotLabel(const Node& parent, const char* name, glm::vec2 topLeft, float width, const char* key,
               const SlotNotes& notes) {
  parent.Child(name, [&](Node label) {
    label.Pin({0, 1}, width, 44, {topLeft.x, -topLeft.y}).Label(Looks::Label()).Key(key);
  });
  parent.Child(std::string(name) + " Note", [&](Node line) {
    line.Pin({0, 1}, width, 36, {topLeft.x, -(topLeft.y + 44)}).Label(Looks::Note(), notes.note);
    if (notes.noteKey) line.Key(notes.noteKey);
  });
  if (notes.empty) {
    parent.Child(std::string(name) + " Empty", [&](Node line) {
      line.Pin({0, 1}, width, 36, {topLeft.x, -(topLeft.y + 44)}).Label(Looks::Note()).Key(notes.emptyKey);
      *notes.empty = &line.Object();
    });
  }
}

}  // namespace

PreparationWindow& BuildPreparationWindow(const Node& canvas, MainUI& hub) {
  Node root = canvas.Child("Preparation Window").Fill();
  auto& window = root.Add<PreparationWindow>();
  HouseWindowMotion(window);
  window.onBackPressedCloseWindow = true;
  window.emptyDandelionSprite = Kit::Picture("slot-empty");
  window.dandelionSprite = Kit::Picture("slot-dandelion");
  window.emptyCrystalSprite = Kit::Picture("slot-empty");
  // An empty equipment slot is its own paper; its dashes and plus are the caption shown then.
  window.emptyEquipmentSprite = Kit::Picture("slot-paper");

  root.Group(&window.windowCanvasGroup);
  root.Child("Dimmer", [&](Node dimmer) { dimmer.Fill().Flat(Palette::dimmer); });
  root.Child("Frame", [&](Node frame) {
    window.windowFrame =
        &frame.Pin({0.5f, 0.5f}, M::panelWidth, M::panelHeight, {0, M::panelRise}).Picture("panel").Rect();
    PanelStitch(frame);

    // The arched window onto the night she sets off into; the ending hint is written on its sky.
    frame.Child("Journey Picture", [&](Node picture) {
      picture.Pin({0, 1}, M::pictureWidth, M::pictureHeight, {M::pictureLeft, -M::pictureTop})
          .Picture("journey-picture");
      picture.Object().Get<engine::Image>()->raycastTarget = false;
      picture.Child("Ending Hint", [&](Node hint) {
        hint.Pin({0, 1}, M::hintWidth, M::hintHeight, {M::hintLeft, -M::hintTop})
            .Picture("badge-count")
            .Hidden();
        auto& veil = *hint.Object().Get<engine::Image>();
        veil.color.a = M::hintVeil;
        veil.raycastTarget = false;
        hint.Child("Text", [&](Node n) {
          n.Fill({14, 8, 14, 8})
              .Label({Kit::Medium(), Type::tip, Palette::paper, engine::HorizontalAlign::Centre, true})
              .Key("EndingHint");
        });
        window.endingHint = &hint.Object();
      });
    });

    frame.Child("Title", [&](Node title) {
      title.Pin({0, 1}, 760, 80, {M::column, -32})
          .Label({Kit::Bold(), Type::title, Palette::ink, engine::HorizontalAlign::Left, false})
          .Key("PrepareJourney");
    });
    frame.Child("Title Line", [&](Node line) {
      line.Pin({0, 1}, M::underlineWidth, M::underlineHeight, {M::column, -M::underlineTop})
          .Picture("title-underline");
    });

    // The dandelion slot and its count tag.
    Slot(frame, "Dandelion Slot", {M::column, M::slotsTop}, "slot-night", &window.chooseDandelionButton,
         &window.dandelionChooseImage);
    frame.Child("Dandelion Count", [&](Node badge) {
      const glm::vec2 middle{M::column + Metrics::slot - M::badgeIn,
                             M::slotsTop + Metrics::slot / 2 + M::badgeDown};
      badge
          .Pin({0, 1}, M::badgeWidth, M::badgeHeight,
               {middle.x - M::badgeWidth / 2, -(middle.y - M::badgeHeight / 2)})
          .Picture("badge-count")
          .Label(Looks::Badge(), &window.dandelionAmountText);
      badge.Object().Get<engine::Image>()->raycastTarget = false;
    });
    SlotLabel(frame, "Dandelion Label", {M::column + Metrics::slot + Metrics::gap, M::slotsTop + 20}, 240,
              "DandelionSlotTitle",
              {&window.distanceText, nullptr, &window.dandelionText, "NoDandelionChosen"});

    // The crystal slot, shown once it is open, with its labels; until then its place is locked.
    LockedPlace(frame, "Crystal Place", {M::crystalColumn, M::slotsTop});
    Slot(frame, "Crystal Slot", {M::crystalColumn, M::slotsTop}, "slot-night", &window.chooseCrystalButton,
         &window.crystalChooseImage);
    SlotLabel(Node(*frame.Object().Find("Crystal Slot")), "Crystal Label", {Metrics::slot + Metrics::gap, 20},
              220, "CrystalSlotTitle", {nullptr, nullptr, &window.crystalText, "NoCrystalChosen"});

    // Three equipment slots in a row over their locked places, dashed with a plus while empty.
    for (int i = 0; i < PreparationWindow::kEquipmentSlots; ++i) {
      const float left = M::column + static_cast<float>(i) * (Metrics::slot + Metrics::gap);
      LockedPlace(frame, "Equipment Place " + std::to_string(i + 1), {left, M::equipmentTop});
    }
    for (int i = 0; i < PreparationWindow::kEquipmentSlots; ++i) {
      const float left = M::column + static_cast<float>(i) * (Metrics::slot + Metrics::gap);
      const std::string name = "Equipment Slot " + std::to_string(i + 1);
      Slot(frame, name.c_str(), {left, M::equipmentTop}, "slot-paper",
           &window.chooseEquipmentButton[static_cast<size_t>(i)],
           &window.equipmentChooseImage[static_cast<size_t>(i)]);
      auto* slot = frame.Object().Find(name);
      Node(*slot).Child("Empty", [&](Node empty) {
        empty.Fill().Picture("slot-empty");
        empty.Object().Get<engine::Image>()->raycastTarget = false;
        window.equipmentText[static_cast<size_t>(i)] = &empty.Object();
      });
    }
    SlotLabel(frame, "Equipment Label",
              {M::column + 3 * (Metrics::slot + Metrics::gap), M::equipmentTop + 22}, 300,
              "EquipmentSlotTitle", {nullptr, "EquipmentSlotHint", nullptr, nullptr});

    frame.Child("Tip", [&](Node tip) {
      tip.Pin({0, 1}, 760, 56, {M::column, -482});
      tip.Child("Spark", [&](Node n) { n.Pin({0, 0.5f}, M::spark, M::spark, {4, 0}).Picture("icon-spark"); });
      tip.Child("Text",
                [&](Node n) { n.Fill({44, 0, 0, 0}).Label(Looks::Tip(), &window.tipText).Fit(Type::note); });
    });

    frame.Child("Not Yet", [&](Node no) {
      no.Pin({0, 1}, M::quietButton, Metrics::buttonHeight, {M::column, -552})
          .Picture("button-secondary")
          .Button(&window.backButton);
      no.Child("Caption", [&](Node n) { n.Fill().Label(Looks::Caption()).Key("NotYet"); });
    });
    frame.Child("Set Off", [&](Node yes) {
      yes.Pin({0, 1}, M::primaryButton, Metrics::buttonHeight,
              {M::column + M::quietButton + Metrics::gap, -552})
          .Picture("button-primary")
          .Button(&window.doneButton);
      yes.Child("Icon", [&](Node n) {
        n.Pin({0.5f, 0.5f}, M::seedMarkWidth, M::seedMarkHeight, {-96, 2}).Picture("icon-seed");
      });
      yes.Child("Caption",
                [&](Node n) { n.Fill({60, 0, 0, 0}).Label(Looks::CaptionOnPrimary()).Key("SetOff"); });
    });

    frame.Child("Pointer", [&](Node pointer) {
      pointer.Pin({0, 1}, 96, 96, {M::column + 70, -(M::slotsTop + Metrics::slot - 20)})
          .Picture("hint-finger")
          .Hidden();
      pointer.Object().Get<engine::Image>()->raycastTarget = false;
      window.dandelionPointer = &pointer.Object();
    });

    CloseButton(frame, window);
  });
  window.backButton->onClick.AddInScene(window, [&window] { window.CloseWindow(); });
  hub.preparationWindow = &window;
  return window;
}

}  // namespace scenes
