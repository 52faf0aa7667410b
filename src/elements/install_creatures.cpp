/*
 * Enters the mechanism, creature and projectile procedures in the process-wide registry, each
 * under its own name. Draw, tick and touch procedures have different signatures and go through
 * separate registration calls. A static flag lets only the first call do the work.
 */
#include "elements/behaviour_installers.h"
#include "elements/creatures.h"
#include "elements/element_table.h"

namespace yrk {

void InstallCreatureBehaviours() {
  // InitElementDefs calls this at every rebuild; registering once keeps a
  // procedure registered later in its place (the registry is process-wide).
  static bool installed = false;
  if (installed) return;
  installed = true;

  // Pushing and mechanisms.
  RegisterTouchOperation("TouchPushable", TouchPushable);
  // A tick procedure receives only a stat id, so each turning direction has a procedure and a name
  // of its own.
  RegisterTickOperation("TickConveyorCw", TickConveyorCw);
  RegisterTickOperation("TickConveyorCcw", TickConveyorCcw);
  RegisterDrawOperation("DrawConveyorCw", DrawConveyorCw);
  RegisterDrawOperation("DrawConveyorCcw", DrawConveyorCcw);
  RegisterTouchOperation("TouchTransporter", TouchTransporter);
  RegisterTickOperation("TickTransporter", TickTransporter);
  RegisterDrawOperation("DrawTransporter", DrawTransporter);
  RegisterTickOperation("TickDuplicator", TickDuplicator);
  RegisterDrawOperation("DrawDuplicator", DrawDuplicator);

  // Creatures.
  RegisterTickOperation("TickLion", TickLion);
  RegisterTickOperation("TickTiger", TickTiger);
  RegisterTickOperation("TickRuffian", TickRuffian);
  RegisterTickOperation("TickBear", TickBear);
  RegisterTickOperation("TickCentipedeHead", TickCentipedeHead);
  // Segments need their own tick: one whose Leader is -1 goes to -2 on its first tick and turns
  // into a head on the next.
  RegisterTickOperation("TickCentipedeSegment", TickCentipedeSegment);
  RegisterTickOperation("TickShark", TickShark);
  RegisterTickOperation("TickSlime", TickSlime);
  // Slime has its own touch; the lion, tiger, ruffian, bear and centipede rows use TouchDamaging.
  RegisterTouchOperation("TouchSlime", TouchSlime);
  RegisterTickOperation("TickSpinningGun", TickSpinningGun);
  RegisterDrawOperation("DrawSpinningGun", DrawSpinningGun);
  RegisterTickOperation("TickPusher", TickPusher);
  RegisterDrawOperation("DrawPusher", DrawPusher);
  RegisterTickOperation("TickBlinkWall", TickBlinkWall);

  // Projectiles and the touch shared by creatures and projectiles.
  RegisterTickOperation("TickBullet", TickBullet);
  RegisterTickOperation("TickStar", TickStar);
  RegisterDrawOperation("DrawStar", DrawStar);
  RegisterTouchOperation("TouchDamaging", TouchDamaging);
}

}  // namespace yrk
