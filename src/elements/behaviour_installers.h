#pragma once
// One installer per group of element behaviours, each in its own file.
namespace yrk {

void InstallPlayerBehaviours();    // elements/install_player.cpp
void InstallItemBehaviours();      // elements/install_items.cpp
void InstallCreatureBehaviours();  // elements/install_creatures.cpp
void InstallObjectBehaviours();    // elements/install_object.cpp

}  // namespace yrk
