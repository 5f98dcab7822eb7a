// The login-bonus window as it looks: a paper panel with the week's seven days, Monday to Sunday,
// each a card with its name, its reward on a night slot with the amount on a tag, and at its foot
// the day's state or its collect button, ringed in gold while it can be collected; over the days
// a veil that says the island is asking for the date. Its corner button on the HUD, with the dot
// that tells of a day to collect, comes only with the China edition.
#pragma once

#include "scenes/kit/builder.h"

class LoginBonusWindow;
class MainUI;

namespace scenes {

// Builds the window and sets it as the hub's.
LoginBonusWindow& BuildLoginBonusWindow(const Node& canvas, MainUI& hub);
// The calendar button among the HUD's corner buttons, fourth from the right, and the hub's dot.
void BuildLoginBonusButton(const Node& corner, MainUI& hub);

}  // namespace scenes
