#pragma once
// The world checker's script findings as the board editor's line marks.
namespace yrk::worldsrc {

// Plugs the script check into the script editor (CheckEditedScript).
void InstallEditorScriptMarks();

}  // namespace yrk::worldsrc
