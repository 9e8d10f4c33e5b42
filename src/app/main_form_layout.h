#pragma once

#include "toolkit/form.h"

#include <array>

// The main window's stored layout: every control at its place, created in order.
namespace app::layout {

inline constexpr int clientWidth = 731;
inline constexpr int clientHeight = 642;
inline constexpr const char* caption = "Quarvel 1.0";

std::array<toolkit::Bevel*, 4> createBevels(toolkit::Form& form);
toolkit::Image& createPainting(toolkit::Form& form);
// A picture button holding one of the built-in pictures.
toolkit::Image& createPictureButton(toolkit::Form& form, const char* name, int left,
                                    const char* pictureFile);
toolkit::Panel& createStrip(toolkit::Form& form, const char* name, int top);
toolkit::Panel& createColumn(toolkit::Form& form, const char* name, int left);
std::array<toolkit::Image*, 5> createThumbnails(toolkit::Panel& strip);
std::array<toolkit::Shape*, 16> createSwatches(toolkit::Panel& left, toolkit::Panel& right);
std::array<toolkit::Image*, 5> createPreviews(toolkit::Panel& strip);

} // namespace app::layout
