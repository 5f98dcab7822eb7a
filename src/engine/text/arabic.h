// Preparing Arabic text for display. Shaping (joined letter forms, right-to-left order) happens
// in layout; these are the choices a caller makes before it: dropping the diacritic marks, and
// writing digits in Eastern Arabic.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Removes the Arabic diacritics (harakat, tanwin, shadda, sukun, superscript alef and Quranic
// annotation marks) from UTF-8 text. Strip before layout: marks removed after shaping leave
// gaps and wrong forms.
std::string StripArabicMarks(std::string_view utf8);

// Writes the digits 0-9 as Eastern Arabic digits (U+0660-U+0669).
std::string ToEasternArabicDigits(std::string_view utf8);

}  // namespace engine
