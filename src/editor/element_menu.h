#pragma once
// The element menus: every element the editor can place, in four families,
// each entry named as the element table names it.
#include <optional>
#include <span>
#include <string_view>

#include "world/model.h"

namespace yrk {

struct ElementFamily {
  std::string_view Title;
  std::span<const ElementId> Members;
};

// 0 items, 1 creatures, 2 terrain and mechanisms, 3 text.
constexpr int kElementFamilyCount = 4;
const ElementFamily& ElementFamilyAt(int family);

// Shows the family's menu in a text window; the element chosen, or nothing
// on Esc.
std::optional<ElementId> ChooseElement(int family);

}  // namespace yrk
